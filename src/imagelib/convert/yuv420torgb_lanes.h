// The arithmetic and the walk that the SIMD converters from I420 to RGB share: sixteen pixels of two lines a
// step.
//
// A channel is (298 Y + C) >> 8, with C a function of U and V. That needs 18 bits. Written as 256 whole +
// rest, C gives the same value as ((149 Y + (rest >> 1)) >> 7) + whole, which fits 16-bit lanes.
#pragma once

#include <algorithm>
#include <cstring>

#include "dsp/picture.h"
#include "dsp/sse2.h"

namespace ormix::rgb_lanes {

inline constexpr int32_t kStep = 16;

struct ChromaTerm {
  __m128i whole, halfRest;
};

struct ChromaTerms {
  ChromaTerm blue, green, red;
};

// One channel of sixteen pixels, not clamped yet. Lane i of both belongs to chroma sample i.
struct Channel {
  __m128i even, odd;

  // The eight even pixels, then the eight odd ones.
  __m128i Bytes() const { return _mm_packus_epi16(even, odd); }
};

inline __m128i Times(__m128i lanes, int16_t factor) { return _mm_mullo_epi16(lanes, _mm_set1_epi16(factor)); }
inline __m128i Plus(__m128i lanes, int16_t term) { return _mm_add_epi16(lanes, _mm_set1_epi16(term)); }

// With the offsets of Y, U and V multiplied out, C is
//   blue    517 U - 70944           = 256 (2 U - 278) + 5 U + 224
//   green   34656 - 100 U - 208 V   = 256 (35 - V) + 2 (24 V - 50 U + 12848)
//   red     409 V - 57120           = 256 (V - 224) + 153 V + 224
inline ChromaTerms LoadChroma(const uint8_t* uSamples, const uint8_t* vSamples) {
  const __m128i u = WidenLow(Load8(uSamples)), v = WidenLow(Load8(vSamples));
  return {
      {Plus(_mm_add_epi16(u, u), -278), _mm_srli_epi16(Plus(Times(u, 5), 224), 1)},
      {_mm_sub_epi16(_mm_set1_epi16(35), v), Plus(_mm_add_epi16(Times(v, 24), Times(u, -50)), 12848)},
      {Plus(v, -224), _mm_srli_epi16(Plus(Times(v, 153), 224), 1)},
  };
}

// A Writer lives for one line. Write(rgb, blue, green, red) stores sixteen pixels of kPixelBytes.
template <class Writer>
[[gnu::always_inline]] inline void ConvertStep(const uint8_t* luma, const ChromaTerms& chroma, Writer& writer,
                                               uint8_t* rgb) {
  const __m128i samples = Load16(luma);
  const __m128i even = Times(_mm_and_si128(samples, _mm_set1_epi16(0xFF)), 149);
  const __m128i odd = Times(_mm_srli_epi16(samples, 8), 149);
  const auto channel = [&](const ChromaTerm& term) {
    return Channel{_mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(even, term.halfRest), 7), term.whole),
                   _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(odd, term.halfRest), 7), term.whole)};
  };
  writer.Write(rgb, channel(chroma.blue), channel(chroma.green), channel(chroma.red));
}

// Two lines and the chroma that they share.
struct LinePair {
  const uint8_t *y[2], *u, *v;
  uint8_t* rgb[2];
};

// A step that would pass the end of a line works on copies.
template <class Writer>
void ConvertLastStep(const LinePair& lines, ptrdiff_t x, ptrdiff_t pixels, int32_t chromaWidth,
                     Writer (&writers)[2]) {
  uint8_t y[kStep] = {}, u[kStep / 2], v[kStep / 2], rgb[kStep * Writer::kPixelBytes];
  for (int32_t i = 0; i < kStep / 2; ++i) {
    const ptrdiff_t column = std::min<ptrdiff_t>(x / 2 + i, chromaWidth - 1);
    u[i] = lines.u[column];
    v[i] = lines.v[column];
  }
  for (const int32_t i : {0, 1}) {
    std::memcpy(y, lines.y[i] + x, pixels);
    ConvertStep(y, LoadChroma(u, v), writers[i], rgb);
    std::memcpy(lines.rgb[i] + x * Writer::kPixelBytes, rgb, pixels * Writer::kPixelBytes);
  }
}

template <class Writer>
void ConvertLinePair(const LinePair lines, int32_t width, int32_t chromaWidth) {
  const ptrdiff_t inside = std::min<ptrdiff_t>(width, ptrdiff_t{2} * chromaWidth);
  Writer writers[2];
  ptrdiff_t x = 0;
  for (; x + kStep <= inside; x += kStep) {
    const ChromaTerms chroma = LoadChroma(lines.u + x / 2, lines.v + x / 2);
    ConvertStep(lines.y[0] + x, chroma, writers[0], lines.rgb[0] + x * Writer::kPixelBytes);
    ConvertStep(lines.y[1] + x, chroma, writers[1], lines.rgb[1] + x * Writer::kPixelBytes);
  }
  for (; x < width; x += kStep) {
    ConvertLastStep(lines, x, std::min<ptrdiff_t>(kStep, width - x), chromaWidth, writers);
  }
}

template <class Writer>
void ConvertWindow(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride) {
  for (ptrdiff_t first = 0; first < window.y.height; first += 2) {
    const ptrdiff_t second =
        std::min<ptrdiff_t>(first + 1, window.y.height - 1);  // an odd last line goes twice
    const ptrdiff_t chromaLine = std::min<ptrdiff_t>(first / 2, window.u.height - 1);
    const LinePair lines{{window.y.Row(first), window.y.Row(second)},
                         window.u.Row(chromaLine),
                         window.v.Row(chromaLine),
                         {rgb + first * rgbStride, rgb + second * rgbStride}};
    ConvertLinePair<Writer>(lines, window.y.width, window.u.width);
  }
}

}  // namespace ormix::rgb_lanes
