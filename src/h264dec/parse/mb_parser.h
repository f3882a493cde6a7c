// The macroblock layer (H.264 7.3.5), written once over CabacSyntax and CavlcSyntax.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "h264dec/parse/dequantiser.h"
#include "h264dec/parse/inter_parser.h"
#include "h264dec/parse/intra_modes.h"
#include "h264dec/parse/neighbours.h"
#include "h264dec/parse/syntax.h"

namespace ormix::h264 {

// Parses the macroblocks of one slice, each into the records at which `mb` then points.
template <class Syntax>
class MbParser {
 public:
  // One parser serves one slice: the running QP starts at that of the slice and is carried from
  // macroblock to macroblock. Since `mb` is held by reference, the caller moves on by changing
  // what it points to before the next Parse.
  MbParser(Syntax& syntax, const SliceParams& slice, Structure structure, const Macroblock& mb)
      : syntax_(syntax), slice_(slice), mb_(mb), inter_(syntax, slice, mb), dequantiser_(slice, structure) {}

  // Call it before the first macroblock of each row; in B slices direct prediction depends on it.
  void StartRow(const CurrentPicture& picture, int mbY) { inter_.StartRow(picture, mbY); }

  [[gnu::always_inline]] Status Parse() {
    H264DecMbRecord& record = *mb_.record;
    // These fields are reset up front because a skipped macroblock, or one without residual,
    // returns before anything else would set them.
    record.motion = &mb_.self->motion;
    record.splitQuadrants = 0;
    record.transform8x8 = false;
    record.chromaCoded = 0;
    record.lumaCoded = 0;
    // The running QP is recorded now, as many macroblocks carry no delta; ReadQpDelta and ReadPcm
    // record again if it changes.
    RecordQp();
    // Clearing also matters for InterParser, which only adds bits to positiveRefs, and for skipped
    // macroblocks, whose `coded` must stay false.
    mb_.self->summary = {};
    syntax_.StartMb(mb_);

    if (slice_.type != kSliceI && syntax_.SkipFlag(mb_, slice_.type)) {
      inter_.Skip();
      qpChanged_ = false;
    } else {
      ReadCodedMb();
    }
    // Errors do not stop the parsing midway. CheckMode hands them to syntax_.Fail, and the status
    // is asked for once, here.
    return syntax_.MbStatus();
  }

 private:
  static constexpr int kLumaPattern = 0x0F;
  // CodedBlockPatternChroma, in its place in coded_block_pattern.
  static constexpr int kChromaDcPattern = 0x10;
  // Chroma AC implies chroma DC, and the luma bits lie below both values, so a plain >= on the
  // whole pattern tells which chroma parts are present.
  static constexpr int kChromaAcPattern = 0x20;

  [[gnu::noinline]] void ReadCodedMb() {
    const SliceType type = slice_.type;
    const int mbType = type == kSliceP   ? syntax_.MbTypeP(mb_)
                       : type == kSliceB ? syntax_.MbTypeB(mb_)
                                         : syntax_.MbTypeI(mb_);
    const int firstIntra = type == kSliceP ? kFirstIntraInP : type == kSliceB ? kFirstIntraInB : 0;
    H264DecMbRecord& record = *mb_.record;
    MbSummary& summary = mb_.self->summary;
    summary.coded = true;
    summary.typeAboveZero = mbType != 0;

    const bool inter = mbType < firstIntra;
    const int cbp = inter ? ReadInterHeader(mbType) : ReadIntraHeader(mbType - firstIntra);
    // Copied only after the headers, which are what settle the type and the transform size.
    summary.mbType = record.mbType;
    summary.transform8x8 = record.transform8x8;
    summary.cbp = static_cast<uint8_t>(cbp);
    // PCM returns a full pattern but has no residual to read. Intra 16x16 goes on even with a
    // pattern of 0, because its QP delta and luma DC block are always coded.
    if (record.mbType == MbType::kPcm || (cbp == 0 && record.mbType != MbType::kIntra16x16)) {
      qpChanged_ = false;
      return;
    }
    ReadQpDelta(inter);
    syntax_.StartResidual(mb_, inter);
    ReadLuma(cbp & kLumaPattern, inter);
    if (cbp >= kChromaDcPattern) ReadChroma(cbp >= kChromaAcPattern, inter);
  }

  // The two headers end before mb_qp_delta and return coded_block_pattern.
  int ReadInterHeader(int mbType) {
    const bool allows8x8 = slice_.type == kSliceP ? inter_.ReadP(mbType) : inter_.ReadB(mbType);
    const int cbp = syntax_.CodedBlockPattern(mb_, true);
    // In inter macroblocks the flag follows the pattern and is present only if there is luma to
    // transform; for I_NxN it comes before the modes. Reading it in the wrong place would shift
    // all syntax after it.
    if (slice_.transform8x8Mode && allows8x8 && (cbp & kLumaPattern) != 0) {
      mb_.record->transform8x8 = syntax_.Transform8x8Flag(mb_);
    }
    return cbp;
  }

