// The SSE2 kernels for borders and output.
#include "dsp/comb_sse2.h"
#include "mpeg4dec/kernels.h"
#include "mpeg4dec/picture_kernels.h"
#include "mpeg4dec/rows_sse2.h"

namespace ormix::mpeg4 {
namespace {

// SSE2 versions of the border and output kernels, which give the same samples as the plain ones
// but work on 8 or 16 bytes at once. Deblocking filters eight columns in 16-bit lanes, and the
// transposes shuffle bytes between registers by repeated riffling. SelectPictureKernelsSse2
// replaces entries of a table that must already hold the plain kernels, because some entries are
// left as they are.
void Mpeg4DecDeblockEdgeSse2(uint8_t* q0, ptrdiff_t stride, int32_t quantiser) {
  const auto row = [&](int y) { return WidenLow(Load8(q0 + y * stride)); };
  const __m128i rise = _mm_sub_epi16(row(0), row(-1));
  const __m128i height = _mm_max_epi16(rise, _mm_sub_epi16(row(-1), row(0)));
  // Lanes whose step is 2 * quantiser or more become zero, so their columns are written back
  // unchanged.
  __m128i change = _mm_and_si128(rise, _mm_cmplt_epi16(height, _mm_set1_epi16(2 * quantiser)));
  for (int i = 0; i < kDeblockReach; ++i) {
    // Halving again each round equals one longer shift, as both round down: a rise of -5 gives -3,
    // -2, -1.
    change = _mm_srai_epi16(change, 1);
    StoreTwoRows(q0 - (1 + i) * stride, q0 + i * stride,
                 _mm_packus_epi16(_mm_add_epi16(row(-1 - i), change), _mm_sub_epi16(row(i), change)));
  }
}

// Interleaves the first half of the bytes with the second. That rotates the bits of each byte's index by one,
// so as many rounds as a row number has bits exchange row and column.
template <int kCount>
[[gnu::always_inline]] inline void Riffle(__m128i (&v)[kCount]) {
  // A separate array is needed, as the outputs for i = 0 already take the place of v[1], which is
  // read when i = 1.
  __m128i mixed[kCount];
  for (int i = 0; i < kCount / 2; ++i) {
    mixed[2 * i] = _mm_unpacklo_epi8(v[i], v[i + kCount / 2]);
    mixed[2 * i + 1] = _mm_unpackhi_epi8(v[i], v[i + kCount / 2]);
  }
  for (int i = 0; i < kCount; ++i) v[i] = mixed[i];
}

void Mpeg4DecTranspose8x8Sse2(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride) {
  __m128i v[4];
  for (int y = 0; y < 4; ++y)
    v[y] = _mm_unpacklo_epi8(Load8(src + y * srcStride), Load8(src + (y + 4) * srcStride));
  // Loading was the first of three rounds. The sample in row 1, column 2 has index 10 and moves to
  // 20, 40 and then 17, which is row 2, column 1.
  Riffle(v);
  Riffle(v);
  for (int y = 0; y < 8; y += 2) StoreTwoRows(dst + y * dstStride, dst + (y + 1) * dstStride, v[y / 2]);
}

// Eight columns at a time, so that they stay in registers.
void Mpeg4DecTranspose16x16Sse2(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride) {
  // Eight source columns become eight rows of sixteen, so src moves right while dst moves down.
  for (int half = 0; half < 2; ++half, src += 8, dst += 8 * dstStride) {
    __m128i v[8];
    for (int y = 0; y < 8; ++y)
      v[y] = _mm_unpacklo_epi8(Load8(src + y * srcStride), Load8(src + (y + 8) * srcStride));
    Riffle(v);
    Riffle(v);
    Riffle(v);
    for (int y = 0; y < 8; ++y) Store16(dst + y * dstStride, v[y]);
  }
}

void Mpeg4DecFillBytesSse2(uint8_t* dst, uint8_t value, size_t count) {
  // Writes whole groups of 16, so a count of 40 touches 48 bytes; the room after dst must allow
  // for it.
  for (size_t x = 0; x < count; x += 16) Store16(dst + x, _mm_set1_epi8(static_cast<char>(value)));
}

void Mpeg4DecCopyBytesSse2(uint8_t* dst, const uint8_t* src, size_t count) {
  size_t x = 0;
  for (; x + 16 <= count; x += 16) Store16(dst + x, Load16(src + x));
  // A single step of 8 finishes the row, so count must be a multiple of 8: 24 goes as 16 and 8.
  if (x < count) Store8(dst + x, Load8(src + x));
}

// Frees the registers that MMX shares with the x87 unit, so that floating-point code works
// afterwards.
void Mpeg4DecEmms() { _mm_empty(); }

}  // namespace

void SelectPictureKernelsSse2(Mpeg4DecKernelTable& table, CpuFeatureFlags features) {
  if (features & kCpuMmx) table.endOfFrame = Mpeg4DecEmms;
  if (!(features & kCpuSse2)) return;
  table.deblockEdge = Mpeg4DecDeblockEdgeSse2;
  table.transpose16x16 = Mpeg4DecTranspose16x16Sse2;
  table.transpose8x8 = Mpeg4DecTranspose8x8Sse2;
  table.output16x16 = CopyRowsSse2<16, 16>;
  table.output16x8 = CopyRowsSse2<16, 8>;
  table.output8x8 = CopyRowsSse2<8, 8>;
  table.output8x4 = CopyRowsSse2<8, 4>;
  // clearRecords keeps its earlier kernel, since this one may write past count.
  table.fillLumaBorder = table.fillChromaBorder = Mpeg4DecFillBytesSse2;
  table.copyLumaRow = table.copyChromaRow = Mpeg4DecCopyBytesSse2;
  table.deinterlaceMb = Mpeg4DecDeinterlaceMb<EightSamplesSse2, false>;
  table.deinterlaceMbFirstRow = Mpeg4DecDeinterlaceMb<EightSamplesSse2, true>;
}

}  // namespace ormix::mpeg4
