// What the deblocking filter knows of a macroblock's edges (8.7).
#pragma once

#include <cstddef>
#include <cstdint>

#include "h264dec/macroblock.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

// The left edge of a macroblock is its vertical edge 0, the top edge its horizontal edge 0.
enum EdgeDirection : uint8_t { kVerticalEdge, kHorizontalEdge };

// Boundary strengths, by their cause.
inline constexpr uint8_t kStrengthMotion = 1;
inline constexpr uint8_t kStrengthCoded = 2;
inline constexpr uint8_t kStrengthIntra = 3;
inline constexpr uint8_t kStrengthIntraMbEdge = 4;

// A number for a reference frame or field that is the same in every slice of the current picture.
using PictureId = uint8_t;
inline constexpr PictureId kNoPicture = 0;

// QP_Y, QP_C of Cb and QP_C of Cr in bytes 0 to 2, so that all three are averaged at once.
using PackedQp = uint32_t;

// The four 4x4 blocks along the right or bottom side of a macroblock, as the macroblock beyond
// that side needs them. The motion of an intra macroblock is left as it was: it decides nothing.
struct alignas(16) MbBorder {
  MotionVector mv[2][4];    // [list][block]
  PictureId picture[2][4];  // [list][block]
  uint8_t strength[4];      // the least strength of an edge that touches the block
  PackedQp qp;
};

struct StrengthRules {
  PictureId pictures[2][1 + kMaxRefEntries];  // [list][1 + ref_idx]
  bool sliceB;
  bool field;
};

// The motion that stands in for list 1 outside B slices.
inline constexpr H264DecMbMotion kUnusedMotion = {{}, {{-1, -1, -1, -1}, {-1, -1, -1, -1}}};

struct alignas(16) MbEdges {
  uint8_t strength[2][4][4];  // [direction][edge][segment]; 4 comes only for a whole edge 0
  PackedQp outerQp[2];        // [direction]: the average across edge 0
  PackedQp innerQp;
  uint32_t active;  // bit 4 * direction + edge: the edge is filtered and has a strength
};

// The thresholds of Tables 8-16 and 8-17 for one quantiser, the slice's offsets included.
struct alignas(8) EdgeLimits {
  uint8_t tc0[4];  // [strength]
  uint8_t alpha;
  uint8_t beta;
};

}  // namespace ormix::h264
