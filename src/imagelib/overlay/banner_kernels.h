// The banner kernels. The plain and the SSE2 member of a slot give the same bytes.
#pragma once

#include <cstdint>

#include "dsp/plane.h"
#include "frame/cpu.h"

namespace ormix {

// Paints a part of a plane. Every line repeats the four bytes of pattern from its start, the low byte first.
// A blend turns a byte p under a byte c into (p (255 - alpha) + c alpha) >> 8; a fill ignores alpha.
using ImgBannerKernel = void (*)(Plane part, uint32_t pattern, uint8_t alpha);

struct ImgBannerKernelTable {
  ImgBannerKernel fill, blend;
};

ImgBannerKernelTable ImgBannerSelectKernels(CpuFeatureFlags features);
ImgBannerKernelTable ImgBannerKernelsSse2();

constexpr uint8_t PatternByte(uint32_t pattern, int32_t x) {
  return static_cast<uint8_t>(pattern >> 8 * (x & 3));
}

constexpr uint8_t BlendByte(uint8_t sample, uint8_t colour, uint8_t alpha) {
  return (sample * (255 - alpha) + colour * alpha) >> 8;
}

}  // namespace ormix
