// Chroma interpolation, weighting and border padding with SSSE3.
#include <cstdlib>

#include "h264dec/recon/kernels.h"
#include "h264dec/recon/lanes_ssse3.h"

namespace ormix::h264 {
namespace {

// Writes the rows that nextRow() yields, Cb in the low half and Cr in the high half.
template <Blend kBlend, int kWidth, class NextRow>
void WriteChroma(const BlockSamples& dst, int height, NextRow nextRow) {
  uint8_t* const cb = dst.cb;
  uint8_t* const cr = dst.cr;
  const ptrdiff_t stride = dst.chromaStride;
  // Rows go in pairs, so `height` must be even. nextRow() is called once for each row, from the
  // top down, and may therefore carry state from row to row.
  for (ptrdiff_t at = 0; height > 0; height -= 2) {
    for (int i = 0; i < 2; ++i, at += stride) {
      __m128i row = nextRow();
      if constexpr (kBlend == kAverage) row = _mm_avg_epu8(row, LoadRowPair<kWidth>(cb + at, cr + at));
      StoreRowPair<kWidth>(cb + at, cr + at, row);
    }
  }
}

template <Blend kBlend, int kWidth>
[[gnu::flatten]] void ChromaMc(const BlockSamples& dst, const uint8_t* srcCb, const uint8_t* srcCr,
                               ptrdiff_t srcStride, int height, int fraction) {
  // One row early, because the copying lambda advances before it loads.
  ptrdiff_t at = -srcStride;
  // A whole-sample position is a plain copy and needs neither the column to the right nor the row
  // below.
  if (fraction == 0) {
    return WriteChroma<kBlend, kWidth>(dst, height, [&] {
      at += srcStride;
      return LoadRowPair<kWidth>(srcCb + at, srcCr + at);
    });
  }

  // 8 - dx in the low byte and dx in the high one. Both are scaled at once: neither product leaves its byte.
  const int across = 8 + 255 * (fraction & 7);
  const int dy = fraction >> 3;
  // With dx = 3, `across` is 773, or 0x0305: 5 in the low byte and 3 in the high one. Scaled by at
  // most 8, a factor reaches 64, which is still a positive signed byte for maddubs.
  const __m128i upper = _mm_set1_epi16(static_cast<int16_t>(across * (8 - dy)));
  const __m128i lower = _mm_set1_epi16(static_cast<int16_t>(across * dy));
  const auto blend = [&](__m128i& above, __m128i below) {
    const __m128i sum = _mm_add_epi16(_mm_maddubs_epi16(above, upper), _mm_maddubs_epi16(below, lower));
    // The lower row becomes the upper one of the next call, so each source row is loaded and
    // shuffled once.
    above = below;
    return RoundShift(sum, 6);
  };

  // Row 0 is loaded before the loop; each call then advances to the row below.
  at = 0;
  if constexpr (kWidth == 8) {
    // Pairs each of eight samples with its right neighbour, nine samples in all. One plane fills a
    // register, so Cb and Cr are kept apart until the pack.
    const __m128i order = _mm_setr_epi8(0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8);
    const auto pairs = [&](const uint8_t* plane) { return _mm_shuffle_epi8(Load16(plane + at), order); };
    __m128i cb = pairs(srcCb);
    __m128i cr = pairs(srcCr);
    WriteChroma<kBlend, kWidth>(dst, height, [&] {
      at += srcStride;
      return _mm_packus_epi16(blend(cb, pairs(srcCb)), blend(cr, pairs(srcCr)));
    });
  } else {
    const __m128i order = _mm_setr_epi8(0, 1, 1, 2, 2, 3, 3, 4, 8, 9, 9, 10, 10, 11, 11, 12);
    // The weights sum to 64, so each rounded sum fits its low byte and a shuffle can replace the
    // pack. It puts Cb at byte 0 and Cr at byte 8, where the row pair is stored from; the other
    // indices are filler.
    const __m128i halves = _mm_setr_epi8(0, 2, 4, 6, 0, 0, 0, 0, 8, 10, 12, 14, 0, 0, 0, 0);
    const auto pairs = [&] { return _mm_shuffle_epi8(LoadHalves(srcCb + at, srcCr + at), order); };
    __m128i both = pairs();
    WriteChroma<kBlend, kWidth>(dst, height, [&] {
      at += srcStride;
      return _mm_shuffle_epi8(blend(both, pairs()), halves);
    });
  }
}

// Replaces a block by combine(block, second), a register at a time: one row of 16 or two shorter ones.
template <int kWidth, class Combine>
void CombineRows(uint8_t* dst, ptrdiff_t stride, const uint8_t* second, ptrdiff_t secondStride, int height,
                 Combine combine) {
  // Two rows go in each pass, so `height` must be even. `second` may be `dst` itself, since a row
  // is loaded before it is overwritten.
  for (; height > 0; height -= 2, dst += 2 * stride, second += 2 * secondStride) {
    if constexpr (kWidth == 16) {
      Store16(dst, combine(Load16(dst), Load16(second)));
      Store16(dst + stride, combine(Load16(dst + stride), Load16(second + secondStride)));
    } else {
      StoreRowPair<kWidth>(dst, dst + stride,
                           combine(LoadRowPair<kWidth>(dst, dst + stride),
                                   LoadRowPair<kWidth>(second, second + secondStride)));
    }
  }
}

// A product with its rounding term stays within 255 * 128 + 64.
template <int kWidth>
void WeightedUniPred(uint8_t* dst, ptrdiff_t stride, int height, SampleWeights weights) {
  const __m128i weight = _mm_set1_epi16(weights.w0);
  const __m128i half = _mm_set1_epi16(static_cast<int16_t>((1 << weights.shift) >> 1));
  const __m128i shift = _mm_cvtsi32_si128(weights.shift);
  const __m128i offset = _mm_set1_epi16(weights.offset);
  // The arithmetic shift rounds negative products down, as the plain member does. Saturation in
  // the last addition is harmless, because the pack clamps to 0 to 255 anyway.
  const auto scale = [&](__m128i samples) {
    return _mm_adds_epi16(_mm_sra_epi16(_mm_add_epi16(_mm_mullo_epi16(samples, weight), half), shift),
                          offset);
  };
  CombineRows<kWidth>(dst, stride, dst, stride, height, [&](__m128i row, __m128i /*second*/) {
    return _mm_packus_epi16(scale(WidenLow(row)), scale(WidenHigh(row)));
  });
}

template <int kWidth>
void WeightedBiPred(uint8_t* dst, ptrdiff_t stride, const uint8_t* second, ptrdiff_t secondStride, int height,
                    SampleWeights weights) {
  // The factors must be signed bytes, and their weighted sum must fit 16 bits.
  if (weights.w0 == 128 || weights.w1 == 128 || std::abs(weights.w0 + weights.w1) > 128) [[unlikely]] {
    // Weights 100 and 40, for example, could reach 255 * 140 = 35700, which maddubs would saturate
    // at 32767.
    return H264DecWeightedBiPred(dst, stride, second, secondStride, kWidth, height, weights);
  }
  const __m128i factors = PairFactors(weights.w0, weights.w1);
  const __m128i offset = _mm_set1_epi16(weights.offset);
  const auto scale = [&](__m128i pairs) {
    return _mm_add_epi16(RoundShift(_mm_maddubs_epi16(pairs, factors), weights.shift), offset);
  };
  CombineRows<kWidth>(dst, stride, second, secondStride, height, [&](__m128i low, __m128i high) {
    // Puts a sample of `dst` before its partner from `second`, in the order of w0 and w1 in
    // `factors`. The pack then restores the sample order.
    Interleave<8>(low, high);
    return _mm_packus_epi16(scale(low), scale(high));
  });
}

template <int kBorder>
void PadRows(uint8_t* row, ptrdiff_t stride, int width, int rows) {
  for (; rows > 0; --rows, row += stride) {
    const __m128i first = SpreadByte(Load4(row), 0);
    // Loads the last four samples of the row and takes the fourth, so nothing beyond the row is
    // read. The width must be at least 4.
    const __m128i last = SpreadByte(Load4(row + width - 4), 3);
    // kBorder must be a multiple of 16: with 24, the second store on the left would overwrite
    // eight samples of the picture.
    for (int x = 0; x < kBorder; x += 16) {
      Store16(row - kBorder + x, first);
      Store16(row + width + x, last);
    }
  }
}

// Fills the same slots as the plain members, so the setter that runs last decides. The lumaMc
// entries are left as they are.
template <int kWidth>
void SetWidth(H264DecKernelTable& table) {
  table.weightedUniPred[WidthSlot(kWidth)] = WeightedUniPred<kWidth>;
  table.weightedBiPred[WidthSlot(kWidth)] = WeightedBiPred<kWidth>;
  if constexpr (kWidth > 2) {
    table.chromaMc[kPut][WidthSlot(kWidth)] = ChromaMc<kPut, kWidth / 2>;
    table.chromaMc[kAverage][WidthSlot(kWidth)] = ChromaMc<kAverage, kWidth / 2>;
    SetWidth<kWidth / 2>(table);
  }
}

}  // namespace

void SetInterKernelsSsse3(H264DecKernelTable& table) {
  SetWidth<16>(table);
  table.padRows[0] = PadRows<kLumaBorder>;
  table.padRows[1] = PadRows<kLumaBorder / 2>;
}

}  // namespace ormix::h264
