// The cross filter's kernels. The SSE2 member rounds inner samples up, and the plain one truncates them.
#pragma once

#include "dsp/plane.h"
#include "frame/cpu.h"
#include "imagelib/filter/samples.h"

namespace ormix {

using ImgCrossFilterKernel = void (*)(ConstPlane src, Plane dst);

ImgCrossFilterKernel ImgCrossFilterSelectKernel(CpuFeatureFlags features);
void ImgCrossFilterPlaneSse2(ConstPlane src, Plane dst);

constexpr uint8_t CrossSample(const uint8_t* centre, ptrdiff_t stride, int32_t left, int32_t right) {
  return (4 * centre[0] + centre[-stride] + centre[stride] + left + right) >> 3;
}

// filterRow(src, srcStride, dst, width) sees rows of at least two samples, with a row above and below.
template <class FilterRow>
void CrossFilterRows(ConstPlane src, Plane dst, FilterRow filterRow) {
  for (int32_t y = 0; y < dst.height; ++y) {
    if (y == 0 || y == dst.height - 1 || dst.width < 2) {
      MoveRow(dst.Row(y), src.Row(y), dst.width);
    } else {
      filterRow(src.Row(y), src.stride, dst.Row(y), dst.width);
    }
  }
}

}  // namespace ormix