  int ReadIntraHeader(int mbType) {
    H264DecMbRecord& record = *mb_.record;
    // Marks both lists as unused, so that no motion of an earlier use of this storage is left for
    // later macroblocks to predict from.
    for (int list = 0; list < 2; ++list) FillMotion(mb_.self->motion, list, {{}, kRefUnused});
    if (mbType == kMbIPcm) return ReadPcm();

    record.intraAvail = H264DecIntraNeighbours(mb_, slice_.constrainedIntraPred);
    if (mbType == kMbINxN) {
      record.transform8x8 = slice_.transform8x8Mode && syntax_.Transform8x8Flag(mb_);
      record.mbType = record.transform8x8 ? MbType::kIntra8x8 : MbType::kIntra4x4;
      record.transform8x8 ? ReadIntraModes<2>() : ReadIntraModes<1>();
      ReadChromaMode();
      return syntax_.CodedBlockPattern(mb_, false);
    }
    // Table 7-11 counts through the prediction mode, then the chroma pattern, then the luma pattern.
    const int variant = mbType - 1;
    record.mbType = MbType::kIntra16x16;
    // One mode covers the macroblock, so only the first entry is filled. The intraModes kept for
    // the neighbours need no update, as BorderMode goes by the macroblock type and gives DC.
    record.intraModes[0] = CheckMode(H264DecMapIntra16x16Mode(record.intraAvail, variant % 4),
                                     ERR_VID_H264DEC_I_16x16MB_CHROMA_INTRA_PRED_MODE);
    ReadChromaMode();
    // With mbType 18 the variant is 17: prediction mode 1, chroma pattern 17 / 4 % 3 = 1 and luma
    // pattern 17 / 12 = 1, which together make 0x1F.
    return variant / 4 % 3 * kChromaDcPattern + variant / 12 * kLumaPattern;
  }

  int ReadPcm() {
    mb_.record->mbType = MbType::kPcm;
    mb_.record->pcmSamples = syntax_.PcmSamples(mb_);
    // It is deblocked with QP 0, but the next macroblock goes on from the running QP.
    const int runningQp = dequantiser_.Qp(Dequantiser::kLuma);
    // Going through SetQp gives the chroma planes the QPs that belong to luma QP 0, with their
    // offsets applied.
    dequantiser_.SetQp(0);
    RecordQp();
    dequantiser_.SetQp(runningQp);
    // The summary thus shows PCM to later macroblocks as having all its luma and chroma coded.
    return kLumaPattern | kChromaAcPattern;
  }

  // For blocks of kSide x kSide 4x4 blocks.
  template <int kSide>
  void ReadIntraModes() {
    H264DecMbRecord& record = *mb_.record;
    IntraModeGrid grid(mb_, record.intraAvail);
    for (int block = 0; block < 16; block += kSide * kSide) {
      const int raster = RasterOfBlock(block);
      const int predicted = grid.Predict(raster);
      const int remainder = syntax_.IntraModeRemainder();
      // The remainder leaves out the predicted mode, which has its own code. With a prediction of
      // 2, remainder 1 means mode 1 and remainder 2 means mode 3.
      const int mode = remainder == kPredictedMode ? predicted : remainder + (remainder >= predicted ? 1 : 0);
      // The grid takes the mode as coded, since the next block predicts from it; the record gets
      // the mapped one.
      grid.Set<kSide>(raster, mode);
      record.intraModes[block] = CheckMode(MapIntraNxNMode(record.intraAvail, block, mode),
                                           ERR_VID_H264DEC_I_4x4MB_LUMA_INTRA_PRED_MODE);
    }
    grid.CopyTo(mb_.self->intraModes);
  }

  void ReadChromaMode() {
    const int mode = syntax_.IntraChromaMode(mb_);
    // Taken from the coded value, because the mapped mode also depends on which neighbours are
    // available.
    mb_.self->summary.chromaModeAboveZero = mode != 0;
    mb_.record->chromaMode =
        static_cast<IntraChromaMode>(CheckMode(H264DecMapIntraChromaMode(mb_.record->intraAvail, mode),
                                               ERR_VID_H264DEC_I_16x16MB_CHROMA_INTRA_PRED_MODE));
  }

  uint8_t CheckMode(uint8_t mode, Status status) {
    if (mode == kNoIntraMode) [[unlikely]] {
      // kNoIntraMode is still returned and stored, so the record must not be used once the status
      // shows a failure.
      syntax_.Fail(status);
    }
    return mode;
  }

  void ReadQpDelta(bool inter) {
    constexpr int kQpCount = kMaxQp + 1;
    const int delta = syntax_.QpDelta(qpChanged_, inter);
    qpChanged_ = delta != 0;
    if (!qpChanged_) return;
    // The QP wraps around within 0 to 51: 50 with a delta of 5 becomes 3, and 2 with a delta of -5
    // becomes 49. Adding kQpCount first keeps the dividend from going negative.
    dequantiser_.SetQp((dequantiser_.Qp(Dequantiser::kLuma) + delta + kQpCount) % kQpCount);
    RecordQp();
  }

