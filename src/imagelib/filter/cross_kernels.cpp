// The plain cross filter, and the choice among members.
#include "imagelib/filter/cross_kernels.h"

namespace ormix {
namespace {

void FilterRow(const uint8_t* src, ptrdiff_t stride, uint8_t* dst, int32_t width) {
  const int32_t last = width - 1;
  // At either end the one neighbour inside the row is counted twice in place of the missing one.
  // That reads src[1], so width must be at least 2; CrossFilterRows moves narrower rows across
  // unfiltered.
  dst[0] = CrossSample(src, stride, src[1], src[1]);
  for (int32_t x = 1; x < last; ++x) dst[x] = CrossSample(src + x, stride, src[x - 1], src[x + 1]);
  dst[last] = CrossSample(src + last, stride, src[last - 1], src[last - 1]);
}

void ImgCrossFilterPlane(ConstPlane src, Plane dst) { CrossFilterRows(src, dst, FilterRow); }

}  // namespace

ImgCrossFilterKernel ImgCrossFilterSelectKernel(CpuFeatureFlags features) {
  return (features & kCpuSse2) ? ImgCrossFilterPlaneSse2 : ImgCrossFilterPlane;
}

}  // namespace ormix
