// IMG_RENOVATION: draws the test card, colour bars or a solid colour.
#include "imagelib/pattern/img_renovation.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "dsp/colour.h"
#include "frame/handle.h"
#include "imagelib/pattern/test_card.h"

namespace ormix {

// Draws the test card, colour bars or a solid colour into a picture that the caller owns. Open and
// SetParam store a record only after CheckParam has passed it, and the drawing relies on those
// limits without testing them again. Process completes the chroma description, checks the stride
// and then lets Draw choose between the card's shape list and DrawBars, which also serves the
// solid colour. Nothing drawn is kept in the handle, so a new record takes effect at the next
// Process.
struct ImgRenovationHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgRenovationParam param;
};

namespace {

constexpr StatusText kTexts[] = {ORMIX_RENOVATION_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Version: imagelib_v300.imgrenovation.002"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_RENOVATION_GETVERSION_INPUT_BUFFER,
    .versionTooShort = ERR_IMG_RENOVATION_GETVERSION_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_RENOVATION_ANDTF_ANALYZECODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 96,
    .alignment = 8,
    .noMemory = ERR_IMG_RENOVATION_OPEN_MALLOC,
    .noScratch = ERR_IMG_RENOVATION_OPEN_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_RENOVATION_OPEN_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_RENOVATION_CLOSE_INPUT_HANDLE,
    .closeNoManager = ERR_IMG_RENOVATION_CLOSE_INPUT_MEMHANDLE,
    .closeFreeFailed = ERR_IMG_RENOVATION_CLOSE_FREE,
};
// IMG_GENERATE_IMAGE adds the header's constant to its own memory size, so a change to the rules
// above must be matched there or the build stops.
static_assert(kRules.PoolBytes() == kRenovationMemSize);

constexpr RgbColour kBars[] = {{255, 255, 255}, {255, 255, 0}, {0, 0, 255},   {0, 255, 0},
                               {128, 0, 0},     {255, 0, 0},   {255, 0, 255}, {0, 0, 0}};
// Must have as many entries as kBars, because kBarsWidthStep is derived from kBars but guards the
// width for both tables.
constexpr RgbColour kBars2[] = {{255, 255, 255}, {255, 240, 0}, {0, 231, 255}, {0, 216, 0},
                                {255, 39, 255},  {255, 24, 0},  {0, 15, 255},  {0, 0, 0}};

constexpr int32_t kBarsWidthStep = 2 * std::size(kBars);  // each bar has whole chroma samples

// The area's width counts bytes, and each group of four covers two pixels. It must be a multiple
// of 4, or the last copy would run past the area; the even bar widths ensure that.
void FillUyvy(Plane area, YuvColour colour) {
  const uint8_t group[4] = {colour.u, colour.y, colour.v, colour.y};
  for (int32_t y = 0; y < area.height; ++y) {
    for (int32_t x = 0; x < area.width; x += 4) std::memcpy(area.Row(y) + x, group, 4);
  }
}

// Vertical bars of equal width; a solid colour is one bar.
void DrawBars(const ImgRenovationParam& p, const ImgPicture& picture, std::span<const RgbColour> bars) {
  // The division leaves no remainder: CheckParam demands a multiple of 16 for bars, and a solid
  // colour divides by 1. A width of 720 gives eight bars of 90, starting at 0, 90 and so on up to
  // 630.
  const auto width = static_cast<int32_t>(p.width / bars.size());
  const auto height = static_cast<int32_t>(p.height);
  const ptrdiff_t stride = picture.yStride;
  // A zero chroma stride stands for rows without padding, such as 360 bytes for a width of 720.
  const ptrdiff_t uvStride = picture.uvStride ? picture.uvStride : ptrdiff_t{p.width} / 2;
  int32_t left = 0;
  for (const RgbColour bar : bars) {
    const YuvColour colour = RgbToYuv(bar);
    if (p.yuvType == IMG_YUV_UYVY) {
      // The stride and positions count pixels, and UYVY has two bytes for each. The bar at pixel
      // 90 starts at byte 180, a multiple of 4, so its groups still begin with U.
      FillUyvy({picture.y + 2 * left, 2 * stride, 2 * width, height}, colour);
    } else {
      FillPlane({picture.y + left, stride, width, height}, colour.y);
      // Chroma is halved both ways: the bar at 90, 90 wide, becomes 45 samples from sample 45. An
      // odd bar width would leave gaps between the bars.
      FillPlane({picture.u + left / 2, uvStride, width / 2, height / 2}, colour.u);
      FillPlane({picture.v + left / 2, uvStride, width / 2, height / 2}, colour.v);
    }
    left += width;
  }
}

void Draw(const ImgRenovationParam& p, const ImgPicture& picture) {
  if (p.pattern == IMG_PATTERN_TEST_CARD) {
    // The strides are those of a tight 720x576 picture, which CheckParam has made the only size
    // for the card. Only the chroma addresses are then replaced, so the planes may lie apart from
    // luma.
    YuvPlanes card = TightI420(picture.y, kCardWidth, kCardHeight);
    card.u.data = picture.u;
    card.v.data = picture.v;
    ImgRenovationDrawGlobosity(card);
  } else if (p.pattern == IMG_PATTERN_SOLID) {
    // The casts lose nothing, since CheckParam refuses components above 255.
    const RgbColour solid{static_cast<uint8_t>(p.red), static_cast<uint8_t>(p.green),
                          static_cast<uint8_t>(p.blue)};
    DrawBars(p, picture, {&solid, 1});
  } else {
    DrawBars(p, picture, p.pattern == IMG_PATTERN_BARS ? kBars : kBars2);
  }
}

// The card has no padding, whatever the stride says.
void CompleteChroma(const ImgRenovationParam& p, ImgPicture& picture) {
  // The picture is the caller's own record. Its stride is put back at the end, while whatever else
  // CompletePicture fills in stays there.
  const int32_t givenStride = picture.yStride;
  const auto width = static_cast<int32_t>(p.width);
  // With a width of 720 and a stride of 768, bars place their chroma by 768 and the card by 720. A
  // stride below the width is raised for this calculation only.
  picture.yStride = p.pattern == IMG_PATTERN_TEST_CARD ? width : std::max(width, givenStride);
  picture = CompletePicture(picture, p.yuvType, static_cast<int32_t>(p.height));
  // Process tests the stride after this call. Left at the raised value, a given stride of 0 would
  // pass as 720 instead of being refused.
  picture.yStride = givenStride;
}

Status CheckParam(const ImgRenovationParam& p) {
  if (!IsPositiveEven(p.width, kRenovationMaxSide)) return ERR_IMG_RENOVATION_WIDTH;
  if (!IsPositiveEven(p.height, kRenovationMaxSide)) return ERR_IMG_RENOVATION_HEIGHT;
  if (!InRange(p.pattern, IMG_PATTERN_TEST_CARD, IMG_PATTERN_BARS_2)) return ERR_IMG_RENOVATION_PATTERNTYPE;
  if (!IsOneOf(p.yuvType, IMG_YUV_I420, IMG_YUV_UYVY)) return ERR_IMG_RENOVATION_SRCTYPE;
  // Checked for its range only; Draw does not read it.
  if (!InRange(p.interlace, 1, 2)) return ERR_IMG_RENOVATION_INTERLACE;
  if (p.red > 255 || p.green > 255 || p.blue > 255) return ERR_IMG_RENOVATION_RGBVALUE;

  const bool fitsCard = p.width == kCardWidth && p.height == kCardHeight && p.yuvType == IMG_YUV_I420;
  // The card's shapes have fixed coordinates, so no other size or layout can hold them.
  if (p.pattern == IMG_PATTERN_TEST_CARD && !fitsCard) return ERR_IMG_RENOVATION_WIDTH_HEIGHT_GLOBOSITY;
  // The card passes this too, as 720 is 45 times 16. A solid colour needs only an even width.
  if (p.pattern != IMG_PATTERN_SOLID && !IsMultipleOf(p.width, kBarsWidthStep))
    return ERR_IMG_RENOVATION_WIDTH;
  return kOk;
}

Status ImgRenovationGetStatus(const ImgRenovationHandle* handle, ImgRenovationParam* status) {
  if (!handle) return ERR_IMG_RENOVATION_GETSTATUS_INPUT_HANDLE;
  if (!status) return ERR_IMG_RENOVATION_GETSTATUS_INPUT_PARAM;
  *status = handle->param;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgRenovationOpen, ImgRenovationProcess, ImgRenovationClose, ImgRenovationSetParam,
                  ImgRenovationGetStatus, FixedMemSize<kRenovationMemSize>>();

}  // namespace

Status ImgRenovationOpen(ImgRenovationHandle** out, const ImgRenovationParam* param, VideoManageHandle* mem) {
  if (!out) return ERR_IMG_RENOVATION_OPEN_INPUT_HANDLE;
  if (!param) return ERR_IMG_RENOVATION_OPEN_INPUT_PARAM;
  if (!mem) return ERR_IMG_RENOVATION_OPEN_INPUT_MEMHANDLE;
  // Checked before anything is taken from the memory manager, so a refused record leaves nothing
  // to release.
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgRenovationHandle& handle) {
    handle.param = *param;
    return kOk;
  });
}

