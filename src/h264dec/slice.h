// What the macroblock layers need of a slice header and of the parameter sets that it names.
// Every value has been range-checked.
#pragma once

#include <cstdint>

#include "h264dec/picture.h"

namespace ormix::h264 {

inline constexpr int kMaxRefEntries = 32;
inline constexpr int kMaxQp = 51;

enum SliceType : uint8_t { kSliceP = 0, kSliceB = 1, kSliceI = 2 };

constexpr int ListCount(SliceType type) { return type == kSliceB ? 2 : type == kSliceP ? 1 : 0; }

// LevelScale of 8.5.9 (scaling matrix times normAdjust), each table in the column-major order of
// the coefficients: (x, y) at 4x + y or 8x + y.
struct LevelScales {
  uint16_t block4x4[2][3][6][16];  // [intra, inter][Y, Cb, Cr][QP % 6]
  uint16_t block8x8[2][6][64];     // [intra, inter][QP % 6]
};

struct RefList {
  int32_t activeCount;  // num_ref_idx_active, 1 to 32: it decides how ref_idx is coded
  int32_t count;        // entries that a ref_idx may name, 1 to 32; any of them may be empty
  H264DecRefListEntry entries[kMaxRefEntries];
};

enum class Weighting : uint8_t { kDefault, kExplicit, kImplicit };

struct PredWeight {
  int16_t weight;  // 1 << denominator where the header gives none
  int16_t offset;
};

// pred_weight_table().
struct PredWeightTable {
  uint8_t lumaLog2Denom;                     // 0 to 7
  uint8_t chromaLog2Denom;                   // 0 to 7
  PredWeight entries[2][kMaxRefEntries][3];  // [list][ref_idx][Y, Cb, Cr]
};

struct SliceParams {
  SliceType type;
  uint32_t firstMb;  // at or beyond the picture's coded macroblocks, the slice is empty
  uint8_t qp;        // SliceQP, 0 to 51

  bool cabac;            // entropy_coding_mode_flag
  uint8_t cabacInitIdc;  // 0 to 2
  bool highProfile;
  bool transform8x8Mode;
  bool constrainedIntraPred;
  bool direct8x8Inference;
  int8_t chromaQpOffset[2];  // Cb, Cr
  const LevelScales* levelScales;

  uint8_t disableDeblockingIdc;  // 0 to 2
  int8_t filterOffsetA;          // -12 to 12
  int8_t filterOffsetB;

  // P slices have list 0, B slices both. The first entry of list 1 is the colocated picture, and
  // is not empty.
  RefList lists[2];
  Weighting weighting;
  PredWeightTable weights;  // only with Weighting::kExplicit
};

}  // namespace ormix::h264
