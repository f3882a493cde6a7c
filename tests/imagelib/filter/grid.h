// Planes for the filters' models, and their images in exact-size buffers.
#pragma once

#include <algorithm>

#include "dsp/plane.h"
#include "support/buffer.h"

namespace ormix::test {

struct Grid {
  int width, height;
  std::vector<int> samples = std::vector<int>(static_cast<size_t>(width) * height);

  int& operator()(int x, int y) { return samples[y * width + x]; }
  // A position outside has the value of the nearest sample.
  int At(int x, int y) const {
    return samples[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)];
  }

  // Ends with the last sample. The padding between rows is 0xEE.
  Buffer Laid(int stride) const {
    Buffer buffer(height ? (height - 1) * stride + width : 0, 0xEE);
    for (int i = 0; i < width * height; ++i) buffer[i / width * stride + i % width] = samples[i];
    return buffer;
  }
};

template <class Sample>
Grid MakeGrid(int width, int height, Sample sample) {
  Grid grid{width, height};
  for (int i = 0; i < width * height; ++i) grid.samples[i] = ClampToByte(sample(i % width, i / width));
  return grid;
}

inline int Mean(int a, int b) { return (a + b + 1) / 2; }

}  // namespace ormix::test
