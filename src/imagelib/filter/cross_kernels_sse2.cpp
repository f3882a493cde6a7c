// The SSE2 cross filter.
#include "imagelib/filter/cross_kernels.h"
#include "imagelib/filter/sample_runs_sse2.h"

namespace ormix {
namespace {

template <class Run>
__m128i Filtered(Run run, const uint8_t* src, ptrdiff_t stride) {
  const __m128i across = Avg(run.Load(src - 1), run.Load(src + 1));
  const __m128i down = Avg(run.Load(src - stride), run.Load(src + stride));
  return Avg(Avg(across, down), run.Load(src));
}

// In place, a sample must see its own row unfiltered. So the row's ends are computed first, and each run is
// stored only when the next has been read.
void FilterRow(const uint8_t* src, ptrdiff_t stride, uint8_t* dst, int32_t width) {
  const int32_t last = width - 1;
  const uint8_t firstSample = CrossSample(src, stride, src[1], src[1]);
  const uint8_t lastSample = CrossSample(src + last, stride, src[last - 1], src[last - 1]);
  const int32_t tailCount = std::min(width - 2, 16);
  const ShortRun tail{last - tailCount, tailCount};
  const __m128i tailSamples = Filtered(tail, src, stride);

  if (tail.x > 1) {
    __m128i pending = Filtered(WholeRun{1}, src, stride);
    int32_t x = 1;
    for (; x + 16 < tail.x; x += 16) {
      const __m128i next = Filtered(WholeRun{x + 16}, src, stride);
      Store16(dst + x, pending);
      pending = next;
    }
    Store16(dst + x, pending);
  }
  tail.Store(dst, tailSamples);
  dst[0] = firstSample;
  dst[last] = lastSample;
}

}  // namespace

void ImgCrossFilterPlaneSse2(ConstPlane src, Plane dst) { CrossFilterRows(src, dst, FilterRow); }

}  // namespace ormix
