// What a parsed macroblock leaves for those after it, and how they find it.
#pragma once

#include <cstdint>
#include <cstring>

#include "h264dec/macroblock.h"

namespace ormix::h264 {

// Conversions between the numberings of the 4x4 luma blocks. The first is its own inverse.
constexpr int RasterOfBlock(int block) { return (block & 9) | (block & 2) << 1 | (block & 4) >> 1; }
constexpr int QuadrantOfRaster(int raster) { return (raster >> 2 & 2) | (raster >> 1 & 1); }
constexpr int RasterOfQuadrant(int quadrant) { return (quadrant & 2) * 4 + (quadrant & 1) * 2; }

// The blocks of a macroblock as cells of a grid, 8 wide, in which each has its left neighbour one
// cell and its upper neighbour one row before it. The borders (.) belong to other macroblocks.
//
//        .  .     .  .  .  .
//     .  9 10  . 12 13 14 15
//     . 17 18  . 20 21 22 23      Cb and luma
//        .  .  . 28 29 30 31
//     . 33 34  . 36 37 38 39      Cr
//     . 41 42
inline constexpr int kGridRow = 8;
inline constexpr int kGridCells = 48;
inline constexpr int kLumaCell = 12;
inline constexpr int kChromaCell[2] = {9, 33};

// The place of item 0 to 3 of a 2x2 group, from the first.
constexpr int CellOffset(int index) { return (index & 1) + (index >> 1) * kGridRow; }
constexpr int CellOfQuadrant(int quadrant) { return kLumaCell + 2 * CellOffset(quadrant); }

// Reference indices below 0.
inline constexpr int8_t kRefUnused = -1;  // an intra block, or one that does not use the list
inline constexpr int8_t kRefUnavailable = -2;

// The syntax of a macroblock as far as it selects the contexts of others. All zero for a skipped one.
struct MbSummary {
  uint64_t codedBlocks;  // CABAC: coded_block_flag by grid cell, and those of the DC blocks above them
  MbType mbType;
  uint8_t cbp;
  uint8_t positiveRefs;  // bit 4 * list + quadrant: a ref_idx above 0 was coded
  bool coded;            // not skipped
  bool typeAboveZero;    // mb_type is not 0: I_NxN in an I slice, B_Direct_16x16 in a B slice
  bool transform8x8;
  bool chromaModeAboveZero;
};

// The magnitudes of a coded vector difference, x in the low byte and y in the high one. They stop
// at 127, so that two can be added as they are.
using MvdMagnitudes = uint16_t;

struct alignas(16) H264DecMbNeighbour {
  MbSummary summary;
  H264DecMbMotion motion;          // an intra macroblock uses neither list
  uint8_t intraModes[16];          // Intra4x4PredMode or Intra8x8PredMode in raster order; I_NxN only
  MvdMagnitudes mvd[2][16];        // CABAC: [list][block in raster order]
  uint8_t totalCoeff[kGridCells];  // CAVLC: by grid cell
};

// A totalCoeff that no sum of two real ones reaches.
inline constexpr uint8_t kCountUnavailable = 64;

// Stands in for a macroblock outside the picture or the slice, so that few rules have to ask.
inline constexpr H264DecMbNeighbour kUnavailable = [] {
  H264DecMbNeighbour mb{};
  mb.summary.cbp = 0x0F;
  for (auto& list : mb.motion.ref) {
    for (int8_t& ref : list) ref = kRefUnavailable;
  }
  for (uint8_t& count : mb.totalCoeff) count = kCountUnavailable;
  return mb;
}();

enum Side : uint8_t { kLeft, kTop, kTopRight, kTopLeft, kSelf, kNowhere, kSideCount };

// The macroblock being parsed.
struct Macroblock {
  H264DecMbRecord* record;
  H264DecMbNeighbour* self;
  const H264DecMbNeighbour* at[kSideCount];

