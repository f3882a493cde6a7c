// The walk of the SIMD loops along a line.
#pragma once

#include "dsp/sse2.h"

namespace ormix::scale {

// Calls block(x) for blocks that cover count >= kBlock elements. The last overlaps its neighbour if it must,
// so that nothing past the line is touched.
template <int32_t kBlock, class Block>
void ForBlocks(int32_t count, Block block) {
  const int32_t last = count - kBlock;
  for (int32_t x = 0; x < last; x += kBlock) block(x);
  block(last);
}

}  // namespace ormix::scale
