// What the plain and the SSE2 kernels for borders and output have in common.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dsp/comb.h"
#include "dsp/plane.h"
#include "mpeg4dec/macroblock.h"

namespace ormix::mpeg4 {

// The deblocking filter changes this many samples on either side of an edge.
inline constexpr int kDeblockReach = 3;

// Filters one line of samples, step apart, across the edge before q0. The shifts round down, so a falling
// step is smoothed more than a rising one; hosts compare against that.
inline void DeblockLine(uint8_t* q0, ptrdiff_t step, int32_t quantiser) {
  const int32_t rise = q0[0] - q0[-step];
  if (std::abs(rise) >= 2 * quantiser) return;
  for (int i = 0; i < kDeblockReach; ++i) {
    uint8_t &p = q0[(-1 - i) * step], &q = q0[i * step];
    p = ClampToByte(p + (rise >> (i + 1)));
    q = ClampToByte(q - (rise >> (i + 1)));
  }
}

// Eight is one of the groups of eight samples in dsp/comb.h.
template <class Eight>
void CopyWithoutComb(uint8_t* dst, const uint8_t* line, ptrdiff_t stride) {
  const ptrdiff_t reach = MeasureComb<Eight>(line, stride).IsCombed() ? stride : 0;
  Eight::Mean(dst, line - reach, line + reach);
}

template <class Eight, bool kKeepFirstLine>
void Mpeg4DecDeinterlaceMb(const MbSamples& src, const MbSamples& dst) {
  for (int block = 0; block < kBlocks; ++block) {
    const MbSamples::Place from = src.OfBlock(block, false), to = dst.OfBlock(block, false);
    const bool keepFirstLine = kKeepFirstLine && block != 2 && block != 3;
    for (int y = 0; y < 8; ++y) {
      if (y % 2 == 1 || (y == 0 && keepFirstLine)) {
        std::memcpy(to.data + y * to.stride, from.data + y * from.stride, 8);
      } else {
        CopyWithoutComb<Eight>(to.data + y * to.stride, from.data + y * from.stride, from.stride);
      }
    }
  }
}

}  // namespace ormix::mpeg4
