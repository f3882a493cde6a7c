// The macroblock loop and the macroblock header (ISO/IEC 14496-2, 6.2.6).
#include "mpeg4dec/vop_decoder.h"

#include <algorithm>

#include "dsp/zigzag.h"
#include "mpeg4dec/coefficients.h"
#include "mpeg4dec/intra.h"
#include "mpeg4dec/motion_vectors.h"
#include "mpeg4dec/prediction.h"
#include "mpeg4dec/vlc.h"

namespace ormix::mpeg4 {
namespace {

// Decodes a VOP macroblock by macroblock, from the bits to finished samples in the current frame.
// Run handles resync markers, has DecodeMacroblock parse the header and do the intra or inter
// decoding, and passes the result to the writer. The steps share mb_, the current macroblock, and
// packet_, which holds the running quantiser and the start of the video packet. Since each read
// moves the one reader, the reads must stay in stream order.
constexpr Vlc<Mcbpc, 9> kMcbpcIntra(kMcbpcIntraCodes);
constexpr Vlc<Mcbpc, 9> kMcbpcInter(kMcbpcInterCodes);
constexpr Vlc<uint8_t, 6> kCbpy(kCbpyCodes);
constexpr int32_t kDquant[4] = {-1, -2, 1, 2};

// Without a processor instruction for it, std::popcount would be a call.
int CountCodedBlocks(uint32_t pattern) {
  constexpr uint32_t kBitCounts = 0x32212110;  // of 0 to 7, a nibble each
  // Looks up three bits at a time: pattern 44 is 101 100 in binary, which gives 2 + 1 = 3.
  return static_cast<int>((kBitCounts >> 4 * (pattern & 7) & 15) + (kBitCounts >> 4 * (pattern >> 3) & 15));
}

class VopDecoder {
 public:
  VopDecoder(const Mpeg4DecKernelTable& kernels, BitReader reader, const Layer& layer, const Vop& vop,
             const PictureMemory& memory)
      : kernels_(kernels),
        reader_(reader),
        layer_(layer),
        vop_(vop),
        memory_(memory),
        columns_(layer.Columns()),
        packet_{0, vop.quantiser, vop.dcVlcThreshold, vop.fcode},
        predictor_(kernels, memory.reference, vop.rounding, layer.quarterSample, memory.quarterSampleWork) {}

  Status Run(const PictureWriter* writer) {
    const int32_t count = columns_ * layer_.Rows();
    if (count == 0) return kOk;
    // Vectors may point outside the picture, so the border must be filled before the first
    // prediction. An I-VOP does not read the reference.
    if (vop_.type == VopType::kP) Mpeg4DecPadFrame(kernels_, memory_.reference);
    MoveTo(0);
    while (number_ < count) {
      if (AtResyncMarker(reader_, packet_.fcode)) [[unlikely]] {
        if (Mpeg4DecParseVideoPacketHeader(reader_, layer_, vop_.type, packet_) != kOk) return Failure();
        // The header says where to go on; macroblocks that are jumped over are neither decoded nor
        // written.
        MoveTo(packet_.firstMacroblock);
      }
      const Outcome outcome = DecodeMacroblock();
      if (outcome == Outcome::kBadData) return Failure();
      // Stuffing takes up bits but no macroblock, so the position stays, and a resync marker may
      // follow.
      if (outcome == Outcome::kStuffing) continue;
      if (writer) writer->WriteMacroblock(mb_);
      if (reader_.Overran()) return Failure();
      packet_.fcode = vop_.fcode;  // that of a header extension serves one macroblock
      Advance();
    }
    return kOk;
  }

 private:
  enum class Outcome { kDecoded, kStuffing, kBadData };

  // An overrun comes first, because bits read past the end can also look like bad data.
  Status Failure() const { return reader_.Overran() ? ERR_VID_MPEG4DEC_BITSTREAM : kBadVopData; }

  void MoveTo(int32_t number) {
    number_ = number;
    mb_.column = number % columns_;
    mb_.row = number / columns_;
    mb_.info = memory_.records + number;
    mb_.samples = memory_.current.Macroblock(mb_.column, mb_.row);
  }

  void Advance() {
    // Only a new row needs the full computation; within a row, fixed steps are enough.
    if (mb_.column + 1 == columns_) return MoveTo(number_ + 1);
    ++number_;
    ++mb_.column;
    ++mb_.info;
    mb_.samples.y += 16;
    mb_.samples.u += 8;
    mb_.samples.v += 8;
  }

  Neighbours FindNeighbours() const {
    const auto back = [&](bool inside, int32_t distance) {
      // A neighbour from before the packet's start counts as absent. With 11 columns and a packet
      // from 15 on, macroblock 25 has no neighbour above, 14, but has one above right, 15.
      return inside && number_ - distance >= packet_.firstMacroblock ? mb_.info - distance : nullptr;
    };
    return {.left = back(mb_.column > 0, 1),
            .aboveLeft = back(mb_.column > 0, columns_ + 1),
            .above = back(true, columns_),
            .aboveRight = back(mb_.column + 1 < columns_, columns_ - 1)};
  }

