// IMG_BMPTOYUVALPHA_WM: 32-bit bitmaps to watermarks; the level is the transparency of all but the key
// colour.
#include "imagelib/bitmap/bitmap_module.h"

namespace ormix {
namespace {

struct ImgBmpToYuvAlphaWm {
  static constexpr const char* kVersion =
      ORMIX_VERSION_TEXT("BMPToYUVAlphaWM Version: imagelib_v300.bmptoyuvalphawm.002");
  static constexpr StatusText kTexts[] = {ORMIX_BMPTOYUV_WM_STATUS(ORMIX_STATUS_TEXT)};

  static bool AcceptsYuvType(uint32_t type) { return IsOneOf(type, IMG_YUV_I420, IMG_YUV_NV12); }
  static bool AcceptsBitCount(uint32_t bits) { return bits == 32; }
  static KeyWeights Weights(uint8_t level) { return {0, static_cast<uint8_t>(255 - level)}; }
};

}  // namespace

extern constinit const ImgModuleRecord kImgBmpToYuvAlphaWmRecord{
    IMG_BMPTOYUVALPHA_WM, &BitmapModule<ImgBmpToYuvAlphaWm>::kOps, "IMG_BMPTOYUVALPHA_WM"};

}  // namespace ormix
