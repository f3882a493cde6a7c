// The plain kernels from levels to samples: inverse quantisation (ISO/IEC 14496-2, 7.4.4) and inverse DCT.
#include <algorithm>

#include "dsp/plane.h"
#include "mpeg4dec/kernels.h"

namespace ormix::mpeg4 {
namespace {

int16_t Saturate(int32_t value) { return std::clamp(value, kMinCoefficient, kMaxCoefficient); }

// Gives each level other than 0 the new magnitude scale(its magnitude, its position). Without branches and in
// narrow types, so that compilers take eight levels at a time.
template <class Scale>
void Dequantise(Block& block, Scale scale) {
  for (int i = 0; i < 64; ++i) {
    // The sign is 0 or -1, and (level ^ sign) - sign negates for -1: -5 becomes 4, then 5. As
    // uint16_t the magnitude of -32768 still fits.
    const int16_t level = block.values[i], sign = level >> 15;
    const int32_t scaled = scale(static_cast<uint16_t>((level ^ sign) - sign), i);
    // The mask is all ones for a nonzero level and 0 otherwise. It is needed because scale may add
    // an offset, which would turn a zero level into a coefficient.
    const auto magnitude = static_cast<int16_t>(std::min(scaled, -kMinCoefficient) & -(level != 0));
    // The magnitude was capped for the negative end of the range; the positive end has its own
    // limit and is capped after the sign is back.
    block.values[i] = std::min<int16_t>((magnitude ^ sign) - sign, kMaxCoefficient);
  }
}

// The product has to fit 16 bits, or the return type cuts it off.
uint16_t Weight(int32_t quantiser, uint8_t entry) { return quantiser * entry; }

void Mpeg4DecDequantH263Inter(Block& block, int32_t quantiser) {
  Dequantise(block, [=](uint16_t level, int) { return 2 * quantiser * level + H263Offset(quantiser); });
}

void Mpeg4DecDequantH263Intra(Block& block, int32_t quantiser, int32_t dcScaler) {
  // The DC level is scaled by dcScaler alone. It is computed first and put back last, because the
  // inter routine overwrites all 64 values, this one included.
  const int16_t dc = Saturate(block.values[0] * dcScaler);
  Mpeg4DecDequantH263Inter(block, quantiser);
  block.values[0] = dc;
}

// Intra blocks get no mismatch control.
void Mpeg4DecDequantMpegIntra(Block& block, int32_t quantiser, int32_t dcScaler, const uint8_t matrix[64]) {
  const int16_t dc = Saturate(block.values[0] * dcScaler);
  // The shift works on the magnitude, so negative levels round towards zero as well. Level 3 with
  // quantiser 4 and entry 16 gives 3 * 64 >> 3 = 24.
  Dequantise(block, [=](uint16_t level, int i) { return (level * Weight(quantiser, matrix[i])) >> 3; });
  block.values[0] = dc;
}

void Mpeg4DecDequantMpegInter(Block& block, int32_t quantiser, const uint8_t matrix[64]) {
  // This is (2 * level + 1) * weight / 16: level 3 with quantiser 4 and entry 16 gives (384 + 64)
  // >> 4 = 28.
  Dequantise(block, [=](uint16_t level, int i) {
    return (2 * (level * Weight(quantiser, matrix[i])) + Weight(quantiser, matrix[i])) >> 4;
  });
  // Mismatch control. The lowest bit of the XOR is the parity of the sum of all coefficients; when
  // it is even, the last one has its lowest bit flipped. A lone 28 thus turns values[63] from 0
  // into 1. It has to see the values after saturation.
  int16_t parity = 0;
  for (const int16_t value : block.values) parity ^= value;
  block.values[63] ^= ~parity & 1;
}

// 2048 sqrt(2) cos(K pi / 16).
constexpr int32_t kW1 = 2841, kW2 = 2676, kW3 = 2408, kW5 = 1609, kW6 = 1108, kW7 = 565;

// The row pass leaves three bits of fraction, which the column pass drops from its products.
struct RowPass {
  static constexpr ptrdiff_t kStep = 1;
  static constexpr int kProductShift = 0, kOutputShift = 8;
  static int16_t Narrow(int32_t value) { return static_cast<int16_t>(value); }
};

struct ColumnPass {
  static constexpr ptrdiff_t kStep = 8;
  static constexpr int kProductShift = 3, kOutputShift = 14;
  // The limits leave room for negative differences, which the add kernels put on top of a
  // prediction.
  static int16_t Narrow(int32_t value) { return std::clamp(value, -256, 255); }
};

// 181 / 256 is close to the square root of one half, and 128 rounds to nearest. The 64-bit
// argument keeps the product from overflowing.
int32_t TimesSqrtHalf(int64_t value) { return static_cast<int32_t>((181 * value + 128) >> 8); }

// Chen and Wang's butterflies, in place on eight values.
template <class Pass>
void Transform(int16_t* values) {
  const auto x = [&](int i) -> int32_t { return values[i * Pass::kStep]; };
  const auto put = [&](int i, int32_t sum) {
    values[i * Pass::kStep] = Pass::Narrow(sum >> Pass::kOutputShift);
  };
  // Rounds in the column pass, where it adds 4 and shifts by 3. In the row pass it adds 0 and
  // shifts by 0, leaving the sum as it is.
  const auto scaled = [](int32_t sum) {
    return (sum + (1 << Pass::kProductShift) / 2) >> Pass::kProductShift;
  };

  constexpr int32_t kUnit = 2048 >> Pass::kProductShift;
  // Half of the output divisor is added once here and reaches every output through e0, so the
  // shifts in put round. A lone DC of 80 becomes 640 in the row pass and (640 * 256 + 8192) >> 14
  // = 10 in the column pass.
  const int32_t e0 = x(0) * kUnit + (1 << (Pass::kOutputShift - 1)), e1 = x(4) * kUnit;
  // With only the first value set, all other terms are zero and the eight outputs equal e0, so the
  // shortcut gives the same result as the full path.
  if ((x(1) | x(2) | x(3) | x(4) | x(5) | x(6) | x(7)) == 0) {
    for (int i = 0; i < 8; ++i) put(i, e0);
    return;
  }
  const int32_t q2 = scaled(kW6 * x(2) - kW2 * x(6)), q3 = scaled(kW2 * x(2) + kW6 * x(6));
  const int32_t even[4] = {e0 + e1 + q3, e0 - e1 + q2, e0 - e1 - q2, e0 + e1 - q3};

  const int32_t p4 = scaled(kW1 * x(1) + kW7 * x(7)), p5 = scaled(kW7 * x(1) - kW1 * x(7));
  const int32_t p6 = scaled(kW5 * x(5) + kW3 * x(3)), p7 = scaled(kW3 * x(5) - kW5 * x(3));
  const int32_t o4 = p4 - p6, o5 = p5 - p7;
  const int32_t odd[4] = {p4 + p6, TimesSqrtHalf(o4 + o5), TimesSqrtHalf(o4 - o5), p5 + p7};

  // Each pair of outputs mirrors around the middle. Writing starts only here, after every input
  // has been read, since the transform works in place.
  for (int i = 0; i < 4; ++i) {
    put(i, even[i] + odd[i]);
    put(7 - i, even[i] - odd[i]);
  }
}

void Mpeg4DecIdct8x8(Block& block) {
  // Rows must go first: the column pass expects their three fraction bits and removes them.
  for (int row = 0; row < 8; ++row) Transform<RowPass>(block.values + 8 * row);
  for (int column = 0; column < 8; ++column) Transform<ColumnPass>(block.values + column);
}

template <bool kAdd>
void Mpeg4DecStoreBlock8x8(Block& block, uint8_t* dst, ptrdiff_t stride) {
  for (int y = 0; y < 8; ++y, dst += stride) {
    for (int x = 0; x < 8; ++x) dst[x] = ClampToByte(block.values[8 * y + x] + (kAdd ? dst[x] : 0));
  }
  // The block is handed back all zero, by the put variant too. Mpeg4DecIdct8x8 alone leaves its
  // samples in it.
  block = {};
}

void Mpeg4DecIdctAdd8x8(Block& block, uint8_t* dst, ptrdiff_t stride) {
  Mpeg4DecIdct8x8(block);
  Mpeg4DecStoreBlock8x8<true>(block, dst, stride);
}

}  // namespace

void SelectBlockKernels(Mpeg4DecKernelTable& table) {
  table.dequantH263Intra = Mpeg4DecDequantH263Intra;
  table.dequantH263Inter = Mpeg4DecDequantH263Inter;
  table.dequantMpegIntra = Mpeg4DecDequantMpegIntra;
  table.dequantMpegInter = Mpeg4DecDequantMpegInter;
  table.idct = Mpeg4DecIdct8x8;
  table.putBlock = Mpeg4DecStoreBlock8x8<false>;
  table.addBlock = Mpeg4DecStoreBlock8x8<true>;
  table.idctAdd = Mpeg4DecIdctAdd8x8;
  table.idctAddInterMb = Mpeg4DecIdctAddInterMb<Mpeg4DecIdctAdd8x8>;
}

}  // namespace ormix::mpeg4
