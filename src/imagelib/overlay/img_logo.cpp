// IMG_LOGO: draws one logo or one block of text.
#include "imagelib/overlay/img_logo.h"

#include <cstring>

#include "frame/handle.h"
#include "imagelib/overlay/background.h"

namespace ormix {

// Draws a logo, a block of text or a watermark into a YUV picture. ImgLogoCheckParam decides
// whether a record can be served, and ApplyParam then stores it together with the kernel and
// reduction that ChooseKernel picks. Processing checks the planes and hands the picture and the
// overlay to that kernel. The overlay also carries state from one picture to the next: the
// first-frame flag, the motion and the glyph buffer. Its kind is set at open, and later records
// are checked against it.
struct ImgLogoHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgLogoKernel kernel;
  Overlay overlay;

  // Returns the glyph buffer, which open takes from the pool as a block of its own beside the
  // handle.
  Status ReleaseParts() const { return FreeBlocks(mem, {overlay.glyphLuma}); }
};

namespace {

constexpr StatusText kTexts[] = {ORMIX_LOGO_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Logo Version: imagelib_v300.logo.012"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_LOGO_VER_POINTER,
    .versionTooShort = ERR_IMG_LOGO_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_LOGO_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 208,
    .alignment = 8,
    .noMemory = ERR_IMG_LOGO_MALLOC_MEMORY,
    .noScratch = ERR_IMG_LOGO_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_LOGO_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_LOGO_CLOSE_HANDLE,
    .closeNoManager = ERR_IMG_LOGO_CLOSE_MEMHANDLE,
    .closeFreeFailed = ERR_IMG_LOGO_FREE_MEMORY,
};
// Covers both blocks that open takes, the handle and a glyph buffer of the largest size.
static_assert(kRules.PoolBytes() + PoolCost(IMG_LOGO_MAX_GLYPHS, 8) == kLogoMemSize);

struct KernelChoice {
  ImgLogoKernel kernel;  // null if none serves the record
  Reduction reduction;
};

bool IsText(const ImgLogoParam& p) { return p.mode == IMG_LOGO_MODE_TEXT; }

bool HasReferenceSize(const ImgLogoParam& p) { return p.bgWidth == p.refWidth && p.bgHeight == p.refHeight; }

// Whether the reference is so many times the background. Text drops the fraction of a ratio above 1.
bool HasRatio(const ImgLogoParam& p, Reduction ratio) {
  const auto matches = [&](int32_t reference, int32_t background, int32_t times) {
    // With times 2 and a background of 720, a reference of 1448 matches for text, as 1448 / 720 is
    // 2, but not for a logo, as 1448 / 2 is 724. For times 1 both need equal sizes.
    return IsText(p) && times > 1 ? reference / background == times : reference / times == background;
  };
  return matches(p.refWidth, p.bgWidth, ratio.across) && matches(p.refHeight, p.bgHeight, ratio.down);
}

// The four sizes are positive.
KernelChoice ChooseKernel(OverlayKind kind, const ImgLogoParam& p) {
  const bool planar = IsOneOf(p.bgYuvType, IMG_YUV_I420, IMG_YUV_NV12), packed = IsPacked(p.bgYuvType);
  const bool frame = IsOneOf(p.imageType, IMG_IMAGE_FRAME, IMG_IMAGE_INTERLEAVED);
  const bool fieldPair = p.imageType == IMG_IMAGE_FIELD_PAIR;
  // An empty choice has a null kernel, which ImgLogoCheckParam turns into an error.
  if (!(planar || packed) || !(frame || fieldPair)) return {};
  // Watermarks are drawn only on planar frames.
  if (kind == OverlayKind::kWatermark && (packed || fieldPair)) return {};
  if (p.bgYuvType == IMG_YUV_YUYV && (fieldPair || IsText(p))) return {};

  const ImgLogoKernel unscaled = IsText(p) ? ImgLogoAutoColor : ImgLogoBlend;
  // Equal sizes are tried first and work for each format that got this far. The exact ratios
  // follow, and the scaling kernels take what is left.
  if (HasReferenceSize(p)) return {unscaled};
  if (planar && frame && HasRatio(p, {2, 2})) return {unscaled, {2, 2}};
  // In a field pair only the width is halved; the heights must be equal.
  if (planar && fieldPair && HasRatio(p, {2, 1})) return {unscaled, {2, 1}};
  // Quarter size uses the blend kernel for text as well, so automatic colour exists only at full
  // and half size.
  if (planar && frame && HasRatio(p, {4, 4})) return {ImgLogoBlend, {4, 4}};
  // Text has no scaling kernel, and neither have packed field pairs. Text with a 1920x1080
  // reference on 1280x720 has ratio 1 with a remainder and is refused here.
  if (IsText(p) || (packed && fieldPair)) return {};
  return {planar ? ImgLogoBlendPlanarScale : ImgLogoBlendPacked422Scale};
}

// Text is checked as if it were larger by its reduction.
Status CheckGeometry(const ImgLogoParam& p, Reduction reduction) {
  // Text 5 pixels wide at half size is checked as 10 and passes as even, while a logo 5 pixels
  // wide is refused.
  const int64_t width = int64_t{p.logoWidth} * (IsText(p) ? reduction.across : 1);
  const int64_t height = int64_t{p.logoHeight} * (IsText(p) ? reduction.down : 1);
  if (!IsPositiveEven(width, INT64_MAX)) return ERR_IMG_LOGO_FG_WIDTH;
  if (!IsPositiveEven(height, INT64_MAX)) return ERR_IMG_LOGO_FG_HEIGHT;
  // The limit itself is allowed, so an overlay may sit just past the edge of the background.
  if (!InRange(p.top, 0, p.bgHeight)) return ERR_IMG_LOGO_FG_TOP;
  if (!InRange(p.left, 0, p.bgWidth)) return ERR_IMG_LOGO_FG_LEFT;
  if (!IsEven(p.top)) return ERR_IMG_LOGO_FG_TOP;
  if (!IsEven(p.left)) return ERR_IMG_LOGO_FG_LEFT;
  // The cuts are measured against the height in background lines. A logo of 100 lines with a
  // reference of 1152 on 576 has 50 of them; for half-size text the doubling cancels this and
  // leaves 100.
  if (p.cutTop < 0 || p.cutBottom < 0 || !IsEven(p.cutTop) || !IsEven(p.cutBottom) ||
      !FitsWithin(p.cutTop, p.cutBottom, height * p.bgHeight / p.refHeight)) {
    return ERR_IMG_LOGO_FG_V_CUTLINE;
  }
  // Unlike the vertical cuts, these may be odd.
  if (p.cutLeft < 0 || p.cutRight < 0 || !FitsWithin(p.cutLeft, p.cutRight, width * p.bgWidth / p.refWidth)) {
    return ERR_IMG_LOGO_FG_H_CUTLINE;
  }
  return kOk;
}

// Expects a record that ImgLogoCheckParam has accepted for this kind, because the chosen kernel is
// stored without a test for null.
void ApplyParam(ImgLogoHandle& handle, const ImgLogoParam& p) {
  Overlay& overlay = handle.overlay;
  const KernelChoice choice = ChooseKernel(overlay.kind, p);
  handle.kernel = choice.kernel;
  overlay.param = p;
  overlay.reduction = choice.reduction;
  // Set by each applied record, not just at open. IMG_BANNER_LOGO applies one before each logo it
  // draws, so the kernel sees the flag set there every time.
  overlay.firstFrame = true;
  // The combined value is 0 only if all six are 0. Any offset or cut lets the motion go on from
  // where it was.
  if ((p.top | p.left | p.cutTop | p.cutBottom | p.cutLeft | p.cutRight) == 0) overlay.motion.Restart();
}

constexpr ImgModuleOps kOps = MakeModuleOps<kInfo, ImgLogoOpen, ImgLogoProcess, ImgLogoClose, ImgLogoSetParam,
                                            ImgLogoGetStatus, FixedMemSize<kLogoMemSize>>();

}  // namespace

