// The plain derivation of boundary strengths (8.7.2.1).
#include <algorithm>
#include <cstdlib>

#include "h264dec/recon/kernels.h"

namespace ormix::h264 {
namespace {

// One 4x4 block; the fields are those of MbBorder.
struct Block {
  MotionVector mv[2];
  PictureId picture[2];
  uint8_t strength;
};

Block BlockOf(const MbBorder& border, int i) {
  return {
      {border.mv[0][i], border.mv[1][i]}, {border.picture[0][i], border.picture[1][i]}, border.strength[i]};
}

// `x` and `y` count 4x4 blocks. An intra block returns at once with the top strength, so its
// motion is not read.
Block BlockOf(const H264DecMbRecord& mb, const StrengthRules& rules, int x, int y) {
  if (IsIntra(mb.mbType)) return {{}, {}, kStrengthIntraMbEdge};
  const int quadrant = y / 2 * 2 + x / 2;
  // Bits go by quadrant, then by block within it: x = 3, y = 2 is quadrant 3 and bit 13.
  const bool coded = (mb.lumaCoded >> (4 * quadrant + y % 2 * 2 + x % 2) & 1) != 0;
  Block block = {{}, {}, coded ? kStrengthCoded : uint8_t{0}};
  for (int list = 0; list < (rules.sliceB ? 2 : 1); ++list) {
    block.mv[list] = mb.motion->mv[list][4 * y + x];
    // The offset of 1 lets a `ref` of -1 read entry 0. Outside B slices list 1 keeps its zeros.
    block.picture[list] = rules.pictures[list][1 + mb.motion->ref[list][quadrant]];
  }
  return block;
}

void Keep(MbBorder& border, int i, const Block& block) {
  border.strength[i] = block.strength;
  // The old motion may stay, since a strength above zero keeps MoveAlike() from being asked.
  if (block.strength == kStrengthIntraMbEdge) return;
  for (int list = 0; list < 2; ++list) {
    border.mv[list][i] = block.mv[list];
    border.picture[list][i] = block.picture[list];
  }
}

// Two blocks move alike if their predictions can be paired off, whichever lists they come from.
bool MoveAlike(const Block& p, const Block& q, bool field) {
  const auto match = [&](int pList, int qList) {
    // With y of 5 and 7 the blocks match in a frame but not in a field.
    return p.picture[pList] == q.picture[qList] && std::abs(p.mv[pList].x - q.mv[qList].x) < 4 &&
           std::abs(p.mv[pList].y - q.mv[qList].y) < (field ? 2 : 4);
  };
  return (match(0, 0) && match(1, 1)) || (match(0, 1) && match(1, 0));
}

uint8_t HighestStrength(const H264DecMbRecord& mb, int direction, int edge, bool field) {
  // Odd edges lie inside an 8x8 transform block, so even differing motion gives them no strength.
  if (mb.transform8x8 && edge % 2 == 1) return 0;
  if (edge > 0 || (field && direction == kHorizontalEdge)) return kStrengthIntra;
  return kStrengthIntraMbEdge;
}

// `left` and `top` come in with the neighbours' blocks and go out with this macroblock's right
// column and bottom row, so macroblocks must come in decoding order.
void DeblockStrength(const H264DecMbRecord& mb, const StrengthRules& rules, MbBorder& left, MbBorder& top,
                     MbEdges& edges) {
  edges.active = 0;
  for (const int direction : {kVerticalEdge, kHorizontalEdge}) {
    MbBorder& border = direction == kVerticalEdge ? left : top;
    for (int segment = 0; segment < 4; ++segment) {
      Block p = BlockOf(border, segment);
      for (int edge = 0; edge < 4; ++edge) {
        const Block q = direction == kVerticalEdge ? BlockOf(mb, rules, edge, segment)
                                                   : BlockOf(mb, rules, segment, edge);
        // The stronger side decides; motion counts only when neither side is intra or coded.
        uint8_t strength = std::max(p.strength, q.strength);
        if (strength == 0 && !MoveAlike(p, q, rules.field)) strength = kStrengthMotion;
        // An intra macroblock starts with 4 on edge 2 and is cut to 3 here.
        strength = std::min(strength, HighestStrength(mb, direction, edge, rules.field));
        edges.strength[direction][edge][segment] = strength;
        // One segment with a strength is enough to set the edge's bit.
        if (strength != 0) edges.active |= 1U << (4 * direction + edge);
        p = q;
      }
      Keep(border, segment, p);
    }
  }
}

}  // namespace

void SetStrengthKernels(H264DecKernelTable& table) {
  // Both entries can share one function because it looks at `rules.sliceB` itself.
  table.deblockStrength[0] = DeblockStrength;
  table.deblockStrength[1] = DeblockStrength;
}

}  // namespace ormix::h264
