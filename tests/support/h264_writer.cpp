/*
 * Builds Annex B NAL units bit by bit from plain records for the SPS, the PPS and the slices.
 * NalWriter collects the payload, and Finish adds the stop bit, start code and emulation
 * prevention. A slice is written against the same SPS and PPS that the stream carries, because
 * their fields decide which header elements exist and how wide they are. Each macroblock is then
 * I_PCM, DC-predicted or a single 16x16 motion copy.
 */
#include "support/h264_writer.h"

#include <bit>

namespace ormix::test {
namespace {

int ListCount(const H264Slice& slice) {
  // Slice types 5 to 9 mean the same as 0 to 4, so 5 has one list, 6 has two and 7 has none.
  const uint32_t type = slice.type % 5;
  return type == H264Slice::kP ? 1 : type == H264Slice::kB ? 2 : 0;
}

void WriteCodes(NalWriter& nal, const std::vector<uint32_t>& codes, uint32_t endMark) {
  for (const uint32_t code : codes) nal.Ue(code);
  nal.Ue(endMark);
}

void WriteReferences(NalWriter& nal, const H264Slice& slice, const H264Pps& pps) {
  const int lists = ListCount(slice);
  if (lists == 2) nal.U(1, slice.spatialDirect);
  nal.U(1, slice.activeCount != 0);
  for (int list = 0; slice.activeCount != 0 && list < lists; ++list) {
    // The override flag covers every list the slice has, so the list not under test gets a count
    // of one, coded as 0.
    nal.Ue(list == slice.list ? slice.activeCount - 1 : 0);
  }
  for (int list = 0; list < lists; ++list) {
    const bool reorders = slice.reordering && list == slice.list;
    nal.U(1, reorders);
    if (reorders) WriteCodes(nal, *slice.reordering, 3);
  }
  if (lists == 2 || !pps.weightedPred) return;
  nal.Ue(slice.lumaDenom).Ue(slice.chromaDenom);
  for (uint32_t i = 0; i < slice.activeCount; ++i) {
    nal.U(1, slice.lumaWeight.has_value());
    if (slice.lumaWeight) nal.Se(*slice.lumaWeight).Se(0);
    nal.U(1, 0);
  }
}

void WriteHeader(NalWriter& nal, const H264Slice& slice, const H264Sps& sps, const H264Pps& pps) {
  nal.Ue(slice.firstMb).Ue(slice.type).Ue(pps.id).U(sps.log2FrameNumMinus4 + 4, slice.frameNum);
  if (sps.fields) nal.U(1, slice.structure != H264Slice::kFrame);
  if (slice.structure != H264Slice::kFrame) nal.U(1, slice.structure == H264Slice::kBottom);
  if (slice.idr) nal.Ue(0);
  // U keeps only the low bits, so a negative order wraps as the syntax expects: -2 in 8 bits is
  // written as 254.
  if (sps.orderType == 0) nal.U(sps.log2LsbMinus4 + 4, slice.order);
  if (sps.orderType == 1) nal.Se(slice.order);
  if (ListCount(slice) > 0) WriteReferences(nal, slice, pps);
  if (slice.idr) {
    nal.U(2, slice.longTermIdr);
  } else if (slice.reference) {
    nal.U(1, !slice.marking.empty());
    if (!slice.marking.empty()) WriteCodes(nal, slice.marking, 0);
  }
  if (pps.cabac && ListCount(slice) > 0) nal.Ue(slice.cabacInitIdc);
  nal.Se(slice.qpDelta).Ue(slice.deblockingIdc);
  if (slice.deblockingIdc != 1) nal.Se(slice.alphaOffsetDiv2).Se(0);
}

void WritePcm(NalWriter& nal, const H264Slice& slice, const H264Sps& sps, uint32_t mb) {
  nal.Ue(25).Align();
  const uint32_t rowStep = slice.structure == H264Slice::kFrame ? 1 : 2;
  size_t plane = 0;
  for (const uint32_t size : {16, 8, 8}) {
    const uint32_t stride = size * sps.widthMbs;
    for (uint32_t i = 0; i < size * size; ++i) {
      const uint32_t x = mb % sps.widthMbs * size + i % size;
      const uint32_t y =
          (mb / sps.widthMbs * size + i / size) * rowStep + (slice.structure == H264Slice::kBottom);
      nal.U(8, slice.frame ? slice.frame[plane + y * stride + x] : slice.value);
    }
    // Planes are laid out for the whole frame even when a field is written. With 8 x 2
    // macroblocks, U starts at 4096 and V at 5120.
    plane += stride * size * sps.heightMbs;
  }
}

// One value takes I_PCM only where there is no neighbour to predict it from.
void WriteIntra(NalWriter& nal, const H264Slice& slice, const H264Sps& sps, uint32_t mb) {
  // Neighbours count only inside the slice. At a width of 8 and a firstMb of 4, macroblock 4 has
  // none, 5 to 7 have a left one, 8 again has none, and 12 has both.
  const auto hasLeft = [&](uint32_t at) { return at % sps.widthMbs != 0 && at > slice.firstMb; };
  const auto hasTop = [&](uint32_t at) { return at >= slice.firstMb + sps.widthMbs; };
  const auto isPcm = [&](uint32_t at) { return slice.frame || (!hasLeft(at) && !hasTop(at)); };
  if (isPcm(mb)) return WritePcm(nal, slice, sps, mb);

  nal.Ue(3).Ue(0).Se(0);  // Intra_16x16, DC in luma and chroma
  const bool besidePcm = (hasLeft(mb) && isPcm(mb - 1)) || (hasTop(mb) && isPcm(mb - sps.widthMbs));
  // An I_PCM neighbour counts as 16 coefficients. Beside one with 0 the average is (16 + 0 + 1) >>
  // 1 = 8, so one such neighbour is enough to select the six-bit code.
  nal.U(besidePcm ? 6 : 1, besidePcm ? 3 : 1);  // no coefficient, for nC of at least 8 or of 0
}

// After the first macroblock of a slice that starts a row, the vector is its own prediction.
void WriteInter(NalWriter& nal, const H264Slice& slice, uint32_t index) {
  nal.Ue(0).Ue(ListCount(slice) == 2 ? 1 + slice.list : 0);
  // With two references the index is a single inverted bit, so even macroblocks write 1 for entry
  // 0 and odd ones write 0 for entry 1.
  if (slice.activeCount == 2) nal.U(1, 1 - index % 2);
  if (slice.activeCount > 2) nal.Ue(index % slice.activeCount);
  nal.Se(index == 0 ? slice.mvX : 0).Se(index == 0 ? slice.mvY : 0).Ue(0);
}

}  // namespace

NalWriter& NalWriter::U(int count, uint64_t value) {
  // A count of 0 writes nothing, which Ue needs for the value 0.
  for (int bit = count - 1; bit >= 0; --bit, ++bits_) {
    if (bits_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() |= (value >> bit & 1) << (7 - bits_ % 8);
  }
  return *this;
}

NalWriter& NalWriter::Ue(uint32_t value) {
  // Worked in 64 bits because the largest value plus 1 needs 33. For 3 the code is 4, or 100 in
  // binary, and two zeros go in front: 00100.
  const uint64_t code = uint64_t{value} + 1;
  const int length = static_cast<int>(std::bit_width(code));
  return U(length - 1, 0).U(length, code);
}

NalWriter& NalWriter::Se(int32_t value) {
  // Positive values take the odd codes and the others the even ones: 2 becomes 3, and -2 becomes
  // 4.
  return Ue(static_cast<uint32_t>(value > 0 ? 2 * int64_t{value} - 1 : -2 * int64_t{value}));
}

NalWriter& NalWriter::Align() {
  bits_ = 8 * bytes_.size();
  return *this;
}

Bytes NalWriter::Finish(uint8_t header) {
  U(1, 1);
  Bytes nal = {0, 0, 0, 1, header};
  for (const uint8_t byte : bytes_) {
    // A payload of 00 00 01 would look like a start code, so it is stored as 00 00 03 01.
    if (byte <= 3 && nal.end()[-1] == 0 && nal.end()[-2] == 0) nal.push_back(3);
    nal.push_back(byte);
  }
  return nal;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes H264Sps::Write() const {
  NalWriter nal;
  nal.U(8, profile).U(16, 40).Ue(id);
  if (profile == 100) nal.Ue(chromaFormat).Ue(lumaDepthMinus8).Ue(chromaDepthMinus8).U(1, bypass).U(1, 0);
  nal.Ue(log2FrameNumMinus4).Ue(orderType);
  if (orderType == 0) nal.Ue(log2LsbMinus4);
  if (orderType == 1) {
    nal.U(1, 0).Se(0).Se(0).Ue(static_cast<uint32_t>(orderCycle.size()));
    for (const int32_t offset : orderCycle) nal.Se(offset);
  }
  // Without the frame-only flag the height is counted in pairs of macroblock rows, so heightMbs
  // must be even when fields is set.
  nal.Ue(refFrames).U(1, 0).Ue(widthMbs - 1).Ue(heightMbs / (fields ? 2 : 1) - 1).U(1, !fields);
  if (fields) nal.U(1, mbaff);
  nal.U(1, direct8x8).U(1, 1).Ue(cropLeft).Ue(cropRight).Ue(cropTop).Ue(cropBottom);
  return nal.U(1, 0).Finish(0x67);
}

Bytes H264Pps::Write() const {
  NalWriter nal;
  nal.Ue(id).Ue(spsId).U(1, cabac).U(1, 0).Ue(sliceGroupsMinus1).Ue(activeMinus1[0]).Ue(activeMinus1[1]);
  // The leading 1 of the last three bits announces deblocking fields in each slice header, which
  // WriteHeader writes unconditionally; the two must change together.
  nal.U(1, weightedPred).U(2, weightedBipredIdc).Se(qpMinus26).Se(0).Se(chromaQpOffset).U(3, 0b100);
  if (secondChromaQpOffset) nal.U(2, 0).Se(*secondChromaQpOffset);
  return nal.Finish(0x68);
}

Bytes H264Slice::Write(const H264Sps& sps, const H264Pps& pps) const {
  NalWriter nal;
  WriteHeader(nal, *this, sps, pps);
  const uint32_t pictureMbs = sps.widthMbs * sps.heightMbs / (structure == kFrame ? 1 : 2);
  for (uint32_t i = 0; i < mbCount.value_or(pictureMbs - firstMb); ++i) {
    if (ListCount(*this) == 0) {
      WriteIntra(nal, *this, sps, firstMb + i);
    } else {
      WriteInter(nal, *this, i);
    }
  }
  return nal.Finish(static_cast<uint8_t>((reference ? 0x60 : 0) | (idr ? 5 : 1)));
}

}  // namespace ormix::test
