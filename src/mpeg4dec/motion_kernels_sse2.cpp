// Half-sample prediction on bytes. The mean instruction rounds up; the low bits of its operands tell where
// that was one too many.
#include <bit>

#include "mpeg4dec/kernels.h"
#include "mpeg4dec/rows_sse2.h"

namespace ormix::mpeg4 {
namespace {

// Clamps r between the smaller and the larger of p and q, for x and y at once. For 3, 9 and 12:
// max(12, 3) = 12, then min(12, 9) = 9.
MotionVector Mpeg4DecMedianMvSse(MotionVector a, MotionVector b, MotionVector c) {
  const __m128i p = Load4(&a), q = Load4(&b), r = Load4(&c);
  const __m128i median = _mm_min_epi16(_mm_max_epi16(r, _mm_min_epi16(p, q)), _mm_max_epi16(p, q));
  return std::bit_cast<MotionVector>(_mm_cvtsi128_si32(median));
}

// The mean of two rows, rounded up. Bit 0 of `odd` says that it was.
struct Pair {
  __m128i mean, odd;

  // The lowest bit of a ^ b is the parity of a + b. For 3 and 4 the mean is 4 and the bit is set,
  // as 3.5 was rounded up.
  Pair(__m128i a, __m128i b) : mean(_mm_avg_epu8(a, b)), odd(_mm_xor_si128(a, b)) {}

  // Takes 1 from each byte whose bit 0 is set in excess; the other bits are masked off, since they
  // are just leftovers of the xor.
  __m128i Less(__m128i excess) const { return _mm_sub_epi8(mean, _mm_and_si128(excess, _mm_set1_epi8(1))); }
};

// For 3 and 4 this gives 3 when rounding down, otherwise 4, as the plain formula does.
template <bool kRoundDown>
__m128i MeanOfTwo(Pair pair) {
  return kRoundDown ? pair.Less(pair.odd) : pair.mean;
}

// Rounding up twice puts the result too high by upper.odd + lower.odd + 2 * both.odd quarters. The
// plain formula is one lower from 3 quarters on, or from 2 when rounding down, and the two masks
// test just that. Samples 1, 0, 1, 0 have means 1 and 1 with both odd bits set: the result stays
// 1, or becomes 0 when rounding down.
template <bool kRoundDown>
__m128i MeanOfFour(Pair upper, Pair lower) {
  const Pair both(upper.mean, lower.mean);
  return both.Less(kRoundDown ? _mm_or_si128(_mm_and_si128(upper.odd, lower.odd), both.odd)
                              : _mm_and_si128(_mm_or_si128(upper.odd, lower.odd), both.odd));
}

// The last branch takes whatever is not purely horizontal or vertical, so kHalves must not be 0
// here; that slot belongs to the copy.
template <int kWidth, int kHeight, int kHalves, bool kRoundDown>
void Interpolate(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride) {
  const auto row = [&](int y) { return LoadRow<kWidth>(src + y * srcStride); };
  const auto across = [&](int y) { return Pair(row(y), LoadRow<kWidth>(src + y * srcStride + 1)); };
  const auto store = [&](int y, __m128i samples) { StoreRow<kWidth>(dst + y * dstStride, samples); };
  if constexpr (kHalves == kHalfX) {
    for (int y = 0; y < kHeight; ++y) store(y, MeanOfTwo<kRoundDown>(across(y)));
  } else if constexpr (kHalves == kHalfY) {
    // Each row serves as the lower one, then as the upper one of the next line, so it is loaded
    // once. kHeight + 1 rows are read in all.
    __m128i upper = row(0);
    for (int y = 0; y < kHeight; ++y) {
      const __m128i lower = row(y + 1);
      store(y, MeanOfTwo<kRoundDown>({upper, lower}));
      upper = lower;
    }
  } else {
    // Carries the horizontal means and their odd bits down, so each row is averaged across only
    // once.
    Pair upper = across(0);
#pragma GCC unroll 16
    for (int y = 0; y < kHeight; ++y) {
      const Pair lower = across(y + 1);
      store(y, MeanOfFour<kRoundDown>(upper, lower));
      upper = lower;
    }
  }
}

template <int kWidth, int kHeight, int kHalves>
void Mpeg4DecHpelSse(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                     int rounding) {
  // The rounding is tested once per block and becomes a template argument, which keeps it out of
  // the loops.
  if (rounding) return Interpolate<kWidth, kHeight, kHalves, true>(dst, dstStride, src, srcStride);
  Interpolate<kWidth, kHeight, kHalves, false>(dst, dstStride, src, srcStride);
}

// Rounding has no effect on a copy, as (4 * s + 2 - rounding) >> 2 is s for both values.
template <int kWidth, int kHeight>
void Mpeg4DecCopyBlockSse2(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                           int /*rounding*/) {
  CopyRowsSse2<kWidth, kHeight>(dst, dstStride, src, srcStride);
}

// Any one bit of a mask is enough. Slots whose mask is empty keep what they held, so the plain
// kernels must have been selected before.
template <int kWidth, int kHeight>
void SelectHpel(HalfSampleKernel (&slots)[4], CpuFeatureFlags copyFeatures, CpuFeatureFlags halfFeatures) {
  if (copyFeatures) slots[0] = Mpeg4DecCopyBlockSse2<kWidth, kHeight>;
  if (!halfFeatures) return;
  slots[kHalfX] = Mpeg4DecHpelSse<kWidth, kHeight, kHalfX>;
  slots[kHalfY] = Mpeg4DecHpelSse<kWidth, kHeight, kHalfY>;
  slots[kHalfX | kHalfY] = Mpeg4DecHpelSse<kWidth, kHeight, kHalfX | kHalfY>;
}

}  // namespace

void SelectMotionKernelsSse2(Mpeg4DecKernelTable& table, CpuFeatureFlags features) {
  if (features & kCpuSse) table.medianMv = Mpeg4DecMedianMvSse;
  // The 16x16 half-sample kernels need the SSE bit, whereas the smaller sizes also accept MMX
  // alone.
  SelectHpel<16, 16>(table.halfSample[k16x16], features & (kCpuMmx | kCpuSse2), features & kCpuSse);
  SelectHpel<8, 8>(table.halfSample[k8x8], features & kCpuMmx, features & (kCpuMmx | kCpuSse));
  SelectHpel<8, 4>(table.halfSample[k8x4], features & kCpuMmx, features & (kCpuMmx | kCpuSse));
}

}  // namespace ormix::mpeg4
