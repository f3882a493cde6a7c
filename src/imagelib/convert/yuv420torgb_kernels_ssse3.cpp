// The SSSE3 converter from I420 to 24-bit RGB.
#include <tmmintrin.h>

#include <array>

#include "imagelib/convert/yuv420torgb_kernels.h"
#include "imagelib/convert/yuv420torgb_lanes.h"

namespace ormix {
namespace {

using rgb_lanes::Channel;

// For each channel, the shuffles that take Channel::Bytes to its places among the 48 bytes of sixteen pixels.
constexpr auto kScatter = [] {
  std::array<std::array<int8_t, 48>, 3> shuffles{};
  for (int32_t channel = 0; channel < 3; ++channel) {
    shuffles[channel].fill(-1);
    for (int32_t pixel = 0; pixel < 16; ++pixel)
      shuffles[channel][3 * pixel + channel] = pixel / 2 + pixel % 2 * 8;
  }
  return shuffles;
}();

struct Rgb24Writer {
  static constexpr int32_t kPixelBytes = 3;

  static void Write(uint8_t* rgb, Channel blue, Channel green, Channel red) {
    const __m128i channels[] = {blue.Bytes(), green.Bytes(), red.Bytes()};
    for (const int32_t at : {0, 16, 32}) {
      const auto scatter = [&](int32_t i) { return _mm_shuffle_epi8(channels[i], Load16(&kScatter[i][at])); };
      Store16(rgb + at, _mm_or_si128(_mm_or_si128(scatter(0), scatter(1)), scatter(2)));
    }
  }
};

}  // namespace

void ImgYuv420ToRgb24Ssse3(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride) {
  rgb_lanes::ConvertWindow<Rgb24Writer>(window, rgb, rgbStride);
}

}  // namespace ormix
