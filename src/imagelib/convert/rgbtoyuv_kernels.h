// The kernels of IMG_RGBTOYUV. For 24 and 32 bits, the members that every x86-64 processor gets give studio
// range and averaged chroma; the plain ones give full range and the chroma of a block's top-left pixel, as 16
// bits do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dsp/picture.h"
#include "frame/cpu.h"

namespace ormix {

struct alignas(4) Rgb565Entry {
  YuvColour colour;
};
using Rgb565Table = std::array<Rgb565Entry, 1 << 16>;

void BuildRgb565Table(Rgb565Table& table);

struct RgbSource {
  const uint8_t* top;  // the picture's first line
  ptrdiff_t stride;    // bytes; negative for a bottom-up picture
  const Rgb565Table* table;
};

// Converts as many pixels as yuv.y has. Its sizes are even.
using ImgRgbToYuvKernel = void (*)(const RgbSource& rgb, const YuvPlanes& yuv);

struct ImgRgbToYuvKernelTable {
  ImgRgbToYuvKernel rgb32, rgb24, rgb565;
};

ImgRgbToYuvKernelTable ImgRgbToYuvSelectKernels(CpuFeatureFlags features);

}  // namespace ormix
