// The plain inverse DCT, in 16-bit fixed point.
#include "jpegdec/block_kernels.h"

#include <algorithm>

#include "dsp/plane.h"

namespace ormix::jpeg {
namespace {

// cos(K pi / 16) / sqrt(2), in 32768ths.
constexpr int64_t kC1 = 22725, kC2 = 21407, kC3 = 19266, kC4 = 16384, kC5 = 12873, kC6 = 8867, kC7 = 4520;
// In 32768ths too, but without the further division by sqrt(2).
constexpr int64_t kSqrtHalf = 23170;

int16_t Wrap(int64_t value) { return static_cast<int16_t>(value); }

// Halves go up: 1.5 becomes 2, and -1.5 becomes -1.
int16_t Round(int64_t products) { return Wrap((products + 16384) >> 15); }

// In place on eight values that lie step apart.
void Transform(int16_t* values, ptrdiff_t step) {
  const auto x = [&](int i) { return values[i * step]; };
  const int d0 = Round((x(0) + x(4)) * kC4), d1 = Round((x(0) - x(4)) * kC4);
  const int d2 = Round(x(2) * kC6 - x(6) * kC2), d3 = Round(x(2) * kC2 + x(6) * kC6);
  const int even[4] = {d0 + d3, d1 + d2, d1 - d2, d0 - d3};

  const int p = Round(x(1) * kC1 + x(7) * kC7), q = Round(x(1) * kC7 - x(7) * kC1);
  const int s = Round(x(3) * kC3 + x(5) * kC5), t = Round(x(5) * kC3 - x(3) * kC5);
  const int u = Wrap(p - s), v = Wrap(q - t);
  const int odd[4] = {p + s, Round((u + v) * kSqrtHalf), Round((u - v) * kSqrtHalf), q + t};

  // All eight inputs have been read by now, so writing in place is safe. The odd half changes sign
  // in the mirrored output.
  for (int i = 0; i < 4; ++i) {
    values[i * step] = Wrap(even[i] + odd[i]);
    values[(7 - i) * step] = Wrap(even[i] - odd[i]);
  }
}

// Each pass gains sqrt(2) over the orthonormal transform, so with the 16 put in first, results are
// 32 times the samples.
void JpegDecIdct8x8(int16_t block[64]) {
  // Coefficients outside -2048..2047 wrap here.
  for (int i = 0; i < 64; ++i) block[i] = Wrap(block[i] * 16);
  for (int row = 0; row < 8; ++row) Transform(block + 8 * row, 1);
  for (int column = 0; column < 8; ++column) Transform(block + column, 8);
  // Doubling makes the scale 64, and 31 rounds halves down. A lone DC of 8 goes 128, 64, 32, then
  // 95 >> 6 = 1.
  for (int i = 0; i < 64; ++i) block[i] = Wrap(std::clamp<int>(Wrap(2 * block[i] + 31), -16384, 16383) >> 6);
}

void ReconstructBlock(int16_t coef[64], const uint16_t quant[64], uint8_t* out, ptrdiff_t pitch) {
  for (int i = 0; i < 64; ++i) coef[i] = Wrap(int64_t{coef[i]} * quant[i]);
  JpegDecIdct8x8(coef);
  for (int i = 0; i < 64; ++i) out[i / 8 * pitch + i % 8] = ClampToByte(coef[i] + 128);
  // The transform has filled the whole block, so clearing only the original coefficients would not
  // do.
  std::fill_n(coef, 64, 0);
}

}  // namespace

// The plain routine serves both slots, as it handles blocks with or without AC coefficients.
BlockKernels JpegDecSelectKernels(CpuFeatureFlags features) {
  return (features & kCpuSse2) ? JpegDecKernelsSse2() : BlockKernels{ReconstructBlock, ReconstructBlock};
}

}  // namespace ormix::jpeg
