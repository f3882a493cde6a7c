// The syntax elements of a CABAC slice: binarisations and context selection (H.264 9.3.2 and 9.3.3.1).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "h264dec/parse/cabac_engine.h"
#include "h264dec/parse/dequantiser.h"
#include "h264dec/parse/neighbours.h"
#include "h264dec/parse/syntax.h"

namespace ormix::h264 {

class CabacSyntax : public SyntaxStatus<CabacSyntax> {
 public:
  // `reader` stands at the end of the slice header.
  CabacSyntax(H264DecCabacEngine& engine, const H264DecBitReader& reader, const SliceParams& slice,
              Structure structure);

  bool Overran() const { return engine_.decoder.Overran(); }

  static void StartMb(const Macroblock& mb) { std::memset(mb.self->mvd, 0, sizeof mb.self->mvd); }

  bool SkipFlag(const Macroblock& mb, SliceType type) {
    return Bin((type == kSliceP ? kCtxSkipP : kCtxSkipB) + CountNeighbours(mb, &MbSummary::coded)) != 0;
  }

  bool EndOfSlice() { return engine_.decoder.Terminate(); }

  int MbTypeI(const Macroblock& mb);
  int MbTypeP(const Macroblock& mb);
  int MbTypeB(const Macroblock& mb);
  int SubMbTypeP();
  int SubMbTypeB();

  int RefIdx(const Macroblock& mb, int list, int quadrant, const RefList& refs);

  template <int kWidth, int kHeight>
  [[gnu::always_inline]] MotionVector Mvd(const Macroblock& mb, int list, int raster) {
    const BlockNeighbours& around = kBlockNeighbours.of[raster];
    const int sums =
        mb.at[around.a.side]->mvd[list][around.a.raster] + mb.at[around.b.side]->mvd[list][around.b.raster];
    const int x = MvdComponent(kCtxMvdX, sums & 0xFF);
    const int y = MvdComponent(kCtxMvdY, sums >> 8);
    const auto magnitudes =
        static_cast<MvdMagnitudes>(std::min(std::abs(x), 127) | std::min(std::abs(y), 127) << 8);
    FillBlocks<kWidth, kHeight>(mb.self->mvd[list], raster, magnitudes);
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }

  bool Transform8x8Flag(const Macroblock& mb) {
    return Bin(kCtxTransform8x8 + CountNeighbours(mb, &MbSummary::transform8x8)) != 0;
  }

  int IntraModeRemainder();
  int IntraChromaMode(const Macroblock& mb);
  int CodedBlockPattern(const Macroblock& mb, bool inter);
  // `afterChange`: the previous macroblock of the slice had an mb_qp_delta other than 0.
  int QpDelta(bool afterChange, bool inter);

  // Skips the samples of an I_PCM macroblock, which are only there if it does not overrun.
  const uint8_t* PcmSamples(const Macroblock& mb);

  // Before the first block of a macroblock.
  static void StartResidual(const Macroblock& mb, bool inter);

  // Reads a block into zeroed coefficients; false when it has none. `cell` is its place in the
  // grid, that of the first 4x4 block for a DC or 8x8 block.
  template <BlockCategory kCategory>
  [[gnu::always_inline]] bool Block(const Macroblock& mb, int cell, int16_t* coef,
                                    const BlockScaling& scaling) {
    uint64_t& coded = mb.self->summary.codedBlocks;
    if constexpr (kCategory == kLuma8x8) {
      coded |= uint64_t{3 | 3 << kGridRow} << cell;
    } else {
      if (kCategory == kLumaDc || kCategory == kChromaDc) cell = DcCell(cell);
      const uint64_t around = coded >> (cell - kGridRow);
      const int ctxIdxInc = static_cast<int>((around >> (kGridRow - 1) & 1) + 2 * (around & 1));
      if (Bin(kCtxCodedBlock + 4 * kCategory + ctxIdxInc) == 0) return false;
      coded |= uint64_t{1} << cell;
    }
    ReadCoefficients<kCategory>(coef, scaling);
    return true;
  }

 private:
  // ctxIdxOffset of Table 9-34.
  static constexpr int kCtxMbTypeI = 3;
  static constexpr int kCtxSkipP = 11;
  static constexpr int kCtxMbTypeP = 14;
  static constexpr int kCtxIntraTypeInP = 17;
  static constexpr int kCtxSubTypeP = 21;
  static constexpr int kCtxSkipB = 24;
  static constexpr int kCtxMbTypeB = 27;
  static constexpr int kCtxIntraTypeInB = 32;
  static constexpr int kCtxSubTypeB = 36;
  static constexpr int kCtxMvdX = 40;
  static constexpr int kCtxMvdY = 47;
  static constexpr int kCtxRefIdx = 54;
  static constexpr int kCtxQpDelta = 60;
  static constexpr int kCtxChromaMode = 64;
  static constexpr int kCtxPrevIntraMode = 68;
  static constexpr int kCtxRemIntraMode = 69;
  static constexpr int kCtxCbpLuma = 73;
  static constexpr int kCtxCbpChroma = 77;
  static constexpr int kCtxCodedBlock = 85;
  static constexpr int kCtxTransform8x8 = 399;

  // In codedBlocks, the DC block of the plane that starts at `cell`. The three lie in two further
  // rows of the grid, each with border cells of its own.
  static constexpr int DcCell(int cell) {
    return kGridCells + kGridRow + (cell == kLumaCell ? 1 : cell == kChromaCell[0] ? 3 : 5);
  }

  static int CountNeighbours(const Macroblock& mb, bool MbSummary::*flag) {
    return int{mb.Left().*flag} + int{mb.Top().*flag};
  }

  [[gnu::always_inline]] int Bin(int ctxIdx) { return engine_.decoder.Decision(engine_.contexts[ctxIdx]); }
  // The same out of line, for the rarer elements.
  int RareBin(int ctxIdx);
  // Appends `count` bins of one context to `value`.
  int Append(int value, int ctxIdx, int count);

  int IntraMbType(int firstCtxIdx, int ctxIdxOffset);
  int MvdComponent(int ctxIdxOffset, int neighbourSum);

  template <BlockCategory kCategory>
  void ReadCoefficients(int16_t* coef, const BlockScaling& scaling);

  H264DecCabacEngine& engine_;
  int field_;  // 1 in a field picture, which has significance contexts of its own
};

// The Exp-Golomb suffix of the given order that follows a full prefix; negative when it is longer
// than any vector or level needs.
[[gnu::always_inline]] inline int32_t ReadEscape(ArithmeticDecoder& decoder, int order) {
  constexpr int kMaxOnes = 16;
  int bits = order;
  while (decoder.Bypass() != 0) {
    if (++bits > order + kMaxOnes) return -1;
  }
  int32_t value = 1;
  while (bits-- > 0) value = 2 * value + decoder.Bypass();
  return value - (1 << order);
}

// Reads the sign of `magnitude`.
[[gnu::always_inline]] inline int32_t ReadSigned(ArithmeticDecoder& decoder, int32_t magnitude) {
  const int32_t sign = -decoder.Bypass();
  return (magnitude ^ sign) - sign;
}

}  // namespace ormix::h264
