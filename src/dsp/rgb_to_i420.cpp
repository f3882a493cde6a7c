// The plain converter from RGB to I420.
#include "dsp/rgb_to_i420.h"

namespace ormix {

// Works in 2x2 blocks: each pixel gets its own luma, and the block's channel sums give one U and
// one V.
template <int32_t kPixelBytes>
void RgbToI420(const uint8_t* rgb, ptrdiff_t rgbStride, const YuvPlanes& yuv) {
  for (ptrdiff_t top = 0; top < yuv.y.height; top += 2) {
    for (ptrdiff_t left = 0; left < yuv.y.width; left += 2) {
      int32_t blue = 0, green = 0, red = 0;
      for (int32_t corner = 0; corner < 4; ++corner) {
        const ptrdiff_t x = left + corner % 2, y = top + corner / 2;
        const uint8_t* pixel = rgb + y * rgbStride + x * kPixelBytes;
        const int32_t b = pixel[0], g = pixel[1], r = pixel[2];
        // The weights add up to 220, so white gives 219 + 16 = 235.
        yuv.y.Row(y)[x] = ((66 * r + 129 * g + 25 * b) >> 8) + 16;
        blue += b;
        green += g;
        red += r;
      }
      // The shift by 10 covers the scale of 256 and the four pixels. The weights cancel out, so
      // grey gives 128.
      yuv.u.Row(top / 2)[left / 2] = ((112 * blue - 74 * green - 38 * red) >> 10) + 128;
      yuv.v.Row(top / 2)[left / 2] = ((112 * red - 94 * green - 18 * blue) >> 10) + 128;
    }
  }
}

template void RgbToI420<3>(const uint8_t*, ptrdiff_t, const YuvPlanes&);
template void RgbToI420<4>(const uint8_t*, ptrdiff_t, const YuvPlanes&);

}  // namespace ormix
