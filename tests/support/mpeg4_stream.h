// Cuts an MPEG-4 visual elementary stream into the inputs of its VOPs.
#pragma once

#include <span>
#include <vector>

#include "support/buffer.h"

namespace ormix::test {

// Each input ends at the first start code after its VOP's, so headers go with the VOP that follows them.
inline std::vector<Buffer> SplitMpeg4Vops(std::span<const uint8_t> stream) {
  constexpr uint8_t kVopCode = 0xB6;
  std::vector<Buffer> inputs;
  size_t start = 0;
  bool inVop = false;
  for (size_t i = 0; i + 3 < stream.size(); ++i) {
    if (stream[i] != 0 || stream[i + 1] != 0 || stream[i + 2] != 1) continue;
    if (inVop) {
      inputs.emplace_back(stream.subspan(start, i - start));
      start = i;
    }
    inVop = stream[i + 3] == kVopCode;
  }
  if (start < stream.size()) inputs.emplace_back(stream.subspan(start));
  return inputs;
}

}  // namespace ormix::test
