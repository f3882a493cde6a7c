// Intra prediction modes (H.264 8.3): their prediction from the neighbours, and their mapping to
// the modes of the macroblock record, which need only samples that exist.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "h264dec/parse/neighbours.h"

namespace ormix::h264 {

// What a mapping gives for a mode that needs a missing neighbour.
inline constexpr uint8_t kNoIntraMode = 255;

// The macroblock's intraAvail.
uint8_t H264DecIntraNeighbours(const Macroblock& mb, bool constrainedIntraPred);

uint8_t H264DecMapIntra16x16Mode(uint8_t intraAvail, int mode);
uint8_t H264DecMapIntraChromaMode(uint8_t intraAvail, int mode);

// [availability of a block's own neighbours, as in intraAvail][Intra4x4PredMode]
extern const std::array<std::array<uint8_t, 9>, 16> kIntraNxNModes;
// [intraAvail][block in block order]
extern const std::array<std::array<uint8_t, 16>, 16> kBlockAvailability;

// An 8x8 block goes by its first 4x4 block.
inline uint8_t MapIntraNxNMode(uint8_t intraAvail, int block, int mode) {
  return kIntraNxNModes[kBlockAvailability[intraAvail][block]][mode];
}

// The modes of an I_NxN macroblock so far, with those that border on it.
class IntraModeGrid {
 public:
  IntraModeGrid(const Macroblock& mb, uint8_t intraAvail);

  // predIntra4x4PredMode of the block that starts at `raster`.
  int Predict(int raster) const {
    const int cell = Cell(raster);
    const int mode = std::min(cells_[cell - 1], cells_[cell - kGridRow]);
    return mode < 0 ? kIntraDc : mode;
  }

  template <int kSide>
  void Set(int raster, int mode) {
    for (int y = 0; y < kSide; ++y) std::memset(&cells_[Cell(raster) + y * kGridRow], mode, kSide);
  }

  void CopyTo(uint8_t (&modes)[16]) const {
    for (int raster = 0; raster < 16; raster += 4) std::memcpy(&modes[raster], &cells_[Cell(raster)], 4);
  }

 private:
  static constexpr int Cell(int raster) { return kLumaCell + raster + (raster & 12); }

  int8_t cells_[kGridCells];  // -1 where there is no neighbour
};

}  // namespace ormix::h264
