// The SSSE3 squeeze.
#include <tmmintrin.h>

#include "dsp/sse2.h"
#include "imagelib/convert/adapt_kernels.h"

namespace ormix {
namespace {

struct Ssse3Groups {
  static void Squeeze(const uint8_t* from, uint8_t* to, int32_t count) {
    const __m128i threeOfFour = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
#pragma GCC unroll 4
    for (ptrdiff_t group = 0; group < count; group += 2) {
      const __m128i samples = Load16(from + 8 * group);
      const __m128i averages = _mm_avg_epu8(samples, _mm_srli_epi32(samples, 8));
      Store16(to + 6 * group, _mm_shuffle_epi8(averages, threeOfFour));
    }
  }
};

}  // namespace

void ImgAdapt16vs9SqueezeSsse3(uint8_t* picture, int32_t height) {
  SqueezeI420<Ssse3Groups>(picture, height);
}

}  // namespace ormix
