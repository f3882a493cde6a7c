// The orders in which coefficients and scaling lists are coded (H.264 8.5.6 and 8.5.7).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dsp/zigzag.h"

namespace ormix::h264 {

// Raster positions in scan order. 8x8 blocks of frames use the shared kZigzag8x8.
inline constexpr uint8_t kZigzag4x4[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};
inline constexpr uint8_t kFieldScan4x4[16] = {0, 4, 1, 8, 12, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
inline constexpr uint8_t kFieldScan8x8[64] = {0,  8,  16, 1,  9,  24, 32, 17, 2,  25, 40, 48, 56, 33, 10, 3,
                                              18, 41, 49, 57, 26, 11, 4,  19, 34, 42, 50, 58, 27, 12, 5,  20,
                                              35, 43, 51, 59, 28, 13, 6,  21, 36, 44, 52, 60, 29, 14, 22, 37,
                                              45, 53, 61, 30, 7,  15, 38, 46, 54, 62, 23, 31, 39, 47, 55, 63};

// The same scan as column-major positions.
template <size_t kCount>
constexpr std::array<uint8_t, kCount> Transposed(const uint8_t (&rasterScan)[kCount]) {
  constexpr int kSide = kCount == 16 ? 4 : 8;
  std::array<uint8_t, kCount> scan = std::to_array(rasterScan);
  for (uint8_t& position : scan) position = static_cast<uint8_t>(position % kSide * kSide + position / kSide);
  return scan;
}

}  // namespace ormix::h264
