// The converters from I420 to RGB. All members of a slot give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/picture.h"
#include "frame/cpu.h"

namespace ormix {

// Converts as many pixels as window.y has. Chroma planes that end too early repeat their last column and
// line. rgbStride is negative for a bottom-up picture.
using ImgYuv420ToRgbKernel = void (*)(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride);

struct ImgYuv420ToRgbKernelTable {
  ImgYuv420ToRgbKernel rgb565, rgb24, rgb32;
};

ImgYuv420ToRgbKernelTable ImgYuv420ToRgbSelectKernels(CpuFeatureFlags features);

void ImgYuv420ToRgb565Sse2(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride);
void ImgYuv420ToRgb24Ssse3(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride);
void ImgYuv420ToRgb32Sse2(const ConstYuvPlanes& window, uint8_t* rgb, ptrdiff_t rgbStride);

}  // namespace ormix
