// The plain members of inter prediction: interpolation, weighting and border padding.
#include <cstring>
#include <utility>

#include "dsp/plane.h"
#include "h264dec/recon/kernels.h"

namespace ormix::h264 {
namespace {

constexpr int kMaxBlock = 16;

constexpr int Mean(int a, int b) { return (a + b + 1) >> 1; }

// The taps 1, -5, 20, 20, -5, 1 sum to 32, and the result is left unscaled for the caller to
// round. It reads from two steps before `at` to three after.
template <class Sample>
int SixTaps(const Sample* at, ptrdiff_t step) {
  return at[-2 * step] + at[3 * step] - 5 * (at[-step] + at[2 * step]) + 20 * (at[0] + at[step]);
}

// The cast merely truncates, so for kPut `value` must already lie in 0 to 255.
void BlendSample(Blend blend, uint8_t& dst, int value) {
  dst = static_cast<uint8_t>(blend == kAverage ? Mean(dst, value) : value);
}

// The block whose first sample lies `halfX` and `halfY` half samples (0 to 2) from `src`.
void HalfSampleBlock(uint8_t (&out)[kMaxBlock][kMaxBlock], const uint8_t* src, ptrdiff_t stride, int width,
                     int height, int halfX, int halfY) {
  // An offset of 2 is a whole sample and moves `src`; after this, only a 1 still asks for taps.
  src += (halfY >> 1) * stride + (halfX >> 1);
  const auto fill = [&](auto sampleAt) {
    for (int y = 0; y < height; ++y) {
      // Beside a sharp edge the taps can overshoot 255 or fall below 0.
      for (int x = 0; x < width; ++x) out[y][x] = ClampToByte(sampleAt(x, y));
    }
  };
  if (halfX == 1 && halfY == 1) {
    // The vertical taps need two rows above the block and three below, so row y of the block is
    // row y + 2 here. The sums stay unrounded, from -2550 to 10710, which fits 16 bits.
    int16_t across[kMaxBlock + 5][kMaxBlock];
    for (int y = 0; y < height + 5; ++y) {
      for (int x = 0; x < width; ++x) {
        across[y][x] = static_cast<int16_t>(SixTaps(src + (y - 2) * stride + x, 1));
      }
    }
    // Two passes scale by 32 * 32 = 1024, taken out in one rounding so that the first pass loses
    // no precision.
    fill([&](int x, int y) { return (SixTaps(&across[y + 2][x], kMaxBlock) + 512) >> 10; });
  } else if (halfX == 1 || halfY == 1) {
    const ptrdiff_t step = halfX == 1 ? 1 : stride;
    fill([&](int x, int y) { return (SixTaps(src + y * stride + x, step) + 16) >> 5; });
  } else {
    fill([&](int x, int y) { return src[y * stride + x]; });
  }
}

// Figure 8-4: a quarter sample is the mean of the two nearest points of the half-sample grid. Of
// the four around a diagonal one, those are the two that are half samples in one direction only.
void InterpolateLuma(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int width,
                     int height, int fraction, Blend blend) {
  const int quarterX = fraction & 3;
  const int quarterY = fraction >> 2;
  // The quarter position rounded down and up to half samples: 3 gives 1 and 2, while 2 gives 1
  // twice.
  const int x0 = quarterX >> 1;
  const int x1 = (quarterX + 1) >> 1;
  int y0 = quarterY >> 1;
  int y1 = (quarterY + 1) >> 1;
  // Quarters (1, 1) would pair the points (0, 0) and (1, 1); the swap makes them (0, 1) and (1,
  // 0). Quarters (1, 3) already give (0, 1) and (1, 2). Off the diagonals the swap at most
  // exchanges the two points, which does not change their mean.
  if (x0 == y0) std::swap(y0, y1);

  uint8_t first[kMaxBlock][kMaxBlock];
  uint8_t other[kMaxBlock][kMaxBlock];
  // With both quarters even the two points coincide. `other` then stays unfilled, and the mean of
  // a sample with itself is that sample.
  const bool onGrid = x0 == x1 && y0 == y1;
  HalfSampleBlock(first, src, srcStride, width, height, x0, y0);
  if (!onGrid) HalfSampleBlock(other, src, srcStride, width, height, x1, y1);
  const auto& second = onGrid ? first : other;
  for (int y = 0; y < height; ++y, dst += dstStride) {
    for (int x = 0; x < width; ++x) BlendSample(blend, dst[x], Mean(first[y][x], second[y][x]));
  }
}

template <Blend kBlend, int kWidth, int kFraction>
void LumaMc(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int height) {
  InterpolateLuma(dst, dstStride, src, srcStride, kWidth, height, kFraction, kBlend);
}

void InterpolateChroma(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int width,
                       int height, int fraction, Blend blend) {
  const int dx = fraction & 7;
  const int dy = fraction >> 3;
  for (int y = 0; y < height; ++y, dst += dstStride, src += srcStride) {
    for (int x = 0; x < width; ++x) {
      // The four weights sum to 64, so the result needs no clamp. The column to the right and the
      // row below are read even where their weight is 0, so they must be readable.
      const int upper = (8 - dx) * src[x] + dx * src[x + 1];
      const int lower = (8 - dx) * src[srcStride + x] + dx * src[srcStride + x + 1];
      BlendSample(blend, dst[x], ((8 - dy) * upper + dy * lower + 32) >> 6);
    }
  }
}

template <Blend kBlend, int kWidth>
void ChromaMc(const BlockSamples& dst, const uint8_t* srcCb, const uint8_t* srcCr, ptrdiff_t srcStride,
              int height, int fraction) {
  InterpolateChroma(dst.cb, dst.chromaStride, srcCb, srcStride, kWidth, height, fraction, kBlend);
  InterpolateChroma(dst.cr, dst.chromaStride, srcCr, srcStride, kWidth, height, fraction, kBlend);
}

template <int kWidth>
void WeightedBiPred(uint8_t* dst, ptrdiff_t stride, const uint8_t* second, ptrdiff_t secondStride, int height,
                    SampleWeights weights) {
  H264DecWeightedBiPred(dst, stride, second, secondStride, kWidth, height, weights);
}

template <int kWidth>
void WeightedUniPred(uint8_t* dst, ptrdiff_t stride, int height, SampleWeights weights) {
  // With a zero second factor `dst` can stand in for the second block.
  weights.w1 = 0;
  H264DecWeightedBiPred(dst, stride, dst, stride, kWidth, height, weights);
}

template <int kBorder>
void PadRows(uint8_t* row, ptrdiff_t stride, int width, int rows) {
  for (; rows > 0; --rows, row += stride) {
    // `row` is the first sample inside the picture, so kBorder writable bytes must lie on either
    // side of the row.
    std::memset(row - kBorder, row[0], kBorder);
    std::memset(row + width, row[width - 1], kBorder);
  }
}

template <Blend kBlend, int kWidth, int... kFractions>
void SetInterpolation(H264DecKernelTable& table, std::integer_sequence<int, kFractions...>) {
  ((table.lumaMc[kBlend][WidthSlot(kWidth)][kFractions] = LumaMc<kBlend, kWidth, kFractions>), ...);
  table.chromaMc[kBlend][WidthSlot(kWidth)] = ChromaMc<kBlend, kWidth / 2>;
}

template <int kWidth>
void SetWidth(H264DecKernelTable& table) {
  table.weightedUniPred[WidthSlot(kWidth)] = WeightedUniPred<kWidth>;
  table.weightedBiPred[WidthSlot(kWidth)] = WeightedBiPred<kWidth>;
  // Width 2 gets weighting alone, for the chroma of blocks 4 wide, and ends the recursion.
  if constexpr (kWidth > 2) {
    SetInterpolation<kPut, kWidth>(table, std::make_integer_sequence<int, 16>());
    SetInterpolation<kAverage, kWidth>(table, std::make_integer_sequence<int, 16>());
    SetWidth<kWidth / 2>(table);
  }
}

}  // namespace

// Works in place on `dst`. It has external linkage because the SSSE3 member falls back to it. With
// both weights 32, shift 6 and offset 0, samples 100 and 103 give (6496 + 32) >> 6 = 102.
void H264DecWeightedBiPred(uint8_t* dst, ptrdiff_t stride, const uint8_t* second, ptrdiff_t secondStride,
                           int width, int height, SampleWeights weights) {
  // Shifting up and back down gives 0 for a shift of 0, where 1 << (shift - 1) would be undefined.
  const int half = (1 << weights.shift) >> 1;
  for (; height > 0; --height, dst += stride, second += secondStride) {
    for (int x = 0; x < width; ++x) {
      const int sum = dst[x] * weights.w0 + second[x] * weights.w1 + half;
      dst[x] = ClampToByte((sum >> weights.shift) + weights.offset);
    }
  }
}

void SetInterKernels(H264DecKernelTable& table) {
  SetWidth<16>(table);
  table.padRows[0] = PadRows<kLumaBorder>;
  table.padRows[1] = PadRows<kLumaBorder / 2>;
}

}  // namespace ormix::h264
