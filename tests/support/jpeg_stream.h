// Cuts a Motion-JPEG file into its pictures.
#pragma once

#include <span>
#include <vector>

#include "support/buffer.h"

namespace ormix::test {

// Each picture ends with its EOI marker.
inline std::vector<Buffer> SplitJpegPictures(std::span<const uint8_t> stream) {
  std::vector<Buffer> pictures;
  size_t start = 0;
  for (size_t i = 1; i < stream.size(); ++i) {
    if (stream[i - 1] != 0xFF || stream[i] != 0xD9) continue;
    pictures.emplace_back(stream.subspan(start, i + 1 - start));
    start = i + 1;
  }
  return pictures;
}

}  // namespace ormix::test
