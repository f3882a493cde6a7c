// The plain pixelation kernels, and the choice among members.
#include "imagelib/compose/mosaic_kernels.h"

namespace ormix {
namespace {

struct PlainRun {
  // Luma is a pixel's last byte.
  template <int32_t kPixelBytes>
  static void Flatten(uint8_t* start, ptrdiff_t pixels) {
    uint8_t* luma = start + kPixelBytes - 1;
    const uint8_t value = luma[0];
    for (ptrdiff_t x = 1; x < pixels; ++x) luma[x * kPixelBytes] = value;
  }
};

}  // namespace

ImgMosaicKernelTable ImgMosaicSelectKernels(CpuFeatureFlags features) {
  return (features & kCpuSse2) ? ImgMosaicKernelsSse2() : MakeMosaicKernels<PlainRun>();
}

}  // namespace ormix
