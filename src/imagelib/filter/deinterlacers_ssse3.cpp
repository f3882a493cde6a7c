// The SSSE3 member of motion-adaptive interpolation with the previous field.
#include <tmmintrin.h>

#include "imagelib/filter/deinterlace_rows_sse2.h"

namespace ormix {
namespace {

// Replaces only the blend of the previous-field mode, with one multiply-add per half register, and
// installs that mode over the slot's earlier entry.
struct Ssse3 {
  static __m128i Blend(__m128i a, __m128i b, __m128i weightOfA) {
    const __m128i weightOfB = _mm_sub_epi8(Bytes16(kFullWeight), weightOfA);
    // The weights are the signed operand; at 16 or less they fit, and sums reach at most 4080,
    // short of saturation.
    const __m128i low = _mm_maddubs_epi16(_mm_unpacklo_epi8(a, b), _mm_unpacklo_epi8(weightOfA, weightOfB));
    const __m128i high = _mm_maddubs_epi16(_mm_unpackhi_epi8(a, b), _mm_unpackhi_epi8(weightOfA, weightOfB));
    return _mm_packus_epi16(_mm_srli_epi16(low, 4), _mm_srli_epi16(high, 4));
  }
};

}  // namespace

void VidDecDeinterlaceSelectSsse3(VidDecDeinterlacers& table) {
  table[kDeinterlacePreviousField] = Deinterlacer<MotionAdaptive<SimdRows<Ssse3>, true>>;
}

}  // namespace ormix