Status ImgLogoCheckParam(OverlayKind kind, const ImgLogoParam& p) {
  if (!p.image || !p.bgWeight || (kind == OverlayKind::kWatermark && !p.fgWeight)) return ERR_IMG_LOGO_DATA;
  if (p.bgYuvType != p.logoYuvType) return ERR_IMG_LOGO_YUV_TYPE;
  // The sizes are divisors in ChooseKernel and CheckGeometry, so they are checked before either
  // runs.
  if (p.bgWidth < 1 || !IsMultipleOf(p.bgWidth, 8)) return ERR_IMG_LOGO_BG_WIDTH;
  if (p.bgHeight < 1 || !IsMultipleOf(p.bgHeight, 4)) return ERR_IMG_LOGO_BG_HEIGHT;
  if (p.refWidth < 1 || !IsMultipleOf(p.refWidth, 8)) return ERR_IMG_LOGO_FG_REFWIDTH;
  if (p.refHeight < 1 || !IsMultipleOf(p.refHeight, 4)) return ERR_IMG_LOGO_FG_REFHEIGHT;
  const KernelChoice choice = ChooseKernel(kind, p);
  if (!choice.kernel) {
    // If the sizes are equal, no ratio can be at fault and the format is reported. Otherwise the
    // size is blamed, even where the format would be refused too.
    return HasReferenceSize(p) ? ERR_IMG_LOGO_FORMAT_UNSUPPORT : ERR_IMG_LOGO_WIDTH_UNMATCHED;
  }
  ORMIX_TRY(CheckGeometry(p, choice.reduction));
  if (!IsText(p)) return kOk;
  // The glyph buffer has room for this many characters.
  if (p.charCount > IMG_LOGO_MAX_GLYPHS) return ERR_IMG_LOGO_CHAR_MAX;
  if (p.lineHeight == 0) return ERR_IMG_LOGO_FG_HEIGHT;
  return p.glyphWidths ? kOk : ERR_IMG_LOGO_DATA;
}

