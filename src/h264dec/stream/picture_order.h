// Picture order counts, and the two counters that go on across IDR pictures.
#pragma once

#include <cstdint>

#include "h264dec/stream/parameter_sets.h"
#include "h264dec/stream/slice_header.h"

namespace ormix::h264 {

struct PictureOrder {
  int32_t orderCount;  // PicOrderCnt while the picture is decoded
  // Top and bottom, as later pictures see them: marking operation 5 takes orderCount off. A field
  // has its own in both.
  int32_t fieldOrderCount[2];
  int64_t outputKey;     // the extended POC: ascending in output order, through the whole stream
  int64_t frameCounter;  // ascending in decoding order; the two fields of a frame share it
};

// Zeroed memory is the state before the first picture.
class OrderCounter {
 public:
  // Once for each picture, in decoding order.
  PictureOrder H264DecDecodePoc(const H264DecSps& sps, const PictureHeader& picture, bool unmarksAll);

 private:
  struct Counts {
    uint32_t top, bottom;
  };
  Counts CountsOfType0(const H264DecSps& sps, const PictureHeader& picture);
  Counts CountsOfType1(const H264DecSps& sps, const PictureHeader& picture) const;
  Counts CountsOfType2(const PictureHeader& picture) const;

  // A damaged stream can take the counts anywhere, so they are unsigned and wrap.
  uint32_t prevPicOrderCntMsb_;
  int64_t prevPicOrderCntLsb_;
  uint32_t frameNumOffset_;
  int32_t prevFrameNum_;
  int64_t frameCounter_;
  int64_t keyBase_;
  int64_t largestKey_;
};

}  // namespace ormix::h264
