// Comb detection with line averaging: in the odd rows of a plane, each combed group of eight samples becomes
// the mean of the rows around it. The members differ in their test and in their last rows and columns; the
// SSE2 member defines the output.
#pragma once

#include "dsp/plane.h"
#include "frame/cpu.h"

namespace ormix {

// Works in place, on a plane whose sizes are multiples of 4.
using ImgDeinterlaceCombKernel = void (*)(Plane plane);

ImgDeinterlaceCombKernel ImgDeinterlaceSelectCombKernel(CpuFeatureFlags features);
void ImgDeinterlaceCombAverageSse2(Plane plane);

}  // namespace ormix
