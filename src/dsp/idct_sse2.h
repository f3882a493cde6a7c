// The SSE2 8x8 inverse DCT of the JPEG and MPEG-4 decoders. It stays within 0.6 of the exact transform.
// The row pass also scales each row by its column weight, so the column pass needs only four constants.
#pragma once

#include <cstdint>

#include "dsp/sse2.h"

namespace ormix {
namespace idct {

// Weights of the input pairs (x0, x2), (x4, x6), (x1, x3) and (x5, x7) in the first four outputs of a row.
struct alignas(16) RowWeights {
  int16_t pairs[4][8];
};

// cK is cos(K pi / 16) times the row's own scale.
constexpr RowWeights MakeRowWeights(int16_t c1, int16_t c2, int16_t c3, int16_t c4, int16_t c5, int16_t c6,
                                    int16_t c7) {
  const auto n = [](int16_t c) { return static_cast<int16_t>(-c); };
  return {{{c4, c2, c4, c6, c4, n(c6), c4, n(c2)},
           {c4, c6, n(c4), n(c2), n(c4), c2, c4, n(c6)},
           {c1, c3, c3, n(c7), c5, n(c1), c7, n(c5)},
           {c5, c7, n(c1), n(c5), c7, c3, c3, n(c1)}}};
}

inline constexpr RowWeights kRowWeights[4] = {
    MakeRowWeights(22725, 21407, 19266, 16384, 12873, 8867, 4520),   // rows 0 and 4
    MakeRowWeights(31521, 29692, 26722, 22725, 17855, 12299, 6270),  // rows 1 and 7
    MakeRowWeights(29692, 27969, 25172, 21407, 16819, 11585, 5906),  // rows 2 and 6
    MakeRowWeights(26722, 25172, 22654, 19266, 15137, 10426, 5315),  // rows 3 and 5
};

// They round the row pass, and cancel the bias of the column pass's truncating products.
inline constexpr int32_t kRowRounders[8] = {65536, 3597, 2260, 1203, 0, 120, 512, 512};
inline constexpr int kRowShift = 11;
inline constexpr int kColumnShift = 6;

template <int kRow>
[[gnu::always_inline]] inline __m128i TransformRow(__m128i x) {
  constexpr const RowWeights& weights = kRowWeights[kRow <= 4 ? kRow % 4 : 8 - kRow];
  x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xD8), 0xD8);  // x0 x2 x1 x3 x4 x6 x5 x7
  const __m128i x02 = _mm_madd_epi16(_mm_shuffle_epi32(x, 0x00), Load16(weights.pairs[0]));
  const __m128i x46 = _mm_madd_epi16(_mm_shuffle_epi32(x, 0xAA), Load16(weights.pairs[1]));
  const __m128i x13 = _mm_madd_epi16(_mm_shuffle_epi32(x, 0x55), Load16(weights.pairs[2]));
  const __m128i x57 = _mm_madd_epi16(_mm_shuffle_epi32(x, 0xFF), Load16(weights.pairs[3]));
  const __m128i even = _mm_add_epi32(_mm_add_epi32(x02, x46), _mm_set1_epi32(kRowRounders[kRow]));
  const __m128i odd = _mm_add_epi32(x13, x57);
  const __m128i left = _mm_srai_epi32(_mm_add_epi32(even, odd), kRowShift);
  const __m128i right = _mm_srai_epi32(_mm_sub_epi32(even, odd), kRowShift);
  return _mm_packs_epi32(left, _mm_shuffle_epi32(right, 0x1B));
}

// One sum of the column pass is formed in either of two orders, which differ only where it saturates.
enum class SumOrder { kRow5First, kRow3First };

template <SumOrder kOrder>
[[gnu::always_inline]] inline void TransformColumns(__m128i (&r)[8]) {
  const auto add = [](__m128i a, __m128i b) { return _mm_adds_epi16(a, b); };
  const auto sub = [](__m128i a, __m128i b) { return _mm_subs_epi16(a, b); };
  const auto times = [](__m128i a, int16_t fraction) { return _mm_mulhi_epi16(a, _mm_set1_epi16(fraction)); };
  // In 65536ths: tan(pi / 16), tan(2 pi / 16), tan(3 pi / 16) - 1, and cos(4 pi / 16) / 2.
  constexpr int16_t kTan1 = 13036, kTan2 = 27146, kTan3Less1 = -21746, kHalfCos4 = 23170;

  const __m128i tp17 = add(times(r[7], kTan1), r[1]);
  const __m128i tm17 = sub(times(r[1], kTan1), r[7]);
  constexpr int kFirst = kOrder == SumOrder::kRow5First ? 5 : 3;
  const __m128i tp35 = add(add(times(r[5], kTan3Less1), r[kFirst]), r[8 - kFirst]);
  const __m128i tm35 = sub(add(times(r[3], kTan3Less1), r[3]), r[5]);
  const __m128i u1 = sub(tp17, tp35);
  const __m128i u3 = add(tm17, tm35);
  const __m128i half1 = times(add(u3, u1), kHalfCos4);
  const __m128i half2 = times(sub(u1, u3), kHalfCos4);
  const __m128i odd[4] = {add(tp17, tp35), add(half1, half1), add(half2, half2), sub(tm17, tm35)};

  const __m128i tp26 = add(times(r[6], kTan2), r[2]);
  const __m128i tm26 = sub(times(r[2], kTan2), r[6]);
  const __m128i tp04 = add(r[0], r[4]);
  const __m128i tm04 = sub(r[0], r[4]);
  const __m128i even[4] = {add(tp04, tp26), add(tm04, tm26), sub(tm04, tm26), sub(tp04, tp26)};

  for (int i = 0; i < 4; ++i) {
    r[i] = _mm_srai_epi16(add(even[i], odd[i]), kColumnShift);
    r[7 - i] = _mm_srai_epi16(sub(even[i], odd[i]), kColumnShift);
  }
}

}  // namespace idct

// Eight rows of coefficients in, eight rows of samples (-512 to 511) out.
template <idct::SumOrder kOrder = idct::SumOrder::kRow5First>
[[gnu::always_inline]] inline void Idct8x8Sse2(__m128i (&rows)[8]) {
  rows[0] = idct::TransformRow<0>(rows[0]);
  rows[1] = idct::TransformRow<1>(rows[1]);
  rows[2] = idct::TransformRow<2>(rows[2]);
  rows[3] = idct::TransformRow<3>(rows[3]);
  // The lower half is mostly empty, and its rounders are too small to leave anything then.
  const __m128i lower = _mm_or_si128(_mm_or_si128(rows[4], rows[5]), _mm_or_si128(rows[6], rows[7]));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(lower, _mm_setzero_si128())) != 0xFFFF) {
    rows[4] = idct::TransformRow<4>(rows[4]);
    rows[5] = idct::TransformRow<5>(rows[5]);
    rows[6] = idct::TransformRow<6>(rows[6]);
    rows[7] = idct::TransformRow<7>(rows[7]);
  }
  idct::TransformColumns<kOrder>(rows);
}

}  // namespace ormix
