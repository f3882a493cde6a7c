// The plain converters, and the choice among members.
#include "dsp/color_conv.h"

#include "dsp/comb.h"
#include "dsp/rgb_to_i420.h"

namespace ormix {
namespace {

// Studio-range BT.601.
struct ColorConvYuvToRgbTables {
  // Terms are scaled by 8192, so 9535 stands for about 1.164.
  static constexpr int32_t kFractionBits = 13;
  int32_t luma[256], blueByU[256], greenByU[256], greenByV[256], redByV[256];
};

constexpr ColorConvYuvToRgbTables ColorConvBuildYuvToRgbTables() {
  ColorConvYuvToRgbTables tables{};
  for (int32_t i = 0; i < 256; ++i) {
    // Luma 16 gives 0, and 235 gives 2088165, which the shift by 13 brings down to 254 because
    // nothing is added for rounding.
    tables.luma[i] = 9535 * (i - 16);
    tables.blueByU[i] = 16531 * (i - 128);
    tables.greenByU[i] = 3203 * (i - 128);
    tables.greenByV[i] = 6660 * (i - 128);
    tables.redByV[i] = 13074 * (i - 128);
  }
  return tables;
}

constexpr ColorConvYuvToRgbTables kTerms = ColorConvBuildYuvToRgbTables();

void ColorConvI420ToRgb24(uint8_t* packed, ptrdiff_t stride, const ConstYuvPlanes& yuv) {
  for (ptrdiff_t y = 0; y < yuv.y.height; ++y) {
    for (ptrdiff_t x = 0; x < yuv.y.width; ++x) {
      const int32_t luma = kTerms.luma[yuv.y.Row(y)[x]];
      const uint8_t u = yuv.u.Row(y / 2)[x / 2], v = yuv.v.Row(y / 2)[x / 2];
      uint8_t* pixel = packed + y * stride + 3 * x;
      // The order of the list makes the bytes B, G, R. A shifted sum can be negative or above 255,
      // hence the clamp.
      for (const int32_t term :
           {kTerms.blueByU[u], -kTerms.greenByU[u] - kTerms.greenByV[v], kTerms.redByV[v]})
        *pixel++ = ClampToByte((luma + term) >> ColorConvYuvToRgbTables::kFractionBits);
    }
  }
}

bool ColorConvFixComb8(uint8_t* samples, ptrdiff_t stride) {
  return RepairClearComb<EightSamples>(samples, stride);
}

}  // namespace

void ColorConvI420ToUyvy(uint8_t* packed, ptrdiff_t stride, const ConstYuvPlanes& yuv) {
  for (ptrdiff_t y = 0; y < yuv.y.height; ++y) {
    for (ptrdiff_t x = 0; x < yuv.y.width; ++x) {
      uint8_t* pixel = packed + y * stride + 2 * x;
      pixel[0] = (x % 2 ? yuv.v : yuv.u).Row(y / 2)[x / 2];
      pixel[1] = yuv.y.Row(y)[x];
    }
  }
}

void ColorConvUyvyToI420(const uint8_t* packed, ptrdiff_t stride, const YuvPlanes& yuv) {
  for (ptrdiff_t y = 0; y < yuv.y.height; y += 2) {
    for (ptrdiff_t x = 0; x < yuv.y.width; ++x) {
      // Each step takes two lines, so an odd height would run one line too far. Their chroma is
      // averaged with halves rounded up: 10 and 11 give 11.
      const uint8_t *upper = packed + y * stride + 2 * x, *lower = upper + stride;
      (x % 2 ? yuv.v : yuv.u).Row(y / 2)[x / 2] = (upper[0] + lower[0] + 1) >> 1;
      yuv.y.Row(y)[x] = upper[1];
      yuv.y.Row(y + 1)[x] = lower[1];
    }
  }
}

void ColorConvSelectC(ColorConvKernelTable& table) {
  table = {ColorConvI420ToRgb24, ColorConvI420ToUyvy, RgbToI420<3>, ColorConvUyvyToI420, ColorConvFixComb8};
}

ColorConvKernelTable ColorConvSelectKernels(CpuFeatureFlags features) {
  ColorConvKernelTable table;
  // The plain set comes first because the table starts uninitialised. The MMX step then replaces
  // all five entries, so the SSE and SSSE3 steps must follow it or their single entries would be
  // lost.
  ColorConvSelectC(table);
  if (features & kCpuMmx) ColorConvSelectMmx(table);
  if (features & kCpuSse) ColorConvSelectSse(table);
  if (features & kCpuSsse3) table.rgb24ToI420 = RgbToI420Ssse3<3>;
  return table;
}

}  // namespace ormix
