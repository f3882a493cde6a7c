// From coded levels to the coefficients of the macroblock record: inverse scanning, scaling and the
// DC transforms (H.264 8.5.6 to 8.5.12.1). Results that leave 16 bits wrap.
#pragma once

#include <cstdint>

#include "h264dec/picture.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

// ctxBlockCat.
enum BlockCategory : uint8_t { kLumaDc, kLumaAc, kLuma4x4, kChromaDc, kChromaAc, kLuma8x8 };

constexpr int MaxNumCoeff(BlockCategory category) {
  constexpr int kCounts[] = {16, 15, 16, 4, 15, 64};
  return kCounts[category];
}

// Where the levels of a kind of block go, and by what they are multiplied.
struct BlockScaling {
  const uint8_t* scan;    // position in the block by coded index
  const uint16_t* scale;  // by position
  int shift;              // up, before the rounded shift down by 6 that all blocks share

  // Unsigned arithmetic: whatever overflows lies above the 16 bits that are kept.
  [[gnu::always_inline]] void Store(int16_t* block, int index, int32_t level) const {
    const uint8_t position = scan[index];
    block[position] =
        static_cast<int16_t>(((static_cast<uint32_t>(level) * scale[position] << shift) + 32) >> 6);
  }
};

// The running quantiser of a slice.
class Dequantiser {
 public:
  static constexpr int kLuma = 0;  // planes; Cb and Cr follow

  Dequantiser(const SliceParams& slice, Structure structure);

  // QP_Y or QP_C.
  uint8_t Qp(int plane) const { return planes_[plane].qp; }
  void SetQp(int qpY);

  template <BlockCategory kCategory>
  BlockScaling Scaling(int plane, bool inter) const {
    const PlaneQp& qp = planes_[plane];
    if constexpr (kCategory == kLumaDc) {
      return {scans_->lumaDc, kUnscaled, 6};
    } else if constexpr (kCategory == kChromaDc) {
      return {kChromaDcScan, kUnscaled, 6};
    } else if constexpr (kCategory == kLuma8x8) {
      return {scan8x8_, scales_->block8x8[inter ? 1 : 0][qp.step], qp.octave};
    } else {
      return {scans_->block4x4 + (16 - MaxNumCoeff(kCategory)),
              scales_->block4x4[inter ? 1 : 0][plane][qp.step], qp.octave + 2};
    }
  }

  // In place, from the levels of a DC block to the DC coefficients of its 4x4 blocks.
  void TransformLumaDc(int16_t (&dc)[16]) const;
  void TransformChromaDc(int16_t (&dc)[4], int plane, bool inter) const;

  struct Scans {
    const uint8_t* block4x4;
    const uint8_t* lumaDc;
    const uint8_t* cabac8x8;
    const uint8_t* cavlc8x8;  // its four interleaved parts of 16, one after the other
  };

 private:
  static constexpr uint16_t kUnscaled[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  static constexpr uint8_t kChromaDcScan[4] = {0, 1, 2, 3};

  struct PlaneQp {
    uint8_t qp;
    uint8_t octave;  // qp / 6
    uint8_t step;    // qp % 6
  };

  uint32_t DcScale(int plane, bool inter) const {
    return uint32_t{scales_->block4x4[inter ? 1 : 0][plane][planes_[plane].step][0]} << planes_[plane].octave;
  }

  const LevelScales* scales_;
  const Scans* scans_;
  const uint8_t* scan8x8_;
  int chromaQpOffset_[2];
  PlaneQp planes_[3];
};

}  // namespace ormix::h264
