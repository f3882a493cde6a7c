// The blocks of an intra macroblock, in an I-VOP or a P-VOP.
#pragma once

#include "mpeg4dec/headers.h"
#include "mpeg4dec/kernels.h"

namespace ormix::mpeg4 {

struct IntraCoding {
  bool separateDc;  // the DC has a code of its own
  bool alternateVerticalScan;
};

// Reads and predicts the levels of mb.blocks, and keeps their predictors in mb.info. False for bad data.
[[nodiscard]] bool Mpeg4DecDecodeIntraMb(BitReader& reader, Mpeg4DecMbContext& mb,
                                         const Neighbours& neighbours, IntraCoding coding);

// Turns those levels into mb.samples.
void Mpeg4DecReconstructIntraMb(const Mpeg4DecKernelTable& kernels, const Layer& layer,
                                Mpeg4DecMbContext& mb);

}  // namespace ormix::mpeg4
