// The last step of both noise filters: a weighted mean of a picture and the filtered picture before it.
#pragma once

#include "imagelib/filter/sample_runs_sse2.h"

namespace ormix {

// weights holds the history's shares, in units of 2^-kBits. The rounded mean replaces both rows' samples.
template <int32_t kBits, class Run>
[[gnu::always_inline]] inline void BlendWithHistory(Run run, uint8_t* row, uint8_t* history,
                                                    __m128i weights) {
  // The product may wrap, but the whole sum fits sixteen unsigned bits.
  const auto mean = [](__m128i now, __m128i before, __m128i weight) {
    const __m128i base = _mm_add_epi16(_mm_slli_epi16(now, kBits), _mm_set1_epi16(1 << (kBits - 1)));
    return _mm_srli_epi16(_mm_add_epi16(base, _mm_mullo_epi16(_mm_sub_epi16(before, now), weight)), kBits);
  };
  const __m128i now = run.Load(row), before = run.Load(history);
  const __m128i blended = _mm_packus_epi16(mean(WidenLow(now), WidenLow(before), WidenLow(weights)),
                                           mean(WidenHigh(now), WidenHigh(before), WidenHigh(weights)));
  run.Store(row, blended);
  run.Store(history, blended);
}

}  // namespace ormix
