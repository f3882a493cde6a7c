// The SSE2 converters from I420 to 16- and 32-bit RGB.
#include "imagelib/convert/yuv420torgb_kernels.h"
#include "imagelib/convert/yuv420torgb_lanes.h"

namespace ormix {
namespace {

using rgb_lanes::Channel;

struct Rgb32Writer {
  static constexpr int32_t kPixelBytes = 4;

  static void Write(uint8_t* rgb, Channel blue, Channel green, Channel red) {
    const __m128i b = blue.Bytes(), g = green.Bytes(), r = red.Bytes();
    const __m128i bgEven = _mm_unpacklo_epi8(b, g), bgOdd = _mm_unpackhi_epi8(b, g);
    const __m128i rEven = WidenLow(r), rOdd = WidenHigh(r);
    WriteEight(rgb, _mm_unpacklo_epi16(bgEven, rEven), _mm_unpacklo_epi16(bgOdd, rOdd));
    WriteEight(rgb + 32, _mm_unpackhi_epi16(bgEven, rEven), _mm_unpackhi_epi16(bgOdd, rOdd));
  }

  static void WriteEight(uint8_t* rgb, __m128i even, __m128i odd) {
    Store16(rgb, _mm_unpacklo_epi32(even, odd));
    Store16(rgb + 16, _mm_unpackhi_epi32(even, odd));
  }
};

// Carrying three bits from pixel to pixel gives each pixel the low three bits of the sum of all before it,
// and a running sum can be taken across lanes.
class Dither {
 public:
  // The channel with its carries, clamped to 0 to 255.
  Channel Apply(Channel channel) {
    __m128i sums = _mm_add_epi16(channel.even, channel.odd);
    sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 2));
    sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 4));
    sums = _mm_add_epi16(_mm_add_epi16(sums, _mm_slli_si128(sums, 8)), total_);
    total_ = _mm_shuffle_epi32(_mm_shufflehi_epi16(sums, 0xFF), 0xFF);
    const __m128i beforeOdd = _mm_sub_epi16(sums, channel.odd);
    return {Carry(channel.even, _mm_sub_epi16(beforeOdd, channel.even)), Carry(channel.odd, beforeOdd)};
  }

 private:
  static __m128i Carry(__m128i values, __m128i sumBefore) {
    const __m128i carried = _mm_add_epi16(values, _mm_and_si128(sumBefore, _mm_set1_epi16(7)));
    return _mm_min_epi16(_mm_max_epi16(carried, _mm_setzero_si128()), _mm_set1_epi16(255));
  }

  __m128i total_ = _mm_setzero_si128();  // of the line so far, in every lane
};

class Rgb565Writer {
 public:
  static constexpr int32_t kPixelBytes = 2;

  [[gnu::always_inline]] void Write(uint8_t* rgb, Channel blue, Channel green, Channel red) {
    const Channel b = blue_.Apply(blue), g = green_.Apply(green), r = red_.Apply(red);
    const __m128i even = Pack(b.even, g.even, r.even), odd = Pack(b.odd, g.odd, r.odd);
    Store16(rgb, _mm_unpacklo_epi16(even, odd));
    Store16(rgb + 16, _mm_unpackhi_epi16(even, odd));
  }

 private:
  static __m128i Pack(__m128i b, __m128i g, __m128i r) {
    return _mm_or_si128(_mm_or_si128(_mm_srli_epi16(b, 3), _mm_slli_epi16(_mm_srli_epi16(g, 2), 5)),
                        _mm_slli_epi16(_mm_srli_epi16(r, 3), 11));
  }

  Dither blue_, green_, red_;
};

}  // namespace

void ImgYuv420ToRgb565Sse2(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride) {
  rgb_lanes::ConvertWindow<Rgb565Writer>(window, rgb, rgbStride);
}

void ImgYuv420ToRgb32Sse2(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride) {
  rgb_lanes::ConvertWindow<Rgb32Writer>(window, rgb, rgbStride);
}

}  // namespace ormix
