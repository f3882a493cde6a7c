// The deinterlacers of one plane, which the decoders and IMG_DEINTERLACE share. Field A passes through, and
// field B, whose row i lies between rows i and i + 1 of field A, is rebuilt.
#pragma once

#include <array>

#include "dsp/plane.h"
#include "frame/cpu.h"

namespace ormix {

enum DeinterlaceMode : uint32_t {
  kDeinterlaceMedian,
  kDeinterlaceLineDouble,
  kDeinterlaceMotionAdaptive,
  kDeinterlacePreviousField,
};

// The rows of work memory that the motion-adaptive modes need.
inline constexpr int32_t kDeinterlaceWorkRows = 10;

// Strides step from one row of a field to its next; height counts the rows of both fields. The destination
// may be the source. Nothing needs alignment or padding. prevField, width * height / 2 bytes, carries the
// state of kDeinterlacePreviousField from picture to picture.
using VidDecDeinterlaceFunc = void (*)(const uint8_t* srcA, const uint8_t* srcB, ptrdiff_t srcStride,
                                       uint8_t* dstA, uint8_t* dstB, ptrdiff_t dstStride, int32_t width,
                                       int32_t height, uint8_t* work, uint8_t* prevField, int32_t reserved);

// By mode. The plain members of kDeinterlaceMedian and kDeinterlacePreviousField give other pictures than the
// SIMD members, which define the output.
using VidDecDeinterlacers = std::array<VidDecDeinterlaceFunc, 4>;

VidDecDeinterlacers VidDecDeinterlaceSelect(CpuFeatureFlags features);

inline const VidDecDeinterlacers& VidDecDeinterlaceTable() {
  return PatchedKernels<VidDecDeinterlaceSelect>();
}

// Fills the process-wide tables that the decoders share: the one above, and the colour converters'.
void VidDecSharedKernelsInit();

}  // namespace ormix