  const MbSummary& Left() const { return at[kLeft]->summary; }
  const MbSummary& Top() const { return at[kTop]->summary; }
  bool Has(Side side) const { return at[side] != &kUnavailable; }
};

// A 4x4 block of the current macroblock or of one around it.
struct BlockAddress {
  Side side;
  uint8_t raster;
  uint8_t quadrant;
};

// The block at (x, y), counted in blocks from the current macroblock's corner, as the block
// `current` (raster order) sees it: what is decoded later lies nowhere.
constexpr BlockAddress LocateBlock(int x, int y, int current) {
  const int raster = (y & 3) * 4 + (x & 3);
  Side side = x < 0 ? kLeft : kSelf;
  if (y < 0) {
    side = x < 0 ? kTopLeft : x < 4 ? kTop : kTopRight;
  } else if (x > 3 || (x >= 0 && RasterOfBlock(raster) > RasterOfBlock(current))) {
    side = kNowhere;
  }
  return {side, static_cast<uint8_t>(raster), static_cast<uint8_t>(QuadrantOfRaster(raster))};
}

// The neighbours A, B, C and D of 6.4.11.7 for the partitions that start at one block.
struct BlockNeighbours {
  BlockAddress a, b, d;
  BlockAddress c[3];  // for a width of 1, 2 and 4 blocks
};

inline constexpr auto kBlockNeighbours = [] {
  struct {
    BlockNeighbours of[16];
  } table{};
  for (int raster = 0; raster < 16; ++raster) {
    const auto at = [raster](int dx, int dy) {
      return LocateBlock(raster % 4 + dx, raster / 4 + dy, raster);
    };
    table.of[raster] = {at(-1, 0), at(0, -1), at(-1, -1), {at(1, -1), at(2, -1), at(4, -1)}};
  }
  return table;
}();

// Gives `value` to the kWidth x kHeight blocks from `raster` on.
template <int kWidth, int kHeight, class T>
[[gnu::always_inline]] inline void FillBlocks(T (&blocks)[16], int raster, T value) {
  T row[kWidth];
  for (T& block : row) block = value;
  for (int y = 0; y < kHeight; ++y) std::memcpy(&blocks[raster + 4 * y], row, sizeof row);
}

// The last widthMbs + 2 macroblocks of a slice, from the top-left neighbour to the current one.
class NeighbourRing {
 public:
  static constexpr int RecordCount(int widthMbs) { return widthMbs + 2; }

  NeighbourRing(H264DecMbNeighbour* records, int widthMbs)
      : begin_(records),
        end_(records + RecordCount(widthMbs)),
        widthMbs_(widthMbs),
        self_(records),
        topLeft_(records + 1),
        top_(records + 2),
        topRight_(After(top_)) {}

  // Points `mb` at the records of the slice's next macroblock, which lies in column `mbX`.
  [[gnu::always_inline]] void Advance(Macroblock& mb, int mbX) {
    const H264DecMbNeighbour* left = self_;
    self_ = topLeft_;
    topLeft_ = top_;
    top_ = topRight_;
    topRight_ = After(topRight_);

    mb.self = self_;
    mb.at[kSelf] = self_;
    mb.at[kLeft] = mbX > 0 && passed_ > 0 ? left : &kUnavailable;
    mb.at[kTop] = passed_ >= widthMbs_ ? top_ : &kUnavailable;
    mb.at[kTopRight] = mbX + 1 < widthMbs_ && passed_ + 1 >= widthMbs_ ? topRight_ : &kUnavailable;
    mb.at[kTopLeft] = mbX > 0 && passed_ > widthMbs_ ? topLeft_ : &kUnavailable;
    ++passed_;
  }

 private:
  H264DecMbNeighbour* After(H264DecMbNeighbour* record) const {
    return record + 1 == end_ ? begin_ : record + 1;
  }

  H264DecMbNeighbour* begin_;
  H264DecMbNeighbour* end_;
  int widthMbs_;
  int passed_ = 0;  // macroblocks of the slice so far
  H264DecMbNeighbour* self_;
  H264DecMbNeighbour* topLeft_;
  H264DecMbNeighbour* top_;
  H264DecMbNeighbour* topRight_;
};

}  // namespace ormix::h264
