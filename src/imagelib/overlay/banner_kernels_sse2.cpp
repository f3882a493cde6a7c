// The SSE2 banner kernels.
#include "dsp/sse2.h"
#include "imagelib/overlay/banner_kernels.h"

namespace ormix {
namespace {

// Replaces sixteen bytes by wide(bytes), and the last few of a line by narrow(byte, x).
template <class Wide, class Narrow>
void Paint(Plane part, Wide wide, Narrow narrow) {
  for (int32_t y = 0; y < part.height; ++y) {
    uint8_t* line = part.Row(y);
    int32_t x = 0;
    for (; x <= part.width - 16; x += 16) Store16(line + x, wide(Load16(line + x)));
    for (; x <= part.width - 4; x += 4) Store4(line + x, wide(Load4(line + x)));
    for (; x < part.width; ++x) line[x] = narrow(line[x], x);
  }
}

void Fill(Plane part, uint32_t pattern, uint8_t /*alpha*/) {
  const __m128i colours = _mm_set1_epi32(static_cast<int32_t>(pattern));
  Paint(
      part, [=](__m128i) { return colours; }, [=](uint8_t, int32_t x) { return PatternByte(pattern, x); });
}

void Blend(Plane part, uint32_t pattern, uint8_t alpha) {
  const __m128i added =
      _mm_mullo_epi16(WidenLow(_mm_set1_epi32(static_cast<int32_t>(pattern))), _mm_set1_epi16(alpha));
  const __m128i kept = _mm_set1_epi16(255 - alpha);
  const auto blend = [=](__m128i lanes) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lanes, kept), added), 8);
  };
  Paint(
      part, [=](__m128i bytes) { return _mm_packus_epi16(blend(WidenLow(bytes)), blend(WidenHigh(bytes))); },
      [=](uint8_t sample, int32_t x) { return BlendByte(sample, PatternByte(pattern, x), alpha); });
}

}  // namespace

ImgBannerKernelTable ImgBannerKernelsSse2() { return {Fill, Blend}; }

}  // namespace ormix
