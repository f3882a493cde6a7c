// Intra prediction with SSSE3. The directional modes are byte shuffles of the line of neighbours, made from
// intra_taps.h at compile time, so that the mode costs no branch.
#include <algorithm>
#include <array>

#include "h264dec/recon/intra_taps.h"
#include "h264dec/recon/kernels.h"
#include "h264dec/recon/lanes_ssse3.h"

namespace ormix::h264 {
namespace {

constexpr int8_t kZeroLane = -1;

struct alignas(16) Shuffle {
  int8_t lanes[16];

  __m128i operator()(__m128i bytes) const { return _mm_shuffle_epi8(bytes, LoadAligned(lanes)); }
};

// The samples left of kRows rows, top first, in 16-bit lanes.
template <int kRows, int kRow = 0>
__m128i LeftLanes(const uint8_t* dst, ptrdiff_t stride, __m128i pairs = _mm_setzero_si128()) {
  if constexpr (kRow == kRows) {
    return _mm_srli_epi16(pairs, 8);
  } else {
    return LeftLanes<kRows, kRow + 1>(dst + stride, stride,
                                      _mm_insert_epi16(pairs, LoadWord<int16_t>(dst - 2), kRow));
  }
}

// The same as bytes, the rest of the register being zero.
template <int kRows>
__m128i LeftColumn(const uint8_t* dst, ptrdiff_t stride) {
  if constexpr (kRows == 16) {
    return _mm_packus_epi16(LeftLanes<8>(dst, stride), LeftLanes<8>(dst + 8 * stride, stride));
  } else {
    return _mm_packus_epi16(LeftLanes<kRows>(dst, stride), _mm_setzero_si128());
  }
}

// `side` one byte further up, with the corner before it.
__m128i AfterCorner(__m128i side, int corner) {
  return _mm_or_si128(_mm_slli_si128(side, 1), _mm_cvtsi32_si128(corner));
}

template <int kSize>
void FillBlock(uint8_t* dst, ptrdiff_t stride, __m128i row) {
  for (int y = 0; y < kSize; ++y) StoreBytes<kSize>(dst + y * stride, row);
}

// A side is summed over 8 bytes (16 for the largest block); those that are not samples are zero. One side
// alone counts twice.
template <int kSize>
void PredictDc(uint8_t* dst, ptrdiff_t stride, __m128i left, __m128i top, bool useLeft, bool useTop) {
  if (!useLeft && !useTop) return FillBlock<kSize>(dst, stride, _mm_set1_epi8(-128));
  __m128i sum = _mm_add_epi16(_mm_sad_epu8(useLeft ? left : top, _mm_setzero_si128()),
                              _mm_sad_epu8(useTop ? top : left, _mm_setzero_si128()));
  if constexpr (kSize == 16) sum = _mm_add_epi16(sum, _mm_unpackhi_epi64(sum, sum));
  FillBlock<kSize>(dst, stride, SpreadByte(RoundShift(sum, __builtin_ctz(2 * kSize)), 0));
}

template <int kSize>
void PredictDcNxN(uint8_t* dst, ptrdiff_t stride, __m128i left, __m128i top, unsigned mode) {
  PredictDc<kSize>(dst, stride, left, top, mode <= kIntraDcLeft, mode == kIntraDc || mode == kIntraDcTop);
}

// For each 4x4 mode its taps a, b and c, from a register with the top row in lanes 0 to 7, the left column
// in 8 to 11 and the corner in 12.
constexpr auto kTaps4x4 = [] {
  std::array<std::array<Shuffle, 3>, kIntraNxNModeCount> table = {};
  for (unsigned mode = 0; mode < kIntraNxNModeCount; ++mode) {
    const auto lane = [&](int at) {
      at = std::clamp(at, -4, LastPosition4x4(mode));
      return static_cast<int8_t>(at > 0 ? at - 1 : at < 0 ? 7 - at : 12);
    };
    for (int i = 0; i < 16; ++i) {
      const IntraTaps taps = DirectionalTaps(mode, i % 4, i / 4);
      table[mode][0].lanes[i] = lane(taps.a);
      table[mode][1].lanes[i] = lane(taps.b);
      table[mode][2].lanes[i] = lane(taps.c);
    }
  }
  return table;
}();

void IntraPred4x4(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode) {
  const __m128i left = LeftLanes<4>(dst, stride);
  if (IsDcMode(mode)) return PredictDcNxN<4>(dst, stride, left, Load4(top), mode);

  // Two narrow loads, because the blocks above were stored apart a moment ago.
  const __m128i above = _mm_unpacklo_epi32(Load4(top), Load4(top + 4));
  const __m128i beside = _mm_insert_epi16(left, top[-1], 4);
  const __m128i line = _mm_unpacklo_epi64(above, _mm_packus_epi16(beside, beside));
  const auto& [a, b, c] = kTaps4x4[mode];
  StoreFourRows(dst, stride, Smooth(a(line), b(line), c(line)));
}

// An 8x8 mode draws on 16 neighbouring positions of its line: 1 to 16, or else -8 to 7.
constexpr bool UsesOnlyTop(unsigned mode) {
  constexpr unsigned kModes = 1 << kIntraVertical | 1 << kIntraDiagonalDownLeft | 1 << kIntraVerticalLeft |
                              1 << kIntraDiagonalDownLeftShort | 1 << kIntraVerticalLeftShort;
  return (kModes >> mode & 1) != 0;
}

// Two rows of an 8x8 block: each sample is a copy, a mean or a smoothed value at one of those positions.
struct RowPairTaps {
  Shuffle copies, means, smoothed;
};

constexpr auto kTaps8x8 = [] {
  std::array<std::array<RowPairTaps, 4>, kIntraNxNModeCount> table = {};
  for (unsigned mode = 0; mode < kIntraNxNModeCount; ++mode) {
    for (int i = 0; i < 64; ++i) {
      IntraTaps taps = DirectionalTaps(mode, i % 8, i / 8);
      if (taps.b < -8) taps = CopyOf(-8);
      const auto lane = static_cast<int8_t>(UsesOnlyTop(mode) ? taps.b - 1 : taps.b + 8);
      RowPairTaps& pair = table[mode][i / 16];
      pair.copies.lanes[i % 16] = taps.a == taps.b ? lane : kZeroLane;
      pair.means.lanes[i % 16] = taps.a > taps.b ? lane : kZeroLane;
      pair.smoothed.lanes[i % 16] = taps.a < taps.b ? lane : kZeroLane;
    }
  }
  return table;
}();

// Each lane's lower or higher neighbour; the ends repeat.
constexpr Shuffle kPrevious = {{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
constexpr Shuffle kFollowing = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15}};

void PredictDirectional8x8(uint8_t* dst, ptrdiff_t stride, __m128i line, __m128i following, unsigned mode) {
  const __m128i means = _mm_avg_epu8(line, following);
  const __m128i smoothed = Smooth(kPrevious(line), line, following);
  for (const RowPairTaps& taps : kTaps8x8[mode]) {
    StoreHalves(dst, dst + stride,
                _mm_or_si128(_mm_or_si128(taps.copies(line), taps.means(means)), taps.smoothed(smoothed)));
    dst += 2 * stride;
  }
}

void IntraPred8x8(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode, unsigned avail) {
  // The filtering of 8.3.2.2.1. A missing corner counts as the sample beside it.
  const bool hasCorner = (avail & kAvailTopLeft) != 0;
  const __m128i rawLeftHalf = Load8(top);
  const __m128i rawTop = _mm_unpacklo_epi64(
      rawLeftHalf, (avail & kAvailTopRight) != 0 ? Load8(top + 8) : SpreadByte(rawLeftHalf, 7));
  const __m128i above = Smooth(AfterCorner(rawTop, top[hasCorner ? -1 : 0]), rawTop, kFollowing(rawTop));
  if (UsesOnlyTop(mode)) return PredictDirectional8x8(dst, stride, above, kFollowing(above), mode);

  // Positions -8 to -1, then the corner and the first sample above.
  constexpr Shuffle kUpward = {{14, 12, 10, 8, 6, 4, 2, 0, -1, -1, -1, -1, -1, -1, -1, -1}};
  const int corner = hasCorner ? top[-1] : dst[-1];
  const __m128i raw = _mm_insert_epi16(kUpward(LeftLanes<8>(dst, stride)), corner | top[0] << 8, 4);
  const __m128i beside = Smooth(kPrevious(raw), raw, kFollowing(raw));
  if (IsDcMode(mode)) return PredictDcNxN<8>(dst, stride, beside, above, mode);

  const __m128i line = _mm_alignr_epi8(above, _mm_slli_si128(beside, 7), 7);
  const __m128i following = _mm_alignr_epi8(above, _mm_slli_si128(beside, 7), 8);
  PredictDirectional8x8(dst, stride, line, following, mode);
}

// H or V of 8.3.3.4 and 8.3.4.4, scaled to the slope b or c.
template <int kSize>
int Slope(__m128i side, int corner) {
  const __m128i before = _mm_setr_epi8(-8, -7, -6, -5, -4, -3, -2, -1, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i after = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
  constexpr int kUnused = 8 - kSize / 2;
  __m128i sums = _mm_add_epi16(_mm_maddubs_epi16(AfterCorner(side, corner), _mm_srli_si128(before, kUnused)),
                               _mm_maddubs_epi16(side, _mm_srli_si128(after, kUnused)));
  if constexpr (kSize == 16) sums = _mm_add_epi16(sums, _mm_unpackhi_epi64(sums, sums));
  sums = _mm_madd_epi16(sums, _mm_set1_epi16(kSize == 16 ? 5 : 34));
  return (_mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_shuffle_epi32(sums, 1))) + 32) >> 6;
}

// No unshifted sample exceeds 20,000 in magnitude.
template <int kSize>
void PredictPlane(uint8_t* dst, ptrdiff_t stride, const uint8_t* top) {
  const int b = Slope<kSize>(LoadBytes<kSize>(top), top[-1]);
  const int c = Slope<kSize>(LeftColumn<kSize>(dst, stride), top[-1]);
  const int a = 16 * (dst[(kSize - 1) * stride - 1] + top[kSize - 1]);
  const auto spread = [](int value) { return _mm_set1_epi16(static_cast<int16_t>(value)); };
  __m128i low = _mm_add_epi16(spread(a + 16 - (kSize / 2 - 1) * (b + c)),
                              _mm_mullo_epi16(spread(b), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7)));
  for (int y = 0; y < kSize; ++y, dst += stride, low = _mm_add_epi16(low, spread(c))) {
    const __m128i high = kSize == 16 ? _mm_add_epi16(low, spread(8 * b)) : low;
    StoreBytes<kSize>(dst, _mm_packus_epi16(_mm_srai_epi16(low, 5), _mm_srai_epi16(high, 5)));
  }
}