  Outcome DecodeMacroblock() {
    const bool predicted = vop_.type == VopType::kP;
    if (predicted && reader_.ReadFlag()) {  // not_coded
      mb_.info->intra = false;
      // Later macroblocks predict their vectors from this record, so it must not keep those of an
      // earlier picture.
      std::fill_n(mb_.info->vectors, 4, MotionVector{});
      predictor_.PredictSkipped(mb_);
      return Outcome::kDecoded;
    }
    Mcbpc mcbpc;
    if (!(predicted ? kMcbpcInter : kMcbpcIntra).Read(reader_, mcbpc)) return Outcome::kBadData;
    if (mcbpc.type == kStuffing) return Outcome::kStuffing;
    // ParseHeader must run first, as it sets the intra flag tested next.
    const bool good = ParseHeader(mcbpc) && (mb_.info->intra ? DecodeIntra() : DecodeInter(mcbpc.type));
    return good ? Outcome::kDecoded : Outcome::kBadData;
  }

  // From ac_pred_flag to dct_type.
  bool ParseHeader(Mcbpc mcbpc) {
    // Relies on the intra types coming last in MbType.
    const bool intra = mcbpc.type >= kIntra;
    mb_.info->intra = intra;
    mb_.acPred = intra && reader_.ReadFlag();
    uint8_t cbpy;
    if (!kCbpy.Read(reader_, cbpy)) return false;
    // Four luma bits above two chroma bits. Inter macroblocks code the luma part inverted: a cbpy
    // of 3 with a cbpc of 1 gives 12 << 2 | 1 = 49.
    mb_.pattern = (intra ? cbpy : 15 - cbpy) << 2 | mcbpc.cbpc;

    // Without carryQuantiser, a change of quantiser in a P-VOP serves only the macroblock that has
    // it.
    if (vop_.type == VopType::kP && !vop_.carryQuantiser) packet_.quantiser = vop_.quantiser;
    if (mcbpc.type == kInterQ || mcbpc.type == kIntraQ) {
      // Keeps the quantiser in range: 2 with a change of -2 becomes 1, not 0.
      packet_.quantiser = std::clamp(packet_.quantiser + kDquant[reader_.Read(2)], 1, kMaxQuantiser);
    }
    mb_.info->quantiser = static_cast<uint8_t>(packet_.quantiser);
    // The flag is in the stream only under these conditions; reading it at other times would shift
    // all that follows.
    mb_.fieldDct = layer_.interlaced && (intra || mb_.pattern != 0) && reader_.ReadFlag();
    return true;
  }

  bool DecodeIntra() {
    std::fill_n(mb_.info->vectors, 4, MotionVector{});
    // Compares the quantiser after this macroblock's own change.
    const IntraCoding coding{packet_.quantiser < packet_.dcVlcThreshold, vop_.alternateVerticalScan};
    if (!Mpeg4DecDecodeIntraMb(reader_, mb_, FindNeighbours(), coding)) return false;
    Mpeg4DecReconstructIntraMb(kernels_, layer_, mb_);
    return true;
  }

  bool DecodeInter(MbType type) {
    mb_.motion = type == kInter4V ? Motion::kFourVectors : Motion::kOneVector;
    if (layer_.interlaced && type != kInter4V && reader_.ReadFlag()) {  // field_prediction
      mb_.motion = Motion::kFields;
      // Both reference flags come before the vectors, so they are read here and not with the
      // motion.
      for (FieldMotion& field : mb_.fields) field.reference = reader_.ReadFlag();
    }
    if (!Mpeg4DecReadMotion(reader_, kernels_, mb_, FindNeighbours(), packet_.fcode)) return false;
    predictor_.Predict(mb_);
    // With no coded block, the prediction is already the final picture.
    return mb_.pattern == 0 || AddResidual();
  }

  bool AddResidual() {
    const int count = CountCodedBlocks(mb_.pattern);
    const uint8_t* scan = vop_.alternateVerticalScan ? kAlternateVerticalScan : kZigzag8x8;
    const int32_t quantiser = packet_.quantiser;
    // Coded blocks are packed: blocks[i] is the i-th coded block, not block i. A quantiser of 0
    // leaves dequantising to the loop below.
    if (!Mpeg4DecReadInterCoeffs(reader_, mb_.blocks, count, scan, layer_.mpegQuant ? 0 : quantiser))
      return false;
    if (layer_.mpegQuant) {
      for (int i = 0; i < count; ++i) kernels_.dequantMpegInter(mb_.blocks[i], quantiser, layer_.interMatrix);
    }
    // Adds to the samples in place, so the prediction must already be there.
    kernels_.idctAddInterMb(mb_);
    return true;
  }

  const Mpeg4DecKernelTable& kernels_;
  BitReader reader_;
  const Layer& layer_;
  const Vop vop_;
  const PictureMemory& memory_;
  const int32_t columns_;
  // Starts out as if the VOP header were the header of a packet at macroblock 0.
  Packet packet_;
  InterPredictor predictor_;
  int32_t number_ = 0;  // of mb_
  Mpeg4DecMbContext mb_{};
};

}  // namespace

Status Mpeg4DecDecodeVop(const Mpeg4DecKernelTable& kernels, BitReader reader, const Layer& layer,
                         const Vop& vop, const PictureMemory& memory, const PictureWriter* writer) {
  return VopDecoder(kernels, reader, layer, vop, memory).Run(writer);
}

}  // namespace ormix::mpeg4
