// The plain banner kernels, and the choice among members.
#include "imagelib/overlay/banner_kernels.h"

namespace ormix {
namespace {

void Fill(Plane part, uint32_t pattern, uint8_t /*alpha*/) {
  for (int32_t y = 0; y < part.height; ++y) {
    for (int32_t x = 0; x < part.width; ++x) part.Row(y)[x] = PatternByte(pattern, x);
  }
}

void Blend(Plane part, uint32_t pattern, uint8_t alpha) {
  for (int32_t y = 0; y < part.height; ++y) {
    uint8_t* line = part.Row(y);
    for (int32_t x = 0; x < part.width; ++x) line[x] = BlendByte(line[x], PatternByte(pattern, x), alpha);
  }
}

}  // namespace

ImgBannerKernelTable ImgBannerSelectKernels(CpuFeatureFlags features) {
  return (features & kCpuSse2) ? ImgBannerKernelsSse2() : ImgBannerKernelTable{Fill, Blend};
}

}  // namespace ormix
