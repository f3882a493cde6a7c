// The SSSE3 squeeze.
#include <tmmintrin.h>

#include "dsp/sse2.h"
#include "imagelib/convert/adapt_kernels.h"

namespace ormix {
namespace {

// Squeezes two groups per step for SqueezeI420; each store ends in four zero bytes, which the next
// one overwrites.
struct Ssse3Groups {
  static void Squeeze(const uint8_t* from, uint8_t* to, int32_t count) {
    const __m128i threeOfFour = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const auto squeezeTwo = [&](ptrdiff_t group, __m128i neighbours) {
      Store16(to + 6 * group,
              _mm_shuffle_epi8(_mm_avg_epu8(Load16(from + 8 * group), neighbours), threeOfFour));
    };
    const ptrdiff_t last = count - 2;
#pragma GCC unroll 4
    for (ptrdiff_t group = 0; group < last; group += 2) squeezeTwo(group, Load16(from + 8 * group + 1));
    // Shifting avoids reading a byte past the line. With 45 groups in a chroma line, this redoes
    // group 43 along with 44.
    squeezeTwo(last, _mm_srli_si128(Load16(from + 8 * last), 1));
  }
};

}  // namespace

void ImgAdapt16vs9SqueezeSsse3(uint8_t* picture, int32_t height) {
  SqueezeI420<Ssse3Groups>(picture, height);
}

}  // namespace ormix
