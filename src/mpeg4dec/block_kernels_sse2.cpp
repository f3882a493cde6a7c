// From levels to samples with a row of a block in each register.
#include <algorithm>

#include "dsp/idct_sse2.h"
#include "mpeg4dec/kernels.h"
#include "mpeg4dec/rows_sse2.h"

namespace ormix::mpeg4 {
namespace {

using Rows = __m128i[8];

void LoadRows(const Block& block, Rows& rows) {
  for (int y = 0; y < 8; ++y) rows[y] = Load16(block.values + 8 * y);
}

// Empties the block as it loads it. The run-level reader writes only the positions that have a
// code, so coefficients left here would turn up in the next block read into the same memory.
void TakeRows(Block& block, Rows& rows) {
  LoadRows(block, rows);
  // Left as a loop, GCC makes this a string instruction that is slow to start.
#pragma GCC unroll 8
  for (int y = 0; y < 8; ++y) Store16(block.values + 8 * y, _mm_setzero_si128());
}

__m128i Clamp(__m128i values, int16_t lowest, int16_t highest) {
  return _mm_min_epi16(_mm_max_epi16(values, _mm_set1_epi16(lowest)), _mm_set1_epi16(highest));
}

void Mpeg4DecDequantH263InterSse2(Block& block, int32_t quantiser) {
  // Any level beyond this saturates, and up to it level x quantiser fits 16 bits.
  constexpr int16_t kLevelLimit = 1024;
  const __m128i factor = _mm_set1_epi16(quantiser), offset = _mm_set1_epi16(H263Offset(quantiser));
  for (int y = 0; y < 8; ++y) {
    const __m128i levels = Clamp(Load16(block.values + 8 * y), -kLevelLimit, kLevelLimit);
    const __m128i product = _mm_mullo_epi16(levels, factor);
    // Clamping to -1..1 leaves the sign of the level, and a zero level gets no offset, so it stays
    // zero. A level of -3 at quantiser 5 gives a product of -15, then -30 less the offset.
    const __m128i signedOffset = _mm_mullo_epi16(Clamp(levels, -1, 1), offset);
    // The doubling has to saturate: 1024 x 31 is 31744, and twice that would wrap to a negative
    // number in 16 bits.
    const __m128i sum = _mm_adds_epi16(_mm_adds_epi16(product, product), signedOffset);
    Store16(block.values + 8 * y, Clamp(sum, kMinCoefficient, kMaxCoefficient));
  }
}

void Mpeg4DecDequantH263IntraSse2(Block& block, int32_t quantiser, int32_t dcScaler) {
  // Taken before the call below, which scales values[0] like any other level. The product is
  // clamped in 32 bits, since narrowing it first could change its sign.
  const auto dc =
      static_cast<int16_t>(std::clamp(block.values[0] * dcScaler, kMinCoefficient, kMaxCoefficient));
  Mpeg4DecDequantH263InterSse2(block, quantiser);
  // A store of the DC alone would stall the transform's load of the row.
  Store16(block.values, _mm_insert_epi16(Load16(block.values), dc, 0));
}

template <idct::SumOrder kOrder>
void Mpeg4DecIdct8x8Sse2(Block& block) {
  Rows rows;
  LoadRows(block, rows);
  Idct8x8Sse2<kOrder>(rows);
  // The result goes back into the block, which stays filled until a store kernel takes the rows
  // out of it.
  for (int y = 0; y < 8; ++y) Store16(block.values + 8 * y, rows[y]);
}

template <bool kAdd>
[[gnu::always_inline]] inline void StoreRows(const Rows& rows, uint8_t* dst, ptrdiff_t stride) {
  const auto row = [&](int y) {
    return kAdd ? _mm_adds_epi16(rows[y], WidenLow(Load8(dst + y * stride))) : rows[y];
  };
  for (int y = 0; y < 8; y += 2) {
    // Packing clamps each value to 0..255, so a residual of -20 on a prediction of 12 is stored as
    // 0. It joins two rows of eight, hence the step of two.
    StoreTwoRows(dst + y * stride, dst + (y + 1) * stride, _mm_packus_epi16(row(y), row(y + 1)));
  }
}

template <bool kAdd>
void Mpeg4DecStoreBlock8x8Sse2(Block& block, uint8_t* dst, ptrdiff_t stride) {
  Rows rows;
  TakeRows(block, rows);
  StoreRows<kAdd>(rows, dst, stride);
}

void Mpeg4DecIdctAdd8x8Sse2(Block& block, uint8_t* dst, ptrdiff_t stride) {
  Rows rows;
  TakeRows(block, rows);
  Idct8x8Sse2(rows);
  StoreRows<true>(rows, dst, stride);
}

}  // namespace

void SelectBlockKernelsSse2(Mpeg4DecKernelTable& table, CpuFeatureFlags features) {
  if (features & (kCpuMmx | kCpuSse | kCpuSse2)) {
    table.dequantH263Intra = Mpeg4DecDequantH263IntraSse2;
    table.dequantH263Inter = Mpeg4DecDequantH263InterSse2;
  }
  if (features & kCpuMmx) table.putBlock = Mpeg4DecStoreBlock8x8Sse2<false>;
  if (features & (kCpuMmx | kCpuSse2)) table.addBlock = Mpeg4DecStoreBlock8x8Sse2<true>;
  // The SSE2 test below must come after this one: with both flags set, its row order replaces this
  // one.
  if (features & kCpuSse) table.idct = Mpeg4DecIdct8x8Sse2<idct::SumOrder::kRow3First>;
  if (features & kCpuSse2) {
    table.idct = Mpeg4DecIdct8x8Sse2<idct::SumOrder::kRow5First>;
    table.idctAdd = Mpeg4DecIdctAdd8x8Sse2;
    table.idctAddInterMb = Mpeg4DecIdctAddInterMb<Mpeg4DecIdctAdd8x8Sse2>;
  }
}

}  // namespace ormix::mpeg4
