// Clause 8.2.1.
#include "h264dec/stream/picture_order.h"

#include <algorithm>
#include <numeric>

namespace ormix::h264 {
namespace {

// Turns the order fields of each picture header into top and bottom order counts and a 64-bit
// output key that goes on across IDR pictures. H264DecDecodePoc first updates the frame number
// state, then picks one of three count methods by picOrderCntType, and last stores what the next
// picture builds on. Counts are computed in uint32_t, where overflow wraps instead of being
// undefined.
constexpr uint32_t Wrapping(int32_t value) { return static_cast<uint32_t>(value); }

uint32_t SumOfOffsets(const H264DecSps& sps, uint32_t count) {
  return static_cast<uint32_t>(
      std::accumulate(sps.offsetForRefFrame, sps.offsetForRefFrame + count, int64_t{0}));
}

}  // namespace

OrderCounter::Counts OrderCounter::CountsOfType0(const H264DecSps& sps, const PictureHeader& picture) {
  const int32_t maxLsb = sps.MaxPicOrderCntLsb();
  const int64_t step = picture.picOrderCntLsb - prevPicOrderCntLsb_;
  uint32_t msb = prevPicOrderCntMsb_;
  // A drop by half the range or more means that the lsb wrapped: with maxLsb 16, going from 14 to
  // 2 is a step of -12, so msb grows by 16 and the count becomes 18.
  if (step <= -maxLsb / 2) msb += Wrapping(maxLsb);
  if (step > maxLsb / 2) msb -= Wrapping(maxLsb);
  if (picture.isReference) {
    prevPicOrderCntMsb_ = msb;
    prevPicOrderCntLsb_ = picture.picOrderCntLsb;
  }
  const uint32_t top = msb + Wrapping(picture.picOrderCntLsb);
  return {top, top + Wrapping(picture.deltaPicOrderCntBottom)};
}

OrderCounter::Counts OrderCounter::CountsOfType1(const H264DecSps& sps, const PictureHeader& picture) const {
  const uint32_t cycle = sps.numRefFramesInPicOrderCntCycle;
  uint32_t absFrameNum = cycle != 0 ? frameNumOffset_ + Wrapping(picture.frameNum) : 0;
  if (!picture.isReference && absFrameNum > 0) --absFrameNum;

  uint32_t expected = picture.isReference ? 0 : Wrapping(sps.offsetForNonRefPic);
  if (absFrameNum > 0) {
    // The division is defined, as a cycle of 0 forces absFrameNum to 0. With offsets {2, 4} and
    // absFrameNum 5, two full cycles give 2 * 6 and the first offset adds 2, which makes 14.
    expected += (absFrameNum - 1) / cycle * SumOfOffsets(sps, cycle) +
                SumOfOffsets(sps, (absFrameNum - 1) % cycle + 1);
  }
  const uint32_t top = expected + Wrapping(picture.deltaPicOrderCnt[0]);
  return {top, top + Wrapping(sps.offsetForTopToBottomField) + Wrapping(picture.deltaPicOrderCnt[1])};
}

OrderCounter::Counts OrderCounter::CountsOfType2(const PictureHeader& picture) const {
  if (picture.isIdr) return {0, 0};
  const uint32_t count = 2 * (frameNumOffset_ + Wrapping(picture.frameNum)) - (picture.isReference ? 0 : 1);
  return {count, count};
}

PictureOrder OrderCounter::H264DecDecodePoc(const H264DecSps& sps, const PictureHeader& picture,
                                            bool unmarksAll) {
  const bool frameNumWrapped = picture.frameNum < prevFrameNum_;
  frameCounter_ += frameNumWrapped ? sps.MaxFrameNum() : picture.frameNum - prevFrameNum_;
  if (frameNumWrapped) frameNumOffset_ += Wrapping(sps.MaxFrameNum());
  prevFrameNum_ = picture.frameNum;
  // The frame_num of an IDR picture may just have been taken for a wrap, so the offset is cleared
  // after that step, not before.
  if (picture.isIdr) {
    prevPicOrderCntMsb_ = 0;
    prevPicOrderCntLsb_ = 0;
    frameNumOffset_ = 0;
  }

  Counts counts = sps.picOrderCntType == 0   ? CountsOfType0(sps, picture)
                  : sps.picOrderCntType == 1 ? CountsOfType1(sps, picture)
                                             : CountsOfType2(picture);
  if (picture.structure == kTopField) counts.bottom = counts.top;
  if (picture.structure == kBottomField) counts.top = counts.bottom;
  const int32_t orderCount = std::min(static_cast<int32_t>(counts.top), static_cast<int32_t>(counts.bottom));

  if (unmarksAll) {
    counts = {counts.top - Wrapping(orderCount), counts.bottom - Wrapping(orderCount)};
    prevPicOrderCntMsb_ = 0;
    prevPicOrderCntLsb_ = counts.top;
    frameNumOffset_ = 0;
    prevFrameNum_ = 0;
  }
  // The gap leaves room for counts below zero: with largestKey_ 40 and 16 lsb values the new base
  // is 56, and a count of -2 still sorts behind 40.
  if (picture.isIdr || unmarksAll) keyBase_ = largestKey_ + sps.MaxPicOrderCntLsb();
  const int64_t outputKey = keyBase_ + (unmarksAll ? 0 : orderCount);
  largestKey_ = std::max(largestKey_, outputKey);
  return {orderCount,
          {static_cast<int32_t>(counts.top), static_cast<int32_t>(counts.bottom)},
          outputKey,
          frameCounter_};
}

}  // namespace ormix::h264