  void RecordQp() {
    H264DecMbRecord& record = *mb_.record;
    record.qpY = dequantiser_.Qp(Dequantiser::kLuma);
    record.qpCb = dequantiser_.Qp(1);
    record.qpCr = dequantiser_.Qp(2);
  }

  void ReadLuma(int quadrants, bool inter) {
    H264DecMbRecord& record = *mb_.record;
    if (record.mbType == MbType::kIntra16x16) {
      // Cleared even if no level follows, since the record would otherwise keep old DC values.
      std::memset(record.lumaDc, 0, sizeof record.lumaDc);
      // The DC scaling multiplies by 1 and shifts up by 6, which the shift down undoes, so plain
      // levels arrive here and TransformLumaDc does the real scaling.
      if (syntax_.template Block<kLumaDc>(mb_, kLumaCell, record.lumaDc,
                                          dequantiser_.Scaling<kLumaDc>(Dequantiser::kLuma, false))) {
        dequantiser_.TransformLumaDc(record.lumaDc);
      }
      ReadQuadrants<kLumaAc>(quadrants, false);
    } else if (record.transform8x8) {
      ReadQuadrants<kLuma8x8>(quadrants, inter);
    } else {
      ReadQuadrants<kLuma4x4>(quadrants, inter);
    }
  }

  template <BlockCategory kCategory>
  void ReadQuadrants(unsigned quadrants, bool inter) {
    const BlockScaling scaling = dequantiser_.Scaling<kCategory>(Dequantiser::kLuma, inter);
    int coded = 0;
    // Each pass clears the lowest set bit, so 0b1010 visits quadrants 1 and 3. The coefficients of
    // the others are not even cleared; their zero bits in lumaCoded are what mark them as empty.
    for (; quadrants != 0; quadrants &= quadrants - 1) {
      const int quadrant = std::countr_zero(quadrants);
      int16_t* coef = mb_.record->lumaCoef + ptrdiff_t{64} * quadrant;
      // Four bits to a quadrant: block 2 of quadrant 3 ends up in bit 14.
      coded |= ReadArea<kCategory>(CellOfQuadrant(quadrant), coef, scaling) << (4 * quadrant);
    }
    mb_.record->lumaCoded = static_cast<uint16_t>(coded);
  }

  // The 64 coefficients of 8x8 samples; returns a bit for each 4x4 block that has any.
  template <BlockCategory kCategory>
  [[gnu::always_inline]] int ReadArea(int cell, int16_t* coef, const BlockScaling& scaling) {
    // In pieces: the compiler would clear the whole with a string instruction, which is slow to start.
    for (int i = 0; i < 64; i += 16) std::memset(coef + i, 0, 16 * sizeof *coef);
    if constexpr (kCategory == kLuma8x8) {
      syntax_.template Block<kCategory>(mb_, cell, coef, scaling);
      // One 8x8 transform covers all four blocks, so they are marked together, whatever Block
      // returns.
      return 0xF;
    }
    int coded = 0;
    for (int block = 0; block < 4; ++block, coef += 16) {
      if (syntax_.template Block<kCategory>(mb_, cell + CellOffset(block), coef, scaling)) {
        coded |= 1 << block;
      }
    }
    return coded;
  }

  void ReadChroma(bool withAc, bool inter) {
    H264DecMbRecord& record = *mb_.record;
    int coded = 0;
    std::memset(record.chromaDc, 0, sizeof record.chromaDc);
    // The DC blocks of both planes precede all AC blocks in the stream, hence two loops.
    for (int i = 0; i < 2; ++i) {
      if (syntax_.template Block<kChromaDc>(mb_, kChromaCell[i], record.chromaDc[i],
                                            dequantiser_.Scaling<kChromaDc>(1 + i, inter))) {
        // Skipped for a block without levels, whose zeros would come out of the transform as
        // zeros.
        dequantiser_.TransformChromaDc(record.chromaDc[i], 1 + i, inter);
        coded |= kCbDcCoded << i;
      }
    }
    for (int i = 0; withAc && i < 2; ++i) {
      if (ReadArea<kChromaAc>(kChromaCell[i], record.chromaCoef[i],
                              dequantiser_.Scaling<kChromaAc>(1 + i, inter)) != 0) {
        coded |= kCbAcCoded << i;
      }
    }
    record.chromaCoded = static_cast<uint8_t>(coded);
  }

  Syntax& syntax_;
  const SliceParams& slice_;
  const Macroblock& mb_;
  InterParser<Syntax> inter_;
  Dequantiser dequantiser_;
  // Passed to QpDelta for the next macroblock, so every path through Parse has to set it:
  // skipping, PCM and an empty pattern to false, and ReadQpDelta by the delta.
  bool qpChanged_ = false;  // by the previous macroblock
};

}  // namespace ormix::h264
