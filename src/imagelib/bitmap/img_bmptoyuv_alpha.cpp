// IMG_BMPTOYUVALPHA: bitmaps of every depth to overlays; the level is the opacity of the key colour.
#include "imagelib/bitmap/bitmap_module.h"

namespace ormix {
namespace {

struct ImgBmpToYuvAlpha {
  static constexpr const char* kVersion =
      ORMIX_VERSION_TEXT("BMPToYUVAlpha Version: imagelib_v300.bmptoyuvalpha.007");
  static constexpr StatusText kTexts[] = {ORMIX_BMPTOYUV_STATUS(ORMIX_STATUS_TEXT)};

  static bool AcceptsYuvType(uint32_t type) {
    return IsOneOf(type, IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_I422, IMG_YUV_UYVY, IMG_YUV_YUYV);
  }
  static bool AcceptsBitCount(uint32_t /*bits*/) { return true; }
  // Level 255 inverts the key.
  static KeyWeights Weights(uint8_t level) {
    return level == 255 ? KeyWeights{255, 0} : KeyWeights{level, 255};
  }
};

}  // namespace

extern constinit const ImgModuleRecord kImgBmpToYuvAlphaRecord{
    IMG_BMPTOYUVALPHA, &BitmapModule<ImgBmpToYuvAlpha>::kOps, "IMG_BMPTOYUVALPHA"};

}  // namespace ormix
