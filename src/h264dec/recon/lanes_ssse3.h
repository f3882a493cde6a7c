// Lane arithmetic that the SSSE3 members share. Only *_ssse3.cpp files include this.
#pragma once

#include <tmmintrin.h>

#include "dsp/sse2.h"

namespace ormix::h264 {

inline __m128i LoadAligned(const void* from) { return _mm_load_si128(static_cast<const __m128i*>(from)); }

// Eight bytes from each of two places.
inline __m128i LoadHalves(const void* low, const void* high) {
  return _mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(Load8(low)), static_cast<const __m64*>(high)));
}

inline void StoreHalves(void* low, void* high, __m128i value) {
  Store8(low, value);
  _mm_storeh_pi(static_cast<__m64*>(high), _mm_castsi128_ps(value));
}

// The first kCount bytes of a register: 2, 4, 8 or 16.
template <int kCount>
__m128i LoadBytes(const uint8_t* from) {
  if constexpr (kCount == 16) return Load16(from);
  if constexpr (kCount == 8) return Load8(from);
  if constexpr (kCount == 4) return Load4(from);
  return _mm_cvtsi32_si128(LoadWord<uint16_t>(from));
}

template <int kCount>
void StoreBytes(uint8_t* to, __m128i value) {
  if constexpr (kCount == 16) Store16(to, value);
  if constexpr (kCount == 8) Store8(to, value);
  if constexpr (kCount == 4) Store4(to, value);
  if constexpr (kCount == 2) StoreWord(to, static_cast<uint16_t>(_mm_cvtsi128_si32(value)));
}

// The same of two rows, one in each half of a register; kCount is at most 8.
template <int kCount>
__m128i LoadRowPair(const uint8_t* low, const uint8_t* high) {
  if constexpr (kCount == 8) return LoadHalves(low, high);
  return _mm_unpacklo_epi64(LoadBytes<kCount>(low), LoadBytes<kCount>(high));
}

template <int kCount>
void StoreRowPair(uint8_t* low, uint8_t* high, __m128i value) {
  if constexpr (kCount == 8) return StoreHalves(low, high, value);
  StoreBytes<kCount>(low, value);
  StoreBytes<kCount>(high, _mm_unpackhi_epi64(value, value));
}

// The four 32-bit lanes of a register to four rows.
inline void StoreFourRows(uint8_t* to, ptrdiff_t stride, __m128i rows) {
  Store4(to, rows);
  Store4(to + stride, _mm_shuffle_epi32(rows, 1));
  Store4(to + 2 * stride, _mm_shuffle_epi32(rows, 2));
  Store4(to + 3 * stride, _mm_shuffle_epi32(rows, 3));
}

inline __m128i SpreadByte(__m128i bytes, int index) {
  return _mm_shuffle_epi8(bytes, _mm_set1_epi8(static_cast<char>(index)));
}

// The two factors that _mm_maddubs_epi16 applies to each pair of samples.
inline __m128i PairFactors(int first, int second) {
  return _mm_set1_epi16(static_cast<int16_t>((first & 0xFF) + second * 256));
}

// (x + half) >> shift of 16-bit lanes, without overflow; shift is 1 to 15.
inline __m128i RoundShift(__m128i lanes, int shift) {
  return _mm_mulhrs_epi16(lanes, _mm_set1_epi16(static_cast<int16_t>(0x8000 >> shift)));
}

// (a + b) >> 1 of bytes.
inline __m128i MeanDown(__m128i a, __m128i b) {
  return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

// (a + 2b + c + 2) >> 2 of bytes.
inline __m128i Smooth(__m128i a, __m128i b, __m128i c) { return _mm_avg_epu8(b, MeanDown(a, c)); }

// Merges two registers by units of kBits: `a` becomes the first half of the result, `b` the second.
// Transpositions are rounds of this.
template <int kBits>
void Interleave(__m128i& a, __m128i& b) {
  const __m128i first = a;
  if constexpr (kBits == 8) a = _mm_unpacklo_epi8(first, b), b = _mm_unpackhi_epi8(first, b);
  if constexpr (kBits == 16) a = _mm_unpacklo_epi16(first, b), b = _mm_unpackhi_epi16(first, b);
  if constexpr (kBits == 32) a = _mm_unpacklo_epi32(first, b), b = _mm_unpackhi_epi32(first, b);
  if constexpr (kBits == 64) a = _mm_unpacklo_epi64(first, b), b = _mm_unpackhi_epi64(first, b);
}

// Of an 8x8 matrix of 16-bit lanes.
[[gnu::always_inline]] inline void Transpose8x8(__m128i (&rows)[8]) {
  __m128i r0 = rows[0], r1 = rows[1], r2 = rows[2], r3 = rows[3];
  __m128i r4 = rows[4], r5 = rows[5], r6 = rows[6], r7 = rows[7];
  Interleave<16>(r0, r1), Interleave<16>(r2, r3), Interleave<16>(r4, r5), Interleave<16>(r6, r7);
  Interleave<32>(r0, r2), Interleave<32>(r1, r3), Interleave<32>(r4, r6), Interleave<32>(r5, r7);
  Interleave<64>(r0, r4), Interleave<64>(r2, r6), Interleave<64>(r1, r5), Interleave<64>(r3, r7);
  rows[0] = r0, rows[1] = r4, rows[2] = r2, rows[3] = r6;
  rows[4] = r1, rows[5] = r5, rows[6] = r3, rows[7] = r7;
}

}  // namespace ormix::h264
