// The SSSE3 converter from RGB to I420: sixteen pixels of two lines a step.
#include <tmmintrin.h>

#include <algorithm>

#include "dsp/rgb_to_i420.h"
#include "dsp/sse2.h"

namespace ormix {
namespace {

// Eight pixels as pairs of bytes. Green is in both, which lets its luma weight of 129 fit signed bytes.
struct Pairs {
  __m128i blueGreen, redGreen;
};

// Four pixels that start at byte kFirst of the register: their B G pairs, then their R G pairs.
template <int32_t kPixelBytes, int32_t kFirst>
__m128i PairUp(__m128i bytes) {
  constexpr char a = kFirst, b = a + kPixelBytes, c = b + kPixelBytes, d = c + kPixelBytes;
  return _mm_shuffle_epi8(bytes, _mm_setr_epi8(a, a + 1, b, b + 1, c, c + 1, d, d + 1,  //
                                               a + 2, a + 1, b + 2, b + 1, c + 2, c + 1, d + 2, d + 1));
}

template <int32_t kPixelBytes>
Pairs LoadEight(const uint8_t* rgb) {
  // The second load ends with the last pixel.
  constexpr int32_t kSecondLoad = 8 * kPixelBytes - 16;
  const __m128i low = PairUp<kPixelBytes, 0>(Load16(rgb));
  const __m128i high = PairUp<kPixelBytes, 4 * kPixelBytes - kSecondLoad>(Load16(rgb + kSecondLoad));
  return {_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high)};
}

__m128i Weigh(__m128i pairs, int8_t first, int8_t second) {
  return _mm_maddubs_epi16(pairs,
                           _mm_set1_epi16(static_cast<int16_t>(second * 256 + static_cast<uint8_t>(first))));
}

// Without the offset of 16.
__m128i Luma(const Pairs& pixels) {
  return _mm_srli_epi16(_mm_add_epi16(Weigh(pixels.blueGreen, 25, 102), Weigh(pixels.redGreen, 66, 27)), 8);
}

// Four blocks, without the offset of 128.
struct Chroma {
  __m128i u, v;
};

// The weights of U and of V add up to 0, so both are sums of B - G and R - G.
Chroma ChromaOf(const Pairs& upper, const Pairs& lower) {
  const __m128i blue = _mm_add_epi16(Weigh(upper.blueGreen, 1, -1), Weigh(lower.blueGreen, 1, -1));
  const __m128i red = _mm_add_epi16(Weigh(upper.redGreen, 1, -1), Weigh(lower.redGreen, 1, -1));
  const auto mix = [&](int16_t ofBlue, int16_t ofRed) {
    return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(blue, _mm_set1_epi16(ofBlue)),
                                        _mm_madd_epi16(red, _mm_set1_epi16(ofRed))),
                          10);
  };
  return {mix(112, -38), mix(-18, 112)};
}

template <int32_t kPixelBytes>
void ConvertStep(const uint8_t* rgb, ptrdiff_t rgbStride, uint8_t* y, ptrdiff_t yStride, uint8_t* u,
                 uint8_t* v) {
  const Pairs upperLeft = LoadEight<kPixelBytes>(rgb), lowerLeft = LoadEight<kPixelBytes>(rgb + rgbStride);
  const __m128i upperLuma = Luma(upperLeft), lowerLuma = Luma(lowerLeft);
  const Chroma left = ChromaOf(upperLeft, lowerLeft);
  rgb += 8 * kPixelBytes;
  const Pairs upperRight = LoadEight<kPixelBytes>(rgb), lowerRight = LoadEight<kPixelBytes>(rgb + rgbStride);
  const Chroma right = ChromaOf(upperRight, lowerRight);

  Store16(y, _mm_add_epi8(_mm_packus_epi16(upperLuma, Luma(upperRight)), _mm_set1_epi8(16)));
  Store16(y + yStride, _mm_add_epi8(_mm_packus_epi16(lowerLuma, Luma(lowerRight)), _mm_set1_epi8(16)));
  const __m128i centred = _mm_packs_epi16(_mm_packs_epi32(left.u, right.u), _mm_packs_epi32(left.v, right.v));
  const __m128i chroma = _mm_xor_si128(centred, _mm_set1_epi8(-128));
  Store8(u, chroma);
  Store8(v, _mm_unpackhi_epi64(chroma, chroma));
}

}  // namespace

template <int32_t kPixelBytes>
void RgbToI420Ssse3(const uint8_t* rgb, ptrdiff_t rgbStride, const YuvPlanes& yuv) {
  const ptrdiff_t lastStep = yuv.y.width - 16, yStride = yuv.y.stride;
  if (lastStep < 0) return RgbToI420<kPixelBytes>(rgb, rgbStride, yuv);
  for (ptrdiff_t top = 0; top < yuv.y.height; top += 2) {
    const uint8_t* line = rgb + top * rgbStride;
    uint8_t *y = yuv.y.Row(top), *u = yuv.u.Row(top / 2), *v = yuv.v.Row(top / 2);
    // The last step goes back over pixels that are done, so as to end with the line.
    for (ptrdiff_t next = 0; next < lastStep + 16; next += 16) {
      const ptrdiff_t x = std::min(next, lastStep);
      ConvertStep<kPixelBytes>(line + x * kPixelBytes, rgbStride, y + x, yStride, u + (x >> 1), v + (x >> 1));
    }
  }
}

template void RgbToI420Ssse3<3>(const uint8_t*, ptrdiff_t, const YuvPlanes&);
template void RgbToI420Ssse3<4>(const uint8_t*, ptrdiff_t, const YuvPlanes&);

}  // namespace ormix
