// Luma interpolation with SSSE3. Each kind of point on the half-sample grid is a source that yields
// a block row by row; a quarter-sample position is the mean of two sources.
#include <utility>

#include "h264dec/recon/kernels.h"
#include "h264dec/recon/lanes_ssse3.h"

namespace ormix::h264 {
namespace {

// A row in 16-bit lanes. A block of up to 8 columns uses only `low`.
struct Sums {
  __m128i low, high;
};

// The six taps over three registers of sample pairs.
__m128i SixTaps(__m128i first, __m128i middle, __m128i last) {
  const __m128i outer = _mm_add_epi16(_mm_maddubs_epi16(first, PairFactors(1, -5)),
                                      _mm_maddubs_epi16(last, PairFactors(-5, 1)));
  return _mm_add_epi16(outer, _mm_maddubs_epi16(middle, PairFactors(20, 20)));
}

// Unrounded sums along a row. Sixteen columns need no shuffle: the pairs of a plain load serve every
// other column, so `low` gets the even columns and `high` the odd ones.
template <int kWidth>
Sums FilterAcross(const uint8_t* src) {
  if constexpr (kWidth == 16) {
    return {SixTaps(Load16(src - 2), Load16(src), Load16(src + 2)),
            SixTaps(Load16(src - 1), Load16(src + 1), Load16(src + 3))};
  }
  const __m128i pairs = _mm_setr_epi8(0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8);
  const auto pairsAt = [&](int x) { return _mm_shuffle_epi8(Load16(src + x), pairs); };
  const __m128i sums = SixTaps(pairsAt(-2), pairsAt(0), pairsAt(2));
  return {sums, sums};
}

template <int kWidth>
__m128i Narrow(Sums sums, int shift) {
  const __m128i low = RoundShift(sums.low, shift);
  return _mm_packus_epi16(low, kWidth == 16 ? RoundShift(sums.high, shift) : low);
}

// Restores the order of the columns that FilterAcross() gave.
template <int kWidth>
__m128i InColumnOrder(__m128i bytes) {
  if constexpr (kWidth < 16) return bytes;
  return _mm_shuffle_epi8(bytes, _mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
}

// Whole samples.
template <int kWidth>
struct Whole {
  __m128i Next(const uint8_t* row) const { return LoadBytes<kWidth>(row); }
};

// Half samples to the right.
template <int kWidth>
struct Across {
  __m128i Next(const uint8_t* row) const {
    return InColumnOrder<kWidth>(Narrow<kWidth>(FilterAcross<kWidth>(row), 5));
  }
};

// Half samples below. Each pair of rows is interleaved once and serves three rows of the result.
template <int kWidth>
class Down {
 public:
  Down(const uint8_t* src, ptrdiff_t stride)
      : ahead_(3 * stride), last_(LoadBytes<kWidth>(src - 2 * stride)) {
    for (ptrdiff_t i = 0; i < 4; ++i) pairs_[i] = PairWith(src + (i - 1) * stride);
  }

  __m128i Next(const uint8_t* row) {
    const Sums pair = PairWith(row + ahead_);
    const Sums sums = {SixTaps(pairs_[0].low, pairs_[2].low, pair.low),
                       SixTaps(pairs_[0].high, pairs_[2].high, pair.high)};
    pairs_[0] = pairs_[1], pairs_[1] = pairs_[2], pairs_[2] = pairs_[3], pairs_[3] = pair;
    return Narrow<kWidth>(sums, 5);
  }

 private:
  Sums PairWith(const uint8_t* row) {
    Sums pair = {last_, LoadBytes<kWidth>(row)};
    last_ = pair.high;
    Interleave<8>(pair.low, pair.high);
    return pair;
  }

  ptrdiff_t ahead_;
  __m128i last_;
  Sums pairs_[4];
};

// The sums along the rows of a block and of the five rows that its taps add.
template <int kWidth>
struct RowSums {
  static constexpr int kRegisters = kWidth == 16 ? 2 : 1;

  RowSums(const uint8_t* src, ptrdiff_t stride, int height) {
    src -= 2 * stride;
    for (int y = 0; y < height + 5; ++y, src += stride) {
      const Sums sums = FilterAcross<kWidth>(src);
      rows[y][kRegisters - 1] = sums.high;
      rows[y][0] = sums.low;
    }
  }

  __m128i rows[16 + 5][kRegisters];
};

// Half samples to the right and below; with kQuarterY 1 or 3, their mean with the half samples to the
// right in the row above or below them, which the same sums give.
template <int kWidth, int kQuarterY>
class Centre {
 public:
  explicit Centre(const RowSums<kWidth>& sums) : rows_(sums.rows) {}

  __m128i Next(const uint8_t* /*row*/) {
    __m128i bytes = Narrow<kWidth>({SixteenthDown(0), SixteenthDown(kLast)}, 6);
    if constexpr (kQuarterY != 2) {
      const auto& row = rows_[2 + kQuarterY / 2];
      bytes = _mm_avg_epu8(bytes, Narrow<kWidth>({row[0], row[kLast]}, 5));
    }
    ++rows_;
    return InColumnOrder<kWidth>(bytes);
  }

 private:
  static constexpr int kLast = RowSums<kWidth>::kRegisters - 1;

  // (a - 5b + 20c) >> 4 as (((a - b) >> 2) + c - b >> 2) + c, which is exact and fits 16 bits. The one
  // sum that can saturate does so only where the sample clips anyway.
  __m128i SixteenthDown(int part) const {
    const __m128i a = _mm_add_epi16(rows_[0][part], rows_[5][part]);
    const __m128i b = _mm_add_epi16(rows_[1][part], rows_[4][part]);
    const __m128i c = _mm_add_epi16(rows_[2][part], rows_[3][part]);
    const __m128i quarter = _mm_adds_epi16(_mm_srai_epi16(_mm_sub_epi16(a, b), 2), _mm_sub_epi16(c, b));
    return _mm_add_epi16(_mm_srai_epi16(quarter, 2), c);
  }

  const __m128i (*rows_)[kLast + 1];
};

// Figure 8-4.
template <Blend kBlend, int kWidth, int kQuarterX, int kQuarterY>
[[gnu::flatten]] void LumaMc(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                             int height) {
  // The second source of a position at three quarters lies one column or row further.
  constexpr ptrdiff_t kRight = kQuarterX / 3;
  const ptrdiff_t below = kQuarterY / 3 * srcStride;
  const auto write = [&](auto nextRow) {
    for (int rows = height; rows > 0; rows -= 2) {
      for (int i = 0; i < 2; ++i, dst += dstStride, src += srcStride) {
        const __m128i row = nextRow();
        StoreBytes<kWidth>(dst, kBlend == kAverage ? _mm_avg_epu8(row, LoadBytes<kWidth>(dst)) : row);
      }
    }
  };
  const auto one = [&](auto source) { write([&] { return source.Next(src); }); };
  const auto mean = [&](auto first, ptrdiff_t firstOffset, auto second, ptrdiff_t secondOffset) {
    write([&] { return _mm_avg_epu8(first.Next(src + firstOffset), second.Next(src + secondOffset)); });
  };
  const auto down = [&] { return Down<kWidth>(src + kRight, srcStride); };

  if constexpr (kQuarterX == 0 && kQuarterY == 0) {
    one(Whole<kWidth>());
  } else if constexpr (kQuarterY == 0) {
    kQuarterX == 2 ? one(Across<kWidth>()) : mean(Across<kWidth>(), 0, Whole<kWidth>(), kRight);
  } else if constexpr (kQuarterX == 0) {
    kQuarterY == 2 ? one(down()) : mean(down(), 0, Whole<kWidth>(), below);
  } else if constexpr (kQuarterX == 2 || kQuarterY == 2) {
    const RowSums<kWidth> sums(src, srcStride, height);
    const Centre<kWidth, kQuarterY> centre(sums);
    kQuarterX == 2 ? one(centre) : mean(centre, 0, down(), kRight);
  } else {
    mean(Across<kWidth>(), below, down(), kRight);
  }
}

template <Blend kBlend, int kWidth, int... kFractions>
void SetSlots(H264DecKernelTable& table, std::integer_sequence<int, kFractions...> fractions) {
  auto& slots = table.lumaMc[kBlend][WidthSlot(kWidth)];
  ((slots[kFractions] = LumaMc<kBlend, kWidth, kFractions % 4, kFractions / 4>), ...);
  if constexpr (kWidth > 4) SetSlots<kBlend, kWidth / 2>(table, fractions);
}

}  // namespace

void SetLumaKernelsSsse3(H264DecKernelTable& table) {
  SetSlots<kPut, 16>(table, std::make_integer_sequence<int, 16>());
  SetSlots<kAverage, 16>(table, std::make_integer_sequence<int, 16>());
}

}  // namespace ormix::h264
