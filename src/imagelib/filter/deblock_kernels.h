// The deblocking filter's kernels. The two members differ in the edges that they visit, in their tests and in
// their rounding; the SSE2 member defines the output.
//
// A line that crosses an edge has the samples r0 to r9, with the edge between r4 and r5. A flat segment of an
// edge is smoothed from r1 to r8. In any other, only r4 and r5 move towards each other, by as much of their
// step as the detail beside them does not explain.
#pragma once

#include "dsp/picture.h"
#include "frame/cpu.h"

namespace ormix {

using ImgDeblockKernel = void (*)(const ConstYuvPlanes& src, const YuvPlanes& dst, uint8_t quantiser);

ImgDeblockKernel ImgDeblockSelectKernel(CpuFeatureFlags features);
void ImgDeblockFrameSse2(const ConstYuvPlanes& src, const YuvPlanes& dst, uint8_t quantiser);

// Both members copy, and then filter in place.
inline void CopyUnlessInPlace(ConstPlane src, Plane dst) {
  if (src.data != dst.data) CopyPlane(src, dst);
}

}  // namespace ormix
