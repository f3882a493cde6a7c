// The loop over the macroblocks of a slice (H.264 7.3.4).
#include "h264dec/parse/slice_decoder.h"

#include <algorithm>

#include "h264dec/parse/cabac_syntax.h"
#include "h264dec/parse/cavlc_syntax.h"
#include "h264dec/parse/mb_parser.h"

namespace ormix::h264 {
namespace {

// The size is rounded up so that the line buffers of reconstruction, which follow the ring in the
// same block, start on a kAlignment boundary as the block does.
size_t RingBytes(int widthMbs) {
  return RoundUp(NeighbourRing::RecordCount(widthMbs) * sizeof(H264DecMbNeighbour), SliceDecoder::kAlignment);
}

}  // namespace

size_t SliceDecoder::LineBytes(int maxWidthMbs) {
  return RingBytes(maxWidthMbs) + Reconstructor::BytesFor(maxWidthMbs);
}

size_t SliceDecoder::CabacBytes() { return sizeof(H264DecCabacEngine); }

void SliceDecoder::Init(const Memory& memory, int maxWidthMbs) {
  neighbours_ = static_cast<H264DecMbNeighbour*>(memory.lines);
  batch_ = static_cast<H264DecMbRecord*>(memory.batch);
  cabac_ = static_cast<H264DecCabacEngine*>(memory.cabac);
  // The offset agrees with LineBytes() only when both are given the same maxWidthMbs.
  reconstructor_.Init(static_cast<uint8_t*>(memory.lines) + RingBytes(maxWidthMbs), maxWidthMbs);
}

void SliceDecoder::StartPicture(const CurrentPicture& picture) {
  picture_ = &picture;
  nextMb_ = 0;
  reconstructor_.StartPicture(picture);
}

Status SliceDecoder::DecodeSliceData(const SliceParams& slice, const H264DecBitReader& reader) {
  // The minimum is taken unsigned, before the cast, so a firstMb beyond the picture becomes
  // CodedMbCount() and the call ends with kOk.
  nextMb_ = static_cast<int32_t>(std::min(slice.firstMb, static_cast<uint32_t>(picture_->CodedMbCount())));
  if (PictureComplete()) return kOk;
  if (slice.cabac) return DecodeMacroblocks(slice, CabacSyntax(*cabac_, reader, slice, picture_->structure));
  return reader.MoreData() ? DecodeMacroblocks(slice, CavlcSyntax(reader, slice)) : kOk;
}

// Parsing and reconstruction take turns, so that each keeps its code and tables in the caches for a
// while. A batch ends with its row, before the ring reuses a record that holds its motion.
template <class Syntax>
Status SliceDecoder::DecodeMacroblocks(const SliceParams& slice, Syntax syntax) {
  const int widthMbs = picture_->widthMbs;
  Macroblock mb{};
  // The ring sets every side but this one. Blocks that are decoded later are looked up here and
  // read as kRefUnavailable.
  mb.at[kNowhere] = &kUnavailable;
  // A new ring counts from zero, so records that an earlier slice left in this memory are not
  // taken for neighbours.
  NeighbourRing ring(neighbours_, widthMbs);
  MbParser<Syntax> parser(syntax, slice, picture_->structure, mb);
  reconstructor_.StartSlice(slice);

  Status status = kOk;
  for (bool ended = false; !ended && status == kOk && !PictureComplete();) {
    const int firstX = nextMb_ % widthMbs;
    const int mbY = nextMb_ / widthMbs;
    // With 120 macroblocks in a row and firstX 100, at most 20 are planned.
    const int planned = std::min({kBatchSize, widthMbs - firstX, picture_->CodedMbCount() - nextMb_});
    parser.StartRow(*picture_, mbY);
    int count = 0;
    for (mb.record = batch_; count < planned && !ended; ++count, ++mb.record) {
      ring.Advance(mb, firstX + count);
      mb.record->mbX = static_cast<uint16_t>(firstX + count);
      mb.record->mbY = static_cast<uint16_t>(mbY);
      status = parser.Parse();
      // Leaves before count goes up, so the damaged macroblock is neither reconstructed nor passed
      // over by nextMb_.
      if (status != kOk) break;
      ended = syntax.EndOfSlice();
    }
    // The macroblocks before a damaged one come first, and so does their failure.
    if (const Status reconstructed = FinishBatch(count); reconstructed != kOk) status = reconstructed;
  }
  reconstructor_.FinishSlice();
  return status;
}

Status SliceDecoder::FinishBatch(int count) {
  if (count == 0) return kOk;
  nextMb_ += count;
  if (picture_->colocated != nullptr) {
    MovingBlocks* row =
        ColocatedRow(picture_->colocated, picture_->structure, picture_->widthMbs, batch_->mbY);
    // Comes before reconstruction because lines must have their colocated motion once they are
    // published. The first record's mbY serves for the whole batch, which never leaves its row.
    std::transform(batch_, batch_ + count, row + batch_->mbX, FindMovingBlocks);
  }
  return reconstructor_.Reconstruct(batch_, count);
}

}  // namespace ormix::h264
