// Rows as runs of sixteen samples, with a last run that stops at the row's end.
#pragma once

#include "dsp/sse2.h"

namespace ormix {

inline __m128i Avg(__m128i a, __m128i b) { return _mm_avg_epu8(a, b); }

inline __m128i Bytes16(int32_t value) { return _mm_set1_epi8(static_cast<char>(value)); }

// A mask of the first count lanes, 0 to 16.
inline __m128i FirstLanes(int32_t count) {
  return _mm_cmpgt_epi8(Bytes16(count), _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

// A mask of the unsigned bytes of a that are no greater than those of b.
inline __m128i AtMost(__m128i a, __m128i b) {
  return _mm_cmpeq_epi8(_mm_subs_epu8(a, b), _mm_setzero_si128());
}

// For the two sums of _mm_sad_epu8: a mask of the halves in which a's is greater than b's.
inline __m128i HalvesGreater(__m128i a, __m128i b) {
  return _mm_shuffle_epi32(_mm_cmpgt_epi32(a, b), _MM_SHUFFLE(2, 2, 0, 0));
}

struct WholeRun {
  int32_t x;

  __m128i Load(const uint8_t* row) const { return Load16(row + x); }
  void Store(uint8_t* row, __m128i value) const { Store16(row + x, value); }
};

// Up to sixteen samples. The lanes beyond them load as 0.
struct ShortRun {
  int32_t x, count;

  [[gnu::always_inline]] __m128i Load(const uint8_t* row) const {
    if (count == 16) return Load16(row + x);
    if (count == 8) return Load8(row + x);
    __m128i value = _mm_setzero_si128();
    std::memcpy(&value, row + x, count);
    return value;
  }
  [[gnu::always_inline]] void Store(uint8_t* row, __m128i value) const {
    if (count == 16) return Store16(row + x, value);
    if (count == 8) return Store8(row + x, value);
    std::memcpy(row + x, &value, count);
  }
};

// Calls step(run) from left to right.
template <class Step>
[[gnu::always_inline]] inline void ForEachRun(int32_t width, Step step) {
  int32_t x = 0;
  for (; x <= width - 16; x += 16) step(WholeRun{x});
  if (x < width) step(ShortRun{x, width - x});
}

}  // namespace ormix
