// The plain comb detection, and the choice among members.
#include "imagelib/filter/comb_kernels.h"

#include "dsp/comb.h"

namespace ormix {
namespace {

// Leaves the last two odd rows alone.
void ImgDeinterlaceCombAverage(Plane plane) {
  const int32_t whole = plane.width & ~7;
  for (int32_t y = 1; y < plane.height - 4; y += 2) {
    for (int32_t x = 0; x < whole; x += 8) RepairClearComb<EightSamples>(plane.Row(y) + x, plane.stride);
    if (whole < plane.width) RepairClearComb<SampleGroup<4>>(plane.Row(y) + whole, plane.stride);
  }
}

}  // namespace

ImgDeinterlaceCombKernel ImgDeinterlaceSelectCombKernel(CpuFeatureFlags features) {
  return (features & kCpuSse2) ? ImgDeinterlaceCombAverageSse2 : ImgDeinterlaceCombAverage;
}

}  // namespace ormix
