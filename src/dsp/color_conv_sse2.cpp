// The SIMD converters and comb repairs.
#include "dsp/color_conv.h"
#include "dsp/comb_sse2.h"
#include "dsp/rgb_to_i420.h"

namespace ormix {
namespace {

// The columns from x on, which is even.
template <class Planes>
Planes From(const Planes& yuv, int32_t x) {
  // Only the start and the width change; the stride stays that of the whole plane. With x equal to
  // the width the result is empty, and the plain converters then do nothing.
  const auto rest = [](auto plane, int32_t left) {
    return plane.Crop({left, 0, plane.width - left, plane.height});
  };
  return {rest(yuv.y, x), rest(yuv.u, x / 2), rest(yuv.v, x / 2)};
}

// Eight pixels in 6-bit fixed point, of which `count` are written.
void ToRgb24(__m128i y, __m128i u, __m128i v, uint8_t* packed, int32_t count) {
  const auto widen = [](__m128i bytes, int16_t zero) {
    return _mm_sub_epi16(WidenLow(bytes), _mm_set1_epi16(zero));
  };
  const auto times = [](__m128i words, int16_t weight) {
    return _mm_mullo_epi16(words, _mm_set1_epi16(weight));
  };
  // The largest product is 239 * 74 = 17686, so 16 bits hold it.
  y = times(widen(y, 16), 74);
  // Doubling each chroma byte spreads four samples over eight pixels.
  u = widen(_mm_unpacklo_epi8(u, u), 128);
  v = widen(_mm_unpacklo_epi8(v, v), 128);
  const auto channel = [&](__m128i term) {
    // The sum has to saturate: bright luma with strong blue reaches 17686 + 127 * 129 = 34069,
    // which would wrap to a negative word and come out as 0 instead of 255.
    const __m128i words = _mm_srai_epi16(_mm_adds_epi16(y, term), 6);
    return _mm_packus_epi16(words, words);
  };
  // Bytes alternate B G here and red is widened to words, so interleaving the words below puts one
  // whole pixel in each 32-bit lane.
  const __m128i blueGreen =
      _mm_unpacklo_epi8(channel(times(u, 129)), channel(_mm_add_epi16(times(u, -25), times(v, -52))));
  const __m128i red = WidenLow(channel(times(v, 102)));
  uint32_t pixels[8];
  Store16(pixels, _mm_unpacklo_epi16(blueGreen, red));
  Store16(pixels + 4, _mm_unpackhi_epi16(blueGreen, red));
  // Three bytes are copied per pixel, which drops the fourth and writes nothing beyond 3 * count
  // bytes.
  for (int32_t i = 0; i < count; ++i) std::memcpy(packed + 3 * i, pixels + i, 3);
}

void ColorConvI420ToRgb24Mmx(uint8_t* packed, ptrdiff_t stride, const ConstYuvPlanes& yuv) {
  const auto loadFirst = [](const uint8_t* from, int32_t count) {
    __m128i bytes = _mm_setzero_si128();
    // Copies just the bytes that remain, so the end of a line is not read past; the other lanes
    // stay zero and their pixels are not written.
    std::memcpy(&bytes, from, count);
    return bytes;
  };
  // A width of 22 takes two full steps and leaves 6 pixels with 3 chroma samples. The width must
  // be even for rest / 2 to cover them.
  const int32_t rest = yuv.y.width % 8;
  for (ptrdiff_t row = 0; row < yuv.y.height; ++row) {
    const uint8_t *y = yuv.y.Row(row), *u = yuv.u.Row(row / 2), *v = yuv.v.Row(row / 2);
    uint8_t* pixels = packed + row * stride;
    for (int32_t steps = yuv.y.width / 8; steps > 0; --steps, y += 8, u += 4, v += 4, pixels += 24)
      ToRgb24(Load8(y), Load4(u), Load4(v), pixels, 8);
    if (rest) ToRgb24(loadFirst(y, rest), loadFirst(u, rest / 2), loadFirst(v, rest / 2), pixels, rest);
  }
}

void ColorConvI420ToUyvyMmx(uint8_t* packed, ptrdiff_t stride, const ConstYuvPlanes& yuv) {
  // Whole groups of eight pixels go through SSE2 and the plain converter finishes the rest: 22
  // columns split into 16 and 6.
  const int32_t whole = yuv.y.width & ~7;
  for (ptrdiff_t y = 0; y < yuv.y.height; ++y) {
    for (ptrdiff_t x = 0; x < whole; x += 8) {
      // U V pairs, which interleaved with luma below become U Y V Y, 16 bytes for eight pixels.
      const __m128i chroma =
          _mm_unpacklo_epi8(Load4(yuv.u.Row(y / 2) + x / 2), Load4(yuv.v.Row(y / 2) + x / 2));
      Store16(packed + y * stride + 2 * x, _mm_unpacklo_epi8(chroma, Load8(yuv.y.Row(y) + x)));
    }
  }
  ColorConvI420ToUyvy(packed + 2 * ptrdiff_t{whole}, stride, From(yuv, whole));
}

void ColorConvUyvyToI420Mmx(const uint8_t* packed, ptrdiff_t stride, const YuvPlanes& yuv) {
  const auto evenBytes = [](__m128i v) {
    // The mask is needed because the pack treats words as signed, and one with its top bit set
    // would become 0. Only the low eight bytes of the result are meaningful.
    return _mm_packus_epi16(_mm_and_si128(v, _mm_set1_epi16(0xFF)), v);
  };
  const auto oddBytes = [](__m128i v) { return _mm_packus_epi16(_mm_srli_epi16(v, 8), v); };
  const int32_t whole = yuv.y.width & ~7;
  for (ptrdiff_t y = 0; y < yuv.y.height; y += 2) {
    for (ptrdiff_t x = 0; x < whole; x += 8) {
      const __m128i upper = Load16(packed + y * stride + 2 * x),
                    lower = Load16(packed + (y + 1) * stride + 2 * x);
      // Whole lines are averaged, rounding up as the plain converter does, and the luma bytes are
      // then dropped. What remains alternates U and V, so the same two helpers separate them.
      const __m128i chroma = evenBytes(_mm_avg_epu8(upper, lower));
      Store8(yuv.y.Row(y) + x, oddBytes(upper));
      Store8(yuv.y.Row(y + 1) + x, oddBytes(lower));
      Store4(yuv.u.Row(y / 2) + x / 2, evenBytes(chroma));
      Store4(yuv.v.Row(y / 2) + x / 2, oddBytes(chroma));
    }
  }
  ColorConvUyvyToI420(packed + 2 * ptrdiff_t{whole}, stride, From(yuv, whole));
}

bool ColorConvFixComb8Mmx(uint8_t* samples, ptrdiff_t stride) {
  // A flat area passes this test as well, so true does not mean that the samples changed.
  if (!MeasureComb<EightSamplesSse2>(samples, stride).IsCombed()) return false;
  // Sums reach 510 and need 16 bits. The shift rounds down, so 10 and 11 give 10, where the SSE
  // member gives 11.
  const __m128i sum = _mm_add_epi16(WidenLow(Load8(samples - stride)), WidenLow(Load8(samples + stride)));
  Store8(samples, _mm_packus_epi16(_mm_srli_epi16(sum, 1), sum));
  return true;
}

bool ColorConvFixComb8Sse(uint8_t* samples, ptrdiff_t stride) {
  if (!MeasureComb<EightSamplesSse2>(samples, stride).IsCombed()) return false;
  EightSamplesSse2::Mean(samples, samples - stride, samples + stride);
  return true;
}

// Four B G R pixels, one in each 32-bit lane. The fourth bytes are arbitrary.
__m128i LoadFourPixels(const uint8_t* rgb) {
  // The second load starts at byte 4 and loses two bytes, so the high half starts with the third
  // pixel at byte 6. Exactly 12 bytes are read.
  const __m128i pairs = _mm_unpacklo_epi64(Load8(rgb), _mm_srli_epi64(Load8(rgb + 4), 16));
  // Each half holds two packed pixels. Shifting by one byte moves the second from byte 3 to byte
  // 4, the start of its lane.
  return Select(_mm_set1_epi64x(0xFFFFFFFF), pairs, _mm_slli_epi64(pairs, 8));
}

// Weighted sums of the channels of four pixels, as 32-bit lanes.
__m128i Weigh(__m128i pixels, int16_t blue, int16_t green, int16_t red) {
  const __m128i blueRed = _mm_and_si128(pixels, _mm_set1_epi16(0xFF));
  return _mm_add_epi32(
      _mm_madd_epi16(blueRed, _mm_set1_epi32(red * 0x10000 + static_cast<uint16_t>(blue))),
      _mm_madd_epi16(_mm_srli_epi16(pixels, 8), _mm_set1_epi32(static_cast<uint16_t>(green))));
}

void ColorConvRgb24ToI420Mmx(const uint8_t* packed, ptrdiff_t stride, const YuvPlanes& yuv) {
  const int32_t whole = yuv.y.width & ~3;
  for (ptrdiff_t y = 0; y < yuv.y.height; y += 2) {
    for (ptrdiff_t x = 0; x < whole; x += 4) {
      const uint8_t* first = packed + y * stride + 3 * x;
      const __m128i upper = LoadFourPixels(first), lower = LoadFourPixels(first + stride);
      const auto storeLuma = [&](ptrdiff_t row, __m128i pixels) {
        // White gives 220 * 255 = 56100, shifted to 219, plus 16 is 235, the same as in the plain
        // converter.
        const __m128i luma = _mm_add_epi32(_mm_srli_epi32(Weigh(pixels, 25, 129, 66), 8), _mm_set1_epi32(16));
        Store4(yuv.y.Row(row) + x, _mm_packus_epi16(_mm_packs_epi32(luma, luma), luma));
      };
      const auto storeChroma = [&](Plane plane, int16_t blue, int16_t green, int16_t red) {
        const __m128i columns = _mm_add_epi32(Weigh(upper, blue, green, red), Weigh(lower, blue, green, red));
        // Adds each odd column to the even one on its left, so lanes 0 and 2 hold sums of 2x2
        // blocks. The shift by 10 divides by the weight scale of 256 and by four pixels.
        const __m128i blocks = _mm_srai_epi32(_mm_add_epi32(columns, _mm_srli_epi64(columns, 32)), 10);
        // The extracted word is zero-extended, yet the stored byte is right: -5 reads as 65531,
        // and adding 128 gives 65659, whose low byte is 123.
        plane.Row(y / 2)[x / 2] = _mm_extract_epi16(blocks, 0) + 128;
        plane.Row(y / 2)[x / 2 + 1] = _mm_extract_epi16(blocks, 4) + 128;
      };
      storeLuma(y, upper);
      storeLuma(y + 1, lower);
      storeChroma(yuv.u, 112, -74, -38);
      storeChroma(yuv.v, -18, -94, 112);
    }
  }
  // At most one pair of columns is left, as the width is even.
  RgbToI420<3>(packed + 3 * ptrdiff_t{whole}, stride, From(yuv, whole));
}

}  // namespace

void ColorConvSelectMmx(ColorConvKernelTable& table) {
  table = {ColorConvI420ToRgb24Mmx, ColorConvI420ToUyvyMmx, ColorConvRgb24ToI420Mmx, ColorConvUyvyToI420Mmx,
           ColorConvFixComb8Mmx};
}

// Changes a single entry, so the table must have been filled before.
void ColorConvSelectSse(ColorConvKernelTable& table) { table.fixComb8 = ColorConvFixComb8Sse; }

}  // namespace ormix
