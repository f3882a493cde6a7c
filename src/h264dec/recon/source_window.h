// A copy of the reference samples that one block is interpolated from. Pictures have borders only
// at their sides, so a block that reaches above or below its reference reads this instead.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ormix::h264 {

// What the six-tap filter reads around a luma block, in both directions.
inline constexpr int kTapsBefore = 2;
inline constexpr int kTapsAfter = 3;

template <int kWidth, int kBefore, int kAfter>
class SourceWindow {
 public:
  static constexpr ptrdiff_t kStride = kWidth;

  // Returns the copy of the block at (x, y), where rows outside the plane's `rows` repeat the
  // nearest one.
  const uint8_t* Fetch(const uint8_t* plane, ptrdiff_t stride, int rows, ptrdiff_t x, ptrdiff_t y,
                       int height) {
    for (int i = 0; i < kBefore + height + kAfter; ++i) {
      const ptrdiff_t row = std::clamp<ptrdiff_t>(y - kBefore + i, 0, rows - 1);
      std::memcpy(samples_ + i * kStride, plane + row * stride + x - kBefore, kWidth);
    }
    return samples_ + kBefore * kStride + kBefore;
  }

 private:
  alignas(32) uint8_t samples_[(kBefore + kWidth / 2 + kAfter) * kStride];
};

using LumaWindow = SourceWindow<32, kTapsBefore, kTapsAfter>;
using ChromaWindow = SourceWindow<16, 0, 1>;

}  // namespace ormix::h264
