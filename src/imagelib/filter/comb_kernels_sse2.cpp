// The SSE2 comb detection.
#include "imagelib/filter/comb_kernels.h"
#include "imagelib/filter/sample_runs_sse2.h"

namespace ormix {

// Leaves the last odd row and a last group of four samples alone.
void ImgDeinterlaceCombAverageSse2(Plane plane) {
  const ptrdiff_t stride = plane.stride;
  for (int32_t y = 1; y < plane.height - 2; y += 2) {
    uint8_t* row = plane.Row(y);
    ForEachRun(plane.width & ~7, [&](auto run) {
      const __m128i above = run.Load(row - stride), own = run.Load(row), below = run.Load(row + stride);
      const __m128i betweenFields = _mm_add_epi32(_mm_sad_epu8(above, own), _mm_sad_epu8(below, own));
      const __m128i withinFields =
          _mm_add_epi32(_mm_sad_epu8(above, below), _mm_sad_epu8(own, run.Load(row + 2 * stride)));
      run.Store(row, Select(HalvesGreater(betweenFields, withinFields), Avg(above, below), own));
    });
  }
}

}  // namespace ormix
