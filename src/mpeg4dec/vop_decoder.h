// Decodes the macroblocks of one I-VOP or P-VOP.
#pragma once

#include "mpeg4dec/headers.h"
#include "mpeg4dec/image.h"
#include "mpeg4dec/output.h"

namespace ormix::mpeg4 {

// The memory that VOPs are decoded in, laid out for the layer's size.
struct PictureMemory {
  Mpeg4DecFrame current, reference;
  Mpeg4DecMbInfo* records;     // in raster order
  uint8_t* quarterSampleWork;  // kQuarterSampleWorkBytes
};

// Into memory.current, and through the writer if there is one. After a failure, both hold the macroblocks
// before it.
Status Mpeg4DecDecodeVop(const Mpeg4DecKernelTable& kernels, BitReader reader, const Layer& layer,
                         const Vop& vop, const PictureMemory& memory, const PictureWriter* writer);

}  // namespace ormix::mpeg4
