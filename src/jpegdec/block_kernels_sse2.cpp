// Block reconstruction around the SSE2 inverse DCT.
#include "dsp/idct_sse2.h"
#include "jpegdec/block_kernels.h"

namespace ormix::jpeg {
namespace {

// Saturating to signed bytes and flipping the top bit is the level shift with its clamp.
__m128i ToSamples(__m128i upperRow, __m128i lowerRow) {
  return _mm_xor_si128(_mm_packs_epi16(upperRow, lowerRow), _mm_set1_epi8(-128));
}

void ReconstructBlock(int16_t coef[64], const uint16_t quant[64], uint8_t* out, ptrdiff_t pitch) {
  __m128i rows[8];
  for (int y = 0; y < 8; ++y) {
    rows[y] = _mm_mullo_epi16(Load16(coef + 8 * y), Load16(quant + 8 * y));
    Store16(coef + 8 * y, _mm_setzero_si128());
  }
  Idct8x8Sse2(rows);
  for (int y = 0; y < 8; y += 2) {
    const __m128i samples = ToSamples(rows[y], rows[y + 1]);
    Store8(out + y * pitch, samples);
    Store8(out + (y + 1) * pitch, _mm_unpackhi_epi64(samples, samples));
  }
}

// The transform's rounders make rows 3 and 4 round a half down, and the others up.
void ReconstructDcOnly(int16_t coef[64], const uint16_t quant[64], uint8_t* out, ptrdiff_t pitch) {
  const int32_t dc = static_cast<int16_t>(int64_t{coef[0]} * quant[0]);
  coef[0] = 0;
  constexpr uint64_t kEveryByte = 0x0101010101010101;
  const uint64_t outer = ClampToByte(((dc + 4) >> 3) + 128) * kEveryByte;
  const uint64_t middle = ClampToByte(((dc + 3) >> 3) + 128) * kEveryByte;
  for (int y = 0; y < 8; ++y) StoreWord(out + y * pitch, y == 3 || y == 4 ? middle : outer);
}

}  // namespace

BlockKernels JpegDecKernelsSse2() { return {ReconstructBlock, ReconstructDcOnly}; }

}  // namespace ormix::jpeg
