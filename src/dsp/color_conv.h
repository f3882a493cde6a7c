// The decoders' table of whole-picture converters between I420, B G R and U Y V Y, with a comb repair.
// The members called MMX and SSE have the arithmetic of those instruction sets, and are written with SSE2.
#pragma once

#include "dsp/picture.h"
#include "frame/cpu.h"

namespace ormix {

// Each converts exactly as many pixels as yuv.y has; its sizes are even. `packed` is the picture's first
// line, and its stride is negative for a bottom-up picture.
using ColorConvFromI420 = void (*)(uint8_t* packed, ptrdiff_t stride, const ConstYuvPlanes& yuv);
using ColorConvToI420 = void (*)(const uint8_t* packed, ptrdiff_t stride, const YuvPlanes& yuv);
// Replaces eight samples by the mean of the lines around them if they are combed, and tells whether it did.
using ColorConvFixComb = bool (*)(uint8_t* samples, ptrdiff_t stride);

struct ColorConvKernelTable {
  ColorConvFromI420 i420ToRgb24;  // the MMX member has coarser weights
  ColorConvFromI420 i420ToUyvy;
  ColorConvToI420 rgb24ToI420;
  ColorConvToI420 uyvyToI420;
  ColorConvFixComb fixComb8;  // the plain member has a stricter test, and the MMX member rounds down
};

ColorConvKernelTable ColorConvSelectKernels(CpuFeatureFlags features);
void ColorConvSelectC(ColorConvKernelTable& table);
void ColorConvSelectMmx(ColorConvKernelTable& table);
void ColorConvSelectSse(ColorConvKernelTable& table);

// The plain members, with which the others finish their lines.
void ColorConvI420ToUyvy(uint8_t* packed, ptrdiff_t stride, const ConstYuvPlanes& yuv);
void ColorConvUyvyToI420(const uint8_t* packed, ptrdiff_t stride, const YuvPlanes& yuv);

}  // namespace ormix