Reduction ImgLogoCutUnits(const ImgLogoParam& param) {
  const KernelChoice choice = ChooseKernel(OverlayKind::kLogo, param);
  // Only text drawn by the automatic colour kernel gets a factor. Quarter-size text goes through
  // the blend kernel and keeps the default, like a logo.
  return choice.kernel == ImgLogoAutoColor ? choice.reduction : Reduction{};
}

Status ImgLogoOpenAs(OverlayKind kind, ImgLogoHandle** out, const ImgLogoParam* param,
                     VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_LOGO_OPEN_POINTER;
  ORMIX_TRY(ImgLogoCheckParam(kind, *param));
  return TakeHandle<kRules>(out, mem, [&](ImgLogoHandle& handle) {
    // ApplyParam reads the kind to choose the kernel, so it is set first.
    handle.overlay.kind = kind;
    // Taken at full size even for a picture logo, so a later record can switch to text without
    // needing memory.
    handle.overlay.glyphLuma = TakeArray<uint8_t>(mem, IMG_LOGO_MAX_GLYPHS, 8);
    if (!handle.overlay.glyphLuma) return ERR_IMG_LOGO_MALLOC_FONTCOLOR;
    // Cleared at open; ApplyParam leaves the contents alone when the record changes.
    std::memset(handle.overlay.glyphLuma, 0, IMG_LOGO_MAX_GLYPHS);
    ApplyParam(handle, *param);
    return kOk;
  });
}

Status ImgLogoOpen(ImgLogoHandle** out, const ImgLogoParam* param, VideoManageHandle* mem) {
  return ImgLogoOpenAs(OverlayKind::kLogo, out, param, mem);
}

Status ImgLogoProcess(ImgLogoHandle* handle, const ImgLogoPlanes* planes, const void* unused) {
  if (!handle || !planes || !unused) return ERR_IMG_LOGO_PROCESS_POINTER;
  const ImgLogoParam& p = handle->overlay.param;
  // The caller gives plane addresses only, so the lines are taken to follow each other without
  // gaps. The v plane is passed on for I420 alone.
  const ImgPicture picture{planes->y, planes->u, p.bgYuvType == IMG_YUV_I420 ? planes->v : nullptr,
                           TightStride(p.bgYuvType, p.bgWidth), TightChromaStride(p.bgYuvType, p.bgWidth)};
  return ImgLogoProcessPrivate(handle, &picture, unused);
}

Status ImgLogoProcessPrivate(ImgLogoHandle* handle, const ImgPicture* picture, const void* unused) {
  if (!handle || !picture || !unused) return ERR_IMG_LOGO_PROCESS_PRIVATE_POINTER;
  const ImgLogoParam& p = handle->overlay.param;
  // A copy, so that filling in v does not alter the caller's picture.
  ImgPicture background = *picture;
  if (p.bgYuvType == IMG_YUV_NV12) background.v = background.u;  // not read, so it may be missing
  if (!HasPlanes(background, p.bgYuvType, p.bgWidth)) return ERR_IMG_LOGO_DATA_POINTER;
  handle->kernel(background, handle->overlay);
  // Cleared only after a drawing, so a picture refused for missing planes does not use up the
  // first frame.
  handle->overlay.firstFrame = false;
  return kOk;
}

Status ImgLogoClose(ImgLogoHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgLogoSetParam(ImgLogoHandle* handle, const ImgLogoParam* param) {
  if (!handle || !param) return ERR_IMG_LOGO_SETPARAM_POINTER;
  // Checked before anything is stored, so after an error the logo goes on drawing with its
  // previous record.
  ORMIX_TRY(ImgLogoCheckParam(handle->overlay.kind, *param));
  ApplyParam(*handle, *param);
  return kOk;
}

// Returns the record as last applied, with its pointers copied as they are, so the image and
// weights still refer to the buffers given with that record.
Status ImgLogoGetStatus(const ImgLogoHandle* handle, ImgLogoParam* status) {
  if (!handle || !status) return ERR_IMG_LOGO_STATUS_INPUT_POINTER;
  *status = handle->overlay.param;
  return kOk;
}

Status ImgLogoAnalyzeErrorCode(Status code, int32_t length, char* buffer) {
  return ModuleAnalyzeErrorCode(kInfo, code, length, buffer);
}

extern constinit const ImgModuleRecord kImgLogoRecord{IMG_LOGO, &kOps, "IMG_LOGO"};

}  // namespace ormix
