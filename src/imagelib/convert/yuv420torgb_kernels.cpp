// The plain converters from I420 to RGB, and the choice among members.
#include "imagelib/convert/yuv420torgb_kernels.h"

#include <algorithm>

namespace ormix {
namespace {

// Not clamped yet.
struct Channels {
  int32_t blue, green, red;
};

// Studio-range BT.601 in 256ths. There is no rounding offset, so Y 235 gives 254; hosts compare against it.
constexpr Channels ToChannels(int32_t y, int32_t u, int32_t v) {
  const int32_t luma = 298 * (y - 16);
  return {(luma + 517 * (u - 128)) >> 8, (luma - 100 * (u - 128) - 208 * (v - 128)) >> 8,
          (luma + 409 * (v - 128)) >> 8};
}

template <int32_t kBytes>
struct ByteWriter {
  static constexpr int32_t kPixelBytes = kBytes;

  static void Write(uint8_t* pixel, Channels channels) {
    pixel[0] = ClampToByte(channels.blue);
    pixel[1] = ClampToByte(channels.green);
    pixel[2] = ClampToByte(channels.red);
    if constexpr (kBytes == 4) pixel[3] = 0;
  }
};

// Dithers by carrying the low three bits of each channel, green too, into the next pixel.
class Rgb565Writer {
 public:
  static constexpr int32_t kPixelBytes = 2;

  void Write(uint8_t* pixel, Channels channels) {
    last_ = {channels.blue + (last_.blue & 7), channels.green + (last_.green & 7),
             channels.red + (last_.red & 7)};
    StoreWord<uint16_t>(pixel, ClampToByte(last_.red) >> 3 << 11 | ClampToByte(last_.green) >> 2 << 5 |
                                   ClampToByte(last_.blue) >> 3);
  }

 private:
  Channels last_{};
};

template <class Writer>
void ConvertWindow(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride) {
  for (int32_t line = 0; line < window.y.height; ++line) {
    const int32_t chromaLine = std::min(line / 2, window.u.height - 1);
    const uint8_t *y = window.y.Row(line), *u = window.u.Row(chromaLine), *v = window.v.Row(chromaLine);
    uint8_t* pixel = rgb + line * rgbStride;
    Writer writer;
    for (int32_t x = 0; x < window.y.width; ++x, pixel += Writer::kPixelBytes) {
      const int32_t column = std::min(x / 2, window.u.width - 1);
      writer.Write(pixel, ToChannels(y[x], u[column], v[column]));
    }
  }
}

}  // namespace

ImgYuv420ToRgbKernelTable ImgYuv420ToRgbSelectKernels(CpuFeatureFlags features) {
  ImgYuv420ToRgbKernelTable table{ConvertWindow<Rgb565Writer>, ConvertWindow<ByteWriter<3>>,
                                  ConvertWindow<ByteWriter<4>>};
  if (features & kCpuSse2) {
    table.rgb565 = ImgYuv420ToRgb565Sse2;
    table.rgb32 = ImgYuv420ToRgb32Sse2;
  }
  if (features & kCpuSsse3) table.rgb24 = ImgYuv420ToRgb24Ssse3;
  return table;
}

}  // namespace ormix
