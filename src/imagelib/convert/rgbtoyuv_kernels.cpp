// The full-range converters from RGB to I420, and the choice among members.
#include "imagelib/convert/rgbtoyuv_kernels.h"

#include "dsp/colour.h"
#include "dsp/rgb_to_i420.h"

namespace ormix {
namespace {

// Turns RGB into I420 with kernels chosen by pixel size and processor. ConvertFullRange walks
// blocks of two by two pixels and gets each colour from FullRange, which looks 16-bit pixels up
// and computes the others. BuildRgb565Table must have filled the table before a 16-bit conversion.
template <int32_t kPixelBytes>
YuvColour FullRange(const uint8_t* pixel, const Rgb565Table* table) {
  if constexpr (kPixelBytes == 2) return (*table)[LoadWord<uint16_t>(pixel)].colour;
  return RgbToYuv({pixel[2], pixel[1], pixel[0]});
}

template <int32_t kPixelBytes>
void ConvertFullRange(const RgbSource& rgb, const YuvPlanes& yuv) {
  const Rgb565Table* table = rgb.table;
  const ptrdiff_t blocks = yuv.u.width;
  for (ptrdiff_t top = 0; top < yuv.y.height; top += 2) {
    // The signed stride makes this the next line of the picture in either line order.
    const uint8_t *upper = rgb.top + top * rgb.stride, *lower = upper + rgb.stride;
    uint8_t *upperY = yuv.y.Row(top), *lowerY = yuv.y.Row(top + 1), *u = yuv.u.Row(top / 2),
            *v = yuv.v.Row(top / 2);
    const auto colour = [&](const uint8_t* line, ptrdiff_t x) {
      return FullRange<kPixelBytes>(line + x * kPixelBytes, table);
    };
    for (ptrdiff_t i = 0; i < blocks; ++i) {
      const YuvColour corner = colour(upper, 2 * i);
      upperY[2 * i] = corner.y;
      upperY[2 * i + 1] = colour(upper, 2 * i + 1).y;
      lowerY[2 * i] = colour(lower, 2 * i).y;
      lowerY[2 * i + 1] = colour(lower, 2 * i + 1).y;
      u[i] = corner.u;
      v[i] = corner.v;
    }
  }
}

// Drops the table, so that converters without one fit the kernel type.
template <auto Convert>
void ConvertStudioRange(const RgbSource& rgb, const YuvPlanes& yuv) {
  Convert(rgb.top, rgb.stride, yuv);
}

}  // namespace

void BuildRgb565Table(Rgb565Table& table) {
  // Covers all 65,536 values of a 16-bit pixel, so the lookup needs no range check.
  for (uint32_t pixel = 0; pixel < table.size(); ++pixel) {
    table[pixel].colour = RgbToYuv(UnpackRgb565(pixel));
  }
}

// The slots are filled in the order 32, 24, 16 bits.
ImgRgbToYuvKernelTable ImgRgbToYuvSelectKernels(CpuFeatureFlags features) {
  if (features & kCpuSsse3)
    return {ConvertStudioRange<RgbToI420Ssse3<4>>, ConvertStudioRange<RgbToI420Ssse3<3>>,
            ConvertFullRange<2>};
  if (features & kCpuSse)
    return {ConvertStudioRange<RgbToI420<4>>, ConvertStudioRange<RgbToI420<3>>, ConvertFullRange<2>};
  return {ConvertFullRange<4>, ConvertFullRange<3>, ConvertFullRange<2>};
}

}  // namespace ormix
