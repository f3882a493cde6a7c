// The temporal noise filter's kernels. The two members are different algorithms: the SSE2 one adapts to the
// plane's noise level, and the plain one blends blocks by their change alone.
#pragma once

#include "dsp/plane.h"
#include "frame/cpu.h"

namespace ormix {

inline constexpr int32_t kMaxNoiseLevel = 29;

// The work memory for planes up to so wide.
constexpr uint64_t TemporalWorkBytes(uint64_t width) { return 37 * width + 864; }

// Writes the filtered plane into both planes, whose sides are multiples of 4. Returns the noise level for the
// next picture.
using ImgTemporalFilterKernel = int32_t (*)(Plane picture, Plane previous, int32_t noiseLevel, uint8_t* work);

ImgTemporalFilterKernel ImgTemporalFilterSelectKernel(CpuFeatureFlags features);
int32_t ImgTemporalFilterAdaptiveSse2(Plane picture, Plane previous, int32_t noiseLevel, uint8_t* work);

}  // namespace ormix
