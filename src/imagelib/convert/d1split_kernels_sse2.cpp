// The line kernels of the D1 split: 32 pixels a step.
#include "dsp/sse2.h"
#include "imagelib/convert/d1.h"
#include "imagelib/convert/d1split_kernels.h"

namespace ormix {
namespace {

__m128i EvenBytes(__m128i low, __m128i high) {
  const __m128i mask = _mm_set1_epi16(0xFF);
  return _mm_packus_epi16(_mm_and_si128(low, mask), _mm_and_si128(high, mask));
}

__m128i OddBytes(__m128i low, __m128i high) {
  return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
}

// Stores the luma of sixteen pixels, and returns their U V pairs.
__m128i UnpackSixteen(const uint8_t* packed, uint8_t* y) {
  const __m128i low = Load16(packed), high = Load16(packed + 16);
  Store16(y, OddBytes(low, high));
  return EvenBytes(low, high);
}

}  // namespace

void UnpackCifLine(const uint8_t* packed, uint8_t* y, uint8_t* u, uint8_t* v) {
  for (ptrdiff_t x = 0; x < kCifWidth / 2; x += 16) {
    const __m128i low = UnpackSixteen(packed + 4 * x, y + 2 * x),
                  high = UnpackSixteen(packed + 4 * x + 32, y + 2 * x + 16);
    Store16(u + x, EvenBytes(low, high));
    Store16(v + x, OddBytes(low, high));
  }
}

void UnpackCifLuma(const uint8_t* packed, uint8_t* y) {
  for (ptrdiff_t x = 0; x < kCifWidth; x += 32) {
    UnpackSixteen(packed + 2 * x, y + x);
    UnpackSixteen(packed + 2 * x + 32, y + x + 16);
  }
}

}  // namespace ormix
