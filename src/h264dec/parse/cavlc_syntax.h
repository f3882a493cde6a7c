// The syntax elements of a CAVLC slice (H.264 9.1 and 9.2).
#pragma once

#include <cstdint>

#include "h264dec/bit_reader.h"
#include "h264dec/parse/dequantiser.h"
#include "h264dec/parse/neighbours.h"
#include "h264dec/parse/syntax.h"

namespace ormix::h264 {

class CavlcSyntax : public SyntaxStatus<CavlcSyntax> {
 public:
  CavlcSyntax(const H264DecBitReader& reader, const SliceParams& slice)
      : reader_(reader), highProfile_(slice.highProfile) {}

  bool Overran() const { return reader_.Overran(); }

  static void StartMb(const Macroblock& mb) {
    std::memset(mb.self->totalCoeff, 0, sizeof mb.self->totalCoeff);
  }

  bool SkipFlag(const Macroblock& /*mb*/, SliceType /*type*/) {
    if (skipRun_ < 0) skipRun_ = reader_.ReadUe();
    return --skipRun_ >= 0;
  }

  bool EndOfSlice() const { return skipRun_ <= 0 && !reader_.MoreData(); }

  int MbTypeI(const Macroblock& /*mb*/) { return ReadUpTo(kMbIPcm, ERR_VID_H264DEC_INTRA_MB_TYPE); }
  int MbTypeB(const Macroblock& /*mb*/) {
    return ReadUpTo(kFirstIntraInB + kMbIPcm, ERR_VID_H264DEC_INTER_MB_TYPE);
  }
  int MbTypeP(const Macroblock& mb) {
    const int type = MbTypeB(mb);
    return type <= kFirstIntraInP + kMbIPcm ? type : Fail(ERR_VID_H264DEC_INTRA_MB_TYPE);
  }

  int SubMbTypeP() { return ReadUpTo(3, ERR_VID_H264DEC_INTER_SUB_PART_MODE); }
  int SubMbTypeB() { return ReadUpTo(12, ERR_VID_H264DEC_INTER_SUB_PART_MODE); }

  int RefIdx(const Macroblock& /*mb*/, int /*list*/, int /*quadrant*/, const RefList& refs) {
    const uint32_t ref = refs.activeCount == 2 ? reader_.Read(1) ^ 1 : reader_.ReadUe();
    return Checked(ref, refs.count - 1, ERR_VID_H264DEC_MAX_REF_NUM);
  }

  template <int kWidth, int kHeight>
  MotionVector Mvd(const Macroblock& /*mb*/, int /*list*/, int /*raster*/) {
    const int32_t x = reader_.ReadSe();
    const int32_t y = reader_.ReadSe();
    if (x == INT32_MIN || y == INT32_MIN) [[unlikely]] {
      Fail(ERR_VID_H264DEC_INTER_MB_TYPE);
    }
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }

  bool Transform8x8Flag(const Macroblock& /*mb*/) { return reader_.ReadFlag(); }

  int IntraModeRemainder() {
    const auto bits = static_cast<int>(reader_.Window() >> 60);
    const bool predicted = bits >= 8;
    reader_.Skip(predicted ? 1 : 4);
    return predicted ? kPredictedMode : bits;
  }

  int IntraChromaMode(const Macroblock& /*mb*/) {
    return ReadUpTo(3, ERR_VID_H264DEC_P_FRAME_CHORMA_INTRA_PRED_MODE_EXCEED_PLANE_8);
  }

  int CodedBlockPattern(const Macroblock& /*mb*/, bool inter) {
    return inter ? kInterCbp[ReadUpTo(47, ERR_VID_H264DEC_INTER_MB_CBP)]
                 : kIntraCbp[ReadUpTo(47, ERR_VID_H264DEC_INTRA_MB_CBP)];
  }

  int QpDelta(bool /*afterChange*/, bool inter) {
    const int32_t delta = reader_.ReadSe();
    if (delta >= kMinQpDelta && delta <= kMaxQpDelta) return delta;
    return Fail(inter ? ERR_VID_H264DEC_INTER_DELTA_QP : ERR_VID_H264DEC_INTRA_DELTA_QP);
  }

  // Skips the samples of an I_PCM macroblock, which are only there if it does not overrun.
  const uint8_t* PcmSamples(const Macroblock& mb);

  // Before the first block of a macroblock.
  static void StartResidual(const Macroblock& mb, bool inter);

  // Reads a block into zeroed coefficients; false when it has none. `cell` is its place in the
  // grid, that of the first 4x4 block for a DC or 8x8 block.
  template <BlockCategory kCategory>
  bool Block(const Macroblock& mb, int cell, int16_t* coef, const BlockScaling& scaling);

 private:
  // Table 9-4: coded_block_pattern by codeNum.
  static constexpr uint8_t kIntraCbp[48] = {47, 31, 15, 0,  23, 27, 29, 30, 7,  11, 13, 14, 39, 43, 45, 46,
                                            16, 3,  5,  10, 12, 19, 21, 26, 28, 35, 37, 42, 44, 1,  2,  4,
                                            8,  17, 18, 20, 24, 6,  9,  22, 25, 32, 33, 34, 36, 40, 38, 41};
  static constexpr uint8_t kInterCbp[48] = {0,  16, 1,  2,  4,  8,  32, 3,  5,  10, 12, 15, 47, 7,  11, 13,
                                            14, 6,  9,  31, 35, 37, 42, 44, 33, 34, 36, 40, 39, 43, 45, 46,
                                            17, 18, 20, 24, 19, 21, 26, 28, 23, 27, 29, 30, 22, 25, 38, 41};

  int Checked(uint32_t value, int max, Status status) {
    return value <= static_cast<uint32_t>(max) ? static_cast<int>(value) : Fail(status);
  }
  int ReadUpTo(int max, Status status) { return Checked(reader_.ReadUe(), max, status); }

  H264DecBitReader reader_;
  bool highProfile_;
  int64_t skipRun_ = -1;  // macroblocks still to skip; negative when mb_skip_run comes next
};

}  // namespace ormix::h264
