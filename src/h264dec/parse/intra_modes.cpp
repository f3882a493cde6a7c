// The tables that map intra modes by the neighbours that are available.
#include "h264dec/parse/intra_modes.h"

namespace ormix::h264 {
namespace {

// The diagonal modes across the corner, and plane prediction, need all three of these sides.
constexpr uint8_t kAvailCorner = kAvailLeft | kAvailTop | kAvailTopLeft;

// The bits of intraAvail are in the order of the sides.
constexpr int BitOf(Side side) { return 1 << side; }
// BlockAvailability and BorderMode test sides with BitOf, while the mode tables test the kAvail
// constants, so the two must agree.
static_assert(BitOf(kLeft) == kAvailLeft && BitOf(kTop) == kAvailTop && BitOf(kTopRight) == kAvailTopRight &&
              BitOf(kTopLeft) == kAvailTopLeft);

constexpr uint8_t Needing(int needed, int available, uint8_t mode) {
  return (available & needed) == needed ? mode : kNoIntraMode;
}

// DC prediction can do without either side, so unlike Needing this always yields a usable mode.
constexpr uint8_t DcMode(int available, uint8_t both, uint8_t left, uint8_t top, uint8_t neither) {
  if ((available & kAvailLeft) != 0) return (available & kAvailTop) != 0 ? both : left;
  return (available & kAvailTop) != 0 ? top : neither;
}

constexpr std::array<uint8_t, 9> NxNModes(int available) {
  const bool topRight = (available & kAvailTopRight) != 0;
  // Indexed by Intra4x4PredMode, so the order is fixed. A missing top right neighbour does not
  // forbid the two modes that use it; they change to their short variants.
  return {
      Needing(kAvailTop, available, kIntraVertical),
      Needing(kAvailLeft, available, kIntraHorizontal),
      DcMode(available, kIntraDc, kIntraDcLeft, kIntraDcTop, kIntraDc128),
      Needing(kAvailTop, available, topRight ? kIntraDiagonalDownLeft : kIntraDiagonalDownLeftShort),
      Needing(kAvailCorner, available, kIntraDiagonalDownRight),
      Needing(kAvailCorner, available, kIntraVerticalRight),
      Needing(kAvailCorner, available, kIntraHorizontalDown),
      Needing(kAvailTop, available, topRight ? kIntraVerticalLeft : kIntraVerticalLeftShort),
      Needing(kAvailLeft, available, kIntraHorizontalUp),
  };
}

constexpr std::array<uint8_t, 16> BlockAvailability(int intraAvail) {
  // kSelf is added to the sides so that neighbours inside the macroblock count as available. Block
  // 0 depends on the outer sides alone, whereas block 3 has its left, top and top left neighbours
  // inside whatever intraAvail says.
  const auto bit = [sides = intraAvail | BitOf(kSelf)](BlockAddress neighbour, uint8_t value) {
    return (sides & BitOf(neighbour.side)) != 0 ? value : 0;
  };
  std::array<uint8_t, 16> blocks{};
  for (int block = 0; block < 16; ++block) {
    const BlockNeighbours& around = kBlockNeighbours.of[RasterOfBlock(block)];
    blocks[block] = static_cast<uint8_t>(bit(around.a, kAvailLeft) | bit(around.b, kAvailTop) |
                                         bit(around.c[0], kAvailTopRight) | bit(around.d, kAvailTopLeft));
  }
  return blocks;
}

// The index is the four availability bits, hence 16 rows.
template <class Row>
constexpr std::array<Row, 16> ByAvailability(Row (*makeRow)(int)) {
  std::array<Row, 16> table{};
  for (int available = 0; available < 16; ++available) table[available] = makeRow(available);
  return table;
}

// The unary plus turns the lambda into a function pointer, without which Row could not be deduced.
constexpr auto k16x16Modes = ByAvailability(+[](int available) {
  return std::array<uint8_t, 4>{
      Needing(kAvailTop, available, kIntra16x16Vertical),
      Needing(kAvailLeft, available, kIntra16x16Horizontal),
      DcMode(available, kIntra16x16Dc, kIntra16x16DcLeft, kIntra16x16DcTop, kIntra16x16Dc128),
      Needing(kAvailCorner, available, kIntra16x16Plane),
  };
});

// The syntax numbers chroma modes differently from the 16x16 ones: DC comes first and vertical
// third.
constexpr auto kChromaModes = ByAvailability(+[](int available) {
  return std::array<uint8_t, 4>{
      DcMode(available, kIntraChromaDc, kIntraChromaDcLeft, kIntraChromaDcTop, kIntraChromaDc128),
      Needing(kAvailLeft, available, kIntraChromaHorizontal),
      Needing(kAvailTop, available, kIntraChromaVertical),
      Needing(kAvailCorner, available, kIntraChromaPlane),
  };
});

// What the block `raster` of a neighbouring macroblock contributes to the prediction of modes.
int8_t BorderMode(const Macroblock& mb, uint8_t intraAvail, Side side, int raster) {
  // The -1 wins the minimum in IntraModeGrid::Predict and so forces DC, even if the other
  // neighbour has a higher mode. A neighbour that is there but has no NxN modes counts as DC
  // itself.
  if ((intraAvail & BitOf(side)) == 0) return -1;
  const MbType type = mb.at[side]->summary.mbType;
  const bool hasModes = type == MbType::kIntra4x4 || type == MbType::kIntra8x8;
  return static_cast<int8_t>(hasModes ? mb.at[side]->intraModes[raster] : uint8_t{kIntraDc});
}

}  // namespace

// The extern declarations in the header give these tables external linkage; constexpr alone would
// keep them local to this translation unit.
constexpr std::array<std::array<uint8_t, 9>, 16> kIntraNxNModes = ByAvailability(NxNModes);
constexpr std::array<std::array<uint8_t, 16>, 16> kBlockAvailability = ByAvailability(BlockAvailability);

uint8_t H264DecIntraNeighbours(const Macroblock& mb, bool constrainedIntraPred) {
  int intraAvail = 0;
  for (const Side side : {kLeft, kTop, kTopRight, kTopLeft}) {
    // Under constrained prediction only the type in the summary is tested, so an absent side must
    // still point to a summary, with a type that is not intra.
    if (constrainedIntraPred ? IsIntra(mb.at[side]->summary.mbType) : mb.Has(side)) intraAvail |= BitOf(side);
  }
  return static_cast<uint8_t>(intraAvail);
}

// Neither index is checked: intraAvail must be below 16 and `mode` below 4. The same goes for the
// chroma mapping.
uint8_t H264DecMapIntra16x16Mode(uint8_t intraAvail, int mode) { return k16x16Modes[intraAvail][mode]; }

uint8_t H264DecMapIntraChromaMode(uint8_t intraAvail, int mode) { return kChromaModes[intraAvail][mode]; }

IntraModeGrid::IntraModeGrid(const Macroblock& mb, uint8_t intraAvail) {
  for (int i = 0; i < 4; ++i) {
    // The macroblock above borders with its bottom row, rasters 12 to 15, and the left one with
    // its right column, rasters 3, 7, 11 and 15. The inner cells stay unset until Set fills them
    // in block order.
    cells_[Cell(i) - kGridRow] = BorderMode(mb, intraAvail, kTop, 12 + i);
    cells_[Cell(4 * i) - 1] = BorderMode(mb, intraAvail, kLeft, 4 * i + 3);
  }
}

}  // namespace ormix::h264
