// IMG_BANNER: draws one opaque or blended rectangle.
#include "imagelib/overlay/img_banner.h"

#include <algorithm>

#include "dsp/colour.h"
#include "frame/handle.h"
#include "imagelib/overlay/background.h"
#include "imagelib/overlay/banner_kernels.h"

namespace ormix {

// Paints a solid-colour rectangle into a YUV picture, opaque or blended. Open and set-param check
// the record with ImgBannerAccepts, and ImgBannerApplyParam then derives the kernel, the even
// rectangle and the YUV colour that the handle keeps. Process completes the caller's picture and
// passes it to ImgBannerProcessPrivate, which checks the planes and has Draw run the stored kernel
// over them. Drawing only reads the handle, so a refused record leaves the previous banner in
// force.
struct ImgBannerHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgBannerKernel kernel;
  ImgBannerParam param;
  Rect rect;  // in the background; even
  YuvColour colour;
};

namespace {

constexpr StatusText kTexts[] = {ORMIX_BANNER_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Banner Version: imagelib_v300.Banner.006"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_BANNER_VER_POINTER,
    .versionTooShort = ERR_IMG_BANNER_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_BANNER_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 104,
    .alignment = 8,
    .noMemory = ERR_IMG_BANNER_MALLOC_MEMORY,
    .noScratch = ERR_IMG_BANNER_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_BANNER_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_BANNER_CLOSE_HANDLE,
    .closeNoManager = ERR_IMG_BANNER_CLOSE_MEMHANDLE,
    .closeFreeFailed = ERR_IMG_BANNER_FREE_MEMORY,
};
// Ties the size that callers are told to what the handle rules take, so changing one without the
// other stops the build.
static_assert(kRules.PoolBytes() == kBannerMemSize);

// Brings the banner from reference to background pixels by a whole ratio of at least 1. With a
// reference width of 1440 on a background of 720, left 101 becomes 50 and width 303 becomes 151,
// then 150. A reference smaller than the background gives ratio 1, so nothing is enlarged.
Rect EffectiveRect(const ImgBannerParam& p) {
  const int32_t across = std::max(p.fgRefWidth / p.bgWidth, 1),
                down = std::max(p.fgRefHeight / p.bgHeight, 1);
  const int32_t left = p.fgLeft / across, top = p.fgTop / down;
  // The size is cut to the room beyond the unrounded corner, so rounding the corner down cannot
  // push the far edge outside. A banner one pixel wide ends with width 0.
  return {left & ~1, top & ~1, std::min(p.fgWidth / across, p.bgWidth - left) & ~1,
          std::min(p.fgHeight / down, p.bgHeight - top) & ~1};
}

Status ImgBannerApplyParam(ImgBannerHandle& handle, const ImgBannerParam& p) {
  const ImgBannerKernelTable& kernels = PatchedKernels<ImgBannerSelectKernels>();
  handle.kernel = p.alpha == 255 ? kernels.fill : kernels.blend;
  handle.param = p;
  handle.rect = EffectiveRect(p);
  handle.colour = RgbToYuv({p.red, p.green, p.blue});
  return kOk;
}

// The first argument lands in the lowest byte: Pattern(0x80, 0x10, 0x80, 0x10) is 0x10801080.
constexpr uint32_t Pattern(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return a | b << 8 | c << 16 | d << 24;
}

void Draw(const ImgBannerHandle& handle, const ImgPicture& picture) {
  const ImgBannerParam& p = handle.param;
  const uint8_t y = handle.colour.y, u = handle.colour.u, v = handle.colour.v;
  // A pair of pixels takes pairBytes of a line of the plane.
  const auto paint = [&](uint8_t* data, int32_t stride, int32_t pairBytes, int32_t linesPerLine,
                         uint32_t pattern) {
    // Widths are in bytes here. For 720 pixels a UYVY line has 360 pairs of 4 bytes, 1440 in all,
    // and an I420 chroma line has 360 bytes.
    const Plane plane{data, stride, p.bgWidth / 2 * pairBytes, p.bgHeight / linesPerLine};
    // These halvings lose nothing, because EffectiveRect made all four values even.
    const Rect rect{handle.rect.left / 2 * pairBytes, handle.rect.top / linesPerLine,
                    handle.rect.width / 2 * pairBytes, handle.rect.height / linesPerLine};
    ForEachCoveredPart(plane, p.imageType == IMG_IMAGE_FIELD_PAIR, rect,
                       [&](Plane part) { handle.kernel(part, pattern, p.alpha); });
  };
  // A packed format holds luma and chroma in one plane, so a single pass finishes it.
  if (p.yuvType == IMG_YUV_UYVY) return paint(picture.y, picture.yStride, 4, 1, Pattern(u, y, v, y));
  if (p.yuvType == IMG_YUV_YUYV) return paint(picture.y, picture.yStride, 4, 1, Pattern(y, u, y, v));
  paint(picture.y, picture.yStride, 2, 1, Pattern(y, y, y, y));
  // NV12 interleaves its chroma, so a pair of pixels takes two bytes of one plane, on half as many
  // lines.
  if (p.yuvType == IMG_YUV_NV12) return paint(picture.u, picture.uvStride, 2, 2, Pattern(u, v, u, v));
  paint(picture.u, picture.uvStride, 1, 2, Pattern(u, u, u, u));
  paint(picture.v, picture.uvStride, 1, 2, Pattern(v, v, v, v));
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgBannerOpen, ImgBannerProcess, ImgBannerClose, ImgBannerSetParam,
                  ImgBannerGetStatus, FixedMemSize<kBannerMemSize>>();

}  // namespace

Status ImgBannerAccepts(const ImgBannerParam& param) {
  // EffectiveRect divides by both background sizes, so zero has to be refused here.
  if (param.bgWidth < 1) return ERR_IMG_BANNER_BG_WIDTH;
  if (param.bgHeight < 1) return ERR_IMG_BANNER_BG_HEIGHT;
  if (!IsOneOf(param.yuvType, IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_UYVY, IMG_YUV_YUYV)) {
    return ERR_IMG_BANNER_YUVTYPE;
  }
  if (!IsImageType(param.imageType)) return ERR_IMG_BANNER_IMAGETYPE;
  if (param.fgWidth < 1 || param.fgHeight < 1) return ERR_IMG_BANNER_FG_WIDTH_HEIGHT;
  if (param.fgRefHeight < 1) return ERR_IMG_BANNER_FG_REFHEIGHT;
  if (param.fgRefWidth < 1) return ERR_IMG_BANNER_FG_REFWIDTH;
  // The corner must lie inside the background even before it is reduced, which leaves at least one
  // pixel of room. A size that is too large is no error, since it is clipped later.
  if (!InRange(param.fgTop, 0, param.bgHeight - 1)) return ERR_IMG_BANNER_FG_TOP;
  if (!InRange(param.fgLeft, 0, param.bgWidth - 1)) return ERR_IMG_BANNER_FG_LEFT;
  return kOk;
}

Status ImgBannerOpen(ImgBannerHandle** out, const ImgBannerParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_BANNER_OPEN_POINTER;
  ORMIX_TRY(ImgBannerAccepts(*param));
  return TakeHandle<kRules>(out, mem,
                            [&](ImgBannerHandle& handle) { return ImgBannerApplyParam(handle, *param); });
}

Status ImgBannerProcess(const ImgBannerHandle* handle, const ImgBannerPicture* in, const void* unused) {
  if (!handle || !in || !unused) return ERR_IMG_BANNER_PROCESS_POINTER;
  const ImgBannerParam& p = handle->param;
  const ImgPicture picture = ContiguousBackground(in->picture, p.yuvType, p.bgWidth, p.bgHeight);
  return ImgBannerProcessPrivate(handle, &picture, unused);
}

Status ImgBannerProcessPrivate(const ImgBannerHandle* handle, const ImgPicture* picture, const void* unused) {
  if (!handle || !picture || !unused) return ERR_IMG_BANNER_PROCESS_PRIVATE_POINTER;
  if (!HasPlanes(*picture, handle->param.yuvType, handle->param.bgWidth)) return ERR_IMG_BANNER_DATA_POINTER;
  // Alpha 0 leaves the picture untouched, but only after the planes were checked, so a missing
  // plane is reported all the same.
  if (handle->param.alpha != 0) Draw(*handle, *picture);
  return kOk;
}

Status ImgBannerClose(ImgBannerHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgBannerSetParam(ImgBannerHandle* handle, const ImgBannerParam* param) {
  if (!handle || !param) return ERR_IMG_BANNER_SETPARAM_POINTER;
  ORMIX_TRY(ImgBannerAccepts(*param));
  return ImgBannerApplyParam(*handle, *param);
}

Status ImgBannerGetStatus(const ImgBannerHandle* handle, ImgBannerParam* status) {
  if (!handle || !status) return ERR_IMG_BANNER_STATUS_INPUT_POINTER;
  // Copying the whole record would overwrite this field, so the caller's own value is kept and put
  // back.
  const uint32_t interlaceMode = status->interlaceMode;
  *status = handle->param;
  status->interlaceMode = interlaceMode;
  return kOk;
}

Status ImgBannerAnalyzeErrorCode(Status code, int32_t length, char* buffer) {
  return ModuleAnalyzeErrorCode(kInfo, code, length, buffer);
}

// A const at namespace scope is local to its file by default, and extern makes the record visible
// to others.
extern constinit const ImgModuleRecord kImgBannerRecord{IMG_BANNER, &kOps, "IMG_BANNER"};

}  // namespace ormix
