// Unaligned SSE2 loads and stores under short names, for the SIMD kernels.
#pragma once

#include <emmintrin.h>

#include "dsp/plane.h"

namespace ormix {

// The number is the count of bytes moved. Narrow loads zero the rest of the register.
inline __m128i Load16(const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); }
inline __m128i Load8(const void* from) { return _mm_loadl_epi64(static_cast<const __m128i*>(from)); }
inline __m128i Load4(const void* from) { return _mm_cvtsi32_si128(LoadWord<int32_t>(from)); }

inline void Store16(void* to, __m128i value) { _mm_storeu_si128(static_cast<__m128i*>(to), value); }
inline void Store8(void* to, __m128i value) { _mm_storel_epi64(static_cast<__m128i*>(to), value); }
inline void Store4(void* to, __m128i value) { StoreWord(to, _mm_cvtsi128_si32(value)); }

// Bytes to 16-bit lanes.
inline __m128i WidenLow(__m128i bytes) { return _mm_unpacklo_epi8(bytes, _mm_setzero_si128()); }
inline __m128i WidenHigh(__m128i bytes) { return _mm_unpackhi_epi8(bytes, _mm_setzero_si128()); }

// ifSet where mask has ones, ifClear elsewhere.
inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// Of unsigned bytes.
inline __m128i AbsDiff(__m128i a, __m128i b) {
  return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}

}  // namespace ormix
