// Scaling matrices: their syntax, the fall-back rules and the dequantisation tables.
#pragma once

#include <cstdint>

#include "h264dec/bit_reader.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

// Intra Y, Cb, Cr and inter Y, Cb, Cr of 4x4 blocks, then intra Y and inter Y of 8x8 blocks.
inline constexpr int kScalingLists4x4 = 6;
inline constexpr int kScalingLists = 8;

// The scaling lists of one parameter set; all zero when it has none.
struct ScalingMatrix {
  enum class Source : uint8_t { kFallBack, kDefault, kCoded };

  bool present;
  Source sources[kScalingLists];
  uint8_t lists4x4[kScalingLists4x4][16];  // raster order
  uint8_t lists8x8[kScalingLists - kScalingLists4x4][64];
};

// Reads the present flag and then, if it is set, the first `listCount` lists.
void ParseScalingMatrix(H264DecBitReader& reader, int listCount, ScalingMatrix* matrix);

// Chooses every list by Table 7-2 and multiplies it out.
void H264DecBuildLevelScale(const ScalingMatrix& sequence, const ScalingMatrix& picture, LevelScales* scales);

}  // namespace ormix::h264