template <int kSize>
void PredictHorizontal(uint8_t* dst, ptrdiff_t stride) {
  for (int y = 0; y < kSize; ++y, dst += stride) StoreBytes<kSize>(dst, SpreadByte(Load4(dst - 4), 3));
}

void IntraPred16x16(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode) {
  if (mode == kIntra16x16Vertical) return FillBlock<16>(dst, stride, Load16(top));
  if (mode == kIntra16x16Horizontal) return PredictHorizontal<16>(dst, stride);
  if (mode == kIntra16x16Plane) return PredictPlane<16>(dst, stride, top);
  PredictDc<16>(dst, stride, LeftColumn<16>(dst, stride), Load16(top), mode <= kIntra16x16DcLeft,
                mode == kIntra16x16Dc || mode == kIntra16x16DcTop);
}

// Each 4x4 block is the mean of two of the four half sides, or of one taken twice.
void PredictChromaDc(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode) {
  enum : int8_t { kTop0 = 0, kTop1 = 4, kLeft0 = 8, kLeft1 = 12 };
  constexpr auto kPairs = [](std::array<int8_t, 8> halves) {
    Shuffle shuffle = {};
    for (size_t i = 0; i < 16; ++i) shuffle.lanes[i] = static_cast<int8_t>(halves[i / 2] + i % 2);
    return shuffle;
  };
  static constexpr Shuffle kBoth = kPairs({kTop0, kLeft0, kTop1, kTop1, kLeft1, kLeft1, kTop1, kLeft1});
  static constexpr Shuffle kLeft = kPairs({kLeft0, kLeft0, kLeft0, kLeft0, kLeft1, kLeft1, kLeft1, kLeft1});
  static constexpr Shuffle kTop = kPairs({kTop0, kTop0, kTop1, kTop1, kTop0, kTop0, kTop1, kTop1});
  const Shuffle& pairs = mode == kIntraChromaDc ? kBoth : mode == kIntraChromaDcLeft ? kLeft : kTop;

  const __m128i ones = _mm_set1_epi16(1);
  const __m128i sides = _mm_unpacklo_epi64(Load8(top), LeftColumn<8>(dst, stride));
  const __m128i sums = _mm_madd_epi16(_mm_maddubs_epi16(sides, _mm_set1_epi8(1)), ones);
  const __m128i means = RoundShift(_mm_madd_epi16(pairs(sums), ones), 3);
  const __m128i rows = Shuffle{{0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12}}(means);
  for (int y = 0; y < 4; ++y, dst += stride) StoreHalves(dst, dst + 4 * stride, rows);
}

void IntraPredChroma(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode) {
  if (mode == kIntraChromaVertical) return FillBlock<8>(dst, stride, Load8(top));
  if (mode == kIntraChromaHorizontal) return PredictHorizontal<8>(dst, stride);
  if (mode == kIntraChromaPlane) return PredictPlane<8>(dst, stride, top);
  if (mode == kIntraChromaDc128) return FillBlock<8>(dst, stride, _mm_set1_epi8(-128));
  PredictChromaDc(dst, stride, top, mode);
}

}  // namespace

void SetIntraKernelsSsse3(H264DecKernelTable& table) {
  table.intraPred4x4 = IntraPred4x4;
  table.intraPred8x8 = IntraPred8x8;
  table.intraPred16x16 = IntraPred16x16;
  table.intraPredChroma = IntraPredChroma;
}

}  // namespace ormix::h264
