// Reads the transform coefficients of a macroblock's blocks. False stands for a code that has no meaning, or
// a run that leaves the block.
#pragma once

#include <cstdint>

#include "dsp/bit_reader.h"
#include "mpeg4dec/macroblock.h"

namespace ormix::mpeg4 {

// An intra block's DC difference, where it has a code of its own.
[[nodiscard]] bool Mpeg4DecReadIntraDc(BitReader& reader, bool luma, int16_t& difference);

// An intra block's levels from scan position `start` on, into a cleared block.
[[nodiscard]] bool Mpeg4DecReadBlockCoeffs(BitReader& reader, Block& block, const uint8_t scan[64],
                                           int start);

// Fills count cleared inter blocks (at least one), dequantised by the H.263 method, or with their levels if
// quantiser is 0.
[[nodiscard]] bool Mpeg4DecReadInterCoeffs(BitReader& reader, Block* blocks, int count,
                                           const uint8_t scan[64], int32_t quantiser);

}  // namespace ormix::mpeg4