Status ImgRenovationProcess(const ImgRenovationHandle* handle, ImgPicture* picture, const void* unused) {
  if (!handle) return ERR_IMG_RENOVATION_PROCESS_INPUT_HANDLE;
  if (!picture) return ERR_IMG_RENOVATION_PROCESS_INPUT_PARAM;
  if (!unused) return ERR_IMG_RENOVATION_PROCESS_OUTPUT_PARAM;
  if (!picture->y) return ERR_IMG_RENOVATION_PROCESS_INPUT_BUFF;
  CompleteChroma(handle->param, *picture);
  // In int64_t a negative stride stays negative and is refused, whatever the signedness of the
  // width.
  if (picture->yStride < int64_t{handle->param.width}) return ERR_IMG_RENOVATION_PROCESS_SRC_STRIDE;
  Draw(handle->param, *picture);
  return kOk;
}

Status ImgRenovationClose(ImgRenovationHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgRenovationSetParam(ImgRenovationHandle* handle, const ImgRenovationParam* param) {
  if (!handle) return ERR_IMG_RENOVATION_SETPARAM_INPUT_HANDLE;
  if (!param) return ERR_IMG_RENOVATION_SETPARAM_INPUT_PARAM;
  // A refused record leaves the old one in force.
  ORMIX_TRY(CheckParam(*param));
  handle->param = *param;
  return kOk;
}

extern constinit const ImgModuleRecord kImgRenovationRecord{IMG_RENOVATION, &kOps, "IMG_RENOVATION"};

}  // namespace ormix
