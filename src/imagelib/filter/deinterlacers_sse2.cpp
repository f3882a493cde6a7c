// The SSE2 deinterlacers.
#include "imagelib/filter/deinterlace_rows_sse2.h"

namespace ormix {
namespace {

// Supplies SSE2 members for three table slots. The median works on whole runs of samples, while
// both motion-adaptive modes plug the blend below into the shared row operations.
void VidDecDeinterlaceMedianSse2(const Fields& f) {
  ForEachInnerRow(f, [&](int32_t i) {
    const uint8_t *above = f.srcA.Row(i), *own = f.srcB.Row(i), *below = f.srcA.Row(i + 1);
    uint8_t* out = f.dstB.Row(i);
    ForEachRun(f.dstB.width, [&](auto run) {
      const __m128i a = run.Load(above), b = run.Load(below);
      // Median without a sort: the own sample is capped by the larger neighbour, then raised to
      // the smaller.
      run.Store(out, _mm_max_epu8(_mm_min_epu8(a, b), _mm_min_epu8(_mm_max_epu8(a, b), run.Load(own))));
    });
  });
}

struct Sse2 {
  static __m128i Blend(__m128i a, __m128i b, __m128i weightOfA) {
    const auto mix = [](__m128i to, __m128i from, __m128i weight) {
      // The product stays within 255 * 16 = 4080 either way, so signed sixteen-bit lanes hold it.
      // The arithmetic shift rounds negative steps down.
      return _mm_add_epi16(from, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(to, from), weight), 4));
    };
    return _mm_packus_epi16(mix(WidenLow(a), WidenLow(b), WidenLow(weightOfA)),
                            mix(WidenHigh(a), WidenHigh(b), WidenHigh(weightOfA)));
  }
};

}  // namespace

void VidDecDeinterlaceSelectSse2(VidDecDeinterlacers& table) {
  table[kDeinterlaceMedian] = Deinterlacer<VidDecDeinterlaceMedianSse2>;
  table[kDeinterlaceMotionAdaptive] = Deinterlacer<MotionAdaptive<SimdRows<Sse2>, false>>;
  table[kDeinterlacePreviousField] = Deinterlacer<MotionAdaptive<SimdRows<Sse2>, true>>;
}

}  // namespace ormix
