// The SSE2 movers.
#include "imagelib/scale/blocks_sse2.h"
#include "imagelib/scale/movers.h"

namespace ormix::scale {

// Paints and sums planes 16 bytes at a time, and leaves to the plain movers what is too narrow for
// a block: a whole plane in Fill, the last columns in Sum.
void Sse2Movers::Fill(Plane dst, uint32_t pattern) {
  if (dst.width < 16) return PlainMovers::Fill(dst, pattern);
  const __m128i bytes = _mm_set1_epi32(static_cast<int32_t>(pattern));
  for (int32_t y = 0; y < dst.height; ++y) {
    ForBlocks<16>(dst.width, [bytes, out = dst.Row(y)](int32_t x) { Store16(out + x, bytes); });
  }
}

uint64_t Sse2Movers::Sum(ConstPlane src) {
  // A width of 37 gives 32 here and leaves 5 columns for the plain sum.
  const int32_t whole = src.width / 16 * 16;
  __m128i sums = _mm_setzero_si128();
  for (int32_t y = 0; y < src.height; ++y) {
    for (int32_t x = 0; x < whole; x += 16) {
      // The difference from zero is the byte itself, so each 64-bit half gains at most 8 * 255 =
      // 2040 a step.
      sums = _mm_add_epi64(sums, _mm_sad_epu8(Load16(src.Row(y) + x), _mm_setzero_si128()));
    }
  }
  return _mm_cvtsi128_si64(_mm_add_epi64(sums, _mm_unpackhi_epi64(sums, sums))) +
         PlainMovers::Sum(src.Crop({whole, 0, src.width - whole, src.height}));
}

}  // namespace ormix::scale
