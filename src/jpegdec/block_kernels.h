// From a block's coefficients to its samples. The two inverse DCTs may differ by 1 in a sample.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/cpu.h"

namespace ormix::jpeg {

// Dequantises (keeping 16 bits of each product), transforms, adds 128 and clamps. Leaves coef zeroed.
using JpegDecReconstructBlock = void (*)(int16_t coef[64], const uint16_t quant[64], uint8_t* out,
                                         ptrdiff_t pitch);

struct BlockKernels {
  JpegDecReconstructBlock any;
  JpegDecReconstructBlock dcOnly;  // gives the same samples for a block without AC coefficients
};

BlockKernels JpegDecSelectKernels(CpuFeatureFlags features);
BlockKernels JpegDecKernelsSse2();

}  // namespace ormix::jpeg
