// Reads and predicts the motion vectors of an inter macroblock.
#pragma once

#include "dsp/bit_reader.h"
#include "mpeg4dec/kernels.h"

namespace ormix::mpeg4 {

// Fills mb.info->vectors as mb.motion asks, and for Motion::kFields mb.fields too. False for a bad code.
[[nodiscard]] bool Mpeg4DecReadMotion(BitReader& reader, const Mpeg4DecKernelTable& kernels,
                                      Mpeg4DecMbContext& mb, const Neighbours& neighbours, int fcode);

}  // namespace ormix::mpeg4
