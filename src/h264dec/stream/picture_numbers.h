// Picture numbers (8.2.4.1), by which marking and reordering name references.
#pragma once

#include <cstdint>

#include "h264dec/stream/h264dec_dpb.h"
#include "h264dec/stream/slice_header.h"

namespace ormix::h264 {

// A frame or a field, by the FrameNumWrap or the LongTermFrameIdx of the frame.
struct PictureName {
  int64_t frame;
  Structure structure;

  bool IsShortTerm(const ReferenceMarks& marks, int32_t frameNumWrap) const {
    return frame == frameNumWrap && (marks.shortTerm & structure) == structure;
  }
  bool IsLongTerm(const ReferenceMarks& marks) const {
    return frame == marks.longTermFrameIdx && (marks.longTerm & structure) == structure;
  }
};

// The numbering as one picture sees it.
class PictureNumbers {
 public:
  PictureNumbers() = default;
  PictureNumbers(const H264DecSps& sps, const PictureHeader& picture)
      : frameNum_(picture.frameNum), maxFrameNum_(sps.MaxFrameNum()), structure_(picture.structure) {}

  Structure CurrentStructure() const { return structure_; }
  int64_t CurrPicNum() const { return structure_ == kFrame ? frameNum_ : 2 * frameNum_ + 1; }
  int64_t MaxPicNum() const { return structure_ == kFrame ? maxFrameNum_ : 2 * maxFrameNum_; }

  int32_t FrameNumWrap(const H264DecPicture& picture) const {
    return picture.frameNum > frameNum_ ? picture.frameNum - maxFrameNum_ : picture.frameNum;
  }

  // For a PicNum or a LongTermPicNum. Odd numbers are fields of the current parity.
  PictureName Name(int64_t number) const {
    if (structure_ == kFrame) return {number, kFrame};
    return {number >> 1, (number & 1) != 0 ? structure_ : OtherParity(structure_)};
  }

 private:
  int32_t frameNum_;
  int32_t maxFrameNum_;
  Structure structure_;
};

}  // namespace ormix::h264
