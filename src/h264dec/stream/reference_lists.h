// Reference picture lists. Every slice builds its own from a snapshot of the references, taken
// when the picture is set up: by the time of a later slice, other contexts have changed the marks.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "h264dec/stream/bounded_list.h"
#include "h264dec/stream/h264dec_dpb.h"
#include "h264dec/stream/picture_numbers.h"
#include "h264dec/stream/picture_order.h"
#include "h264dec/stream/slice_header.h"

namespace ormix::h264 {

// A store record with at least one mark.
struct ReferenceFrame {
  H264DecRefListEntry entry;  // of the whole frame
  ReferenceMarks marks;
  int32_t frameNumWrap;
  int64_t frameCounter;
};

struct ReferenceSet {
  PictureNumbers numbers;
  PictureOrder order;  // of the current picture
  BoundedList<ReferenceFrame, kMaxPictures> frames;

  void Add(const H264DecPicture& picture);
};

// Fills the lists that the slice uses, and refuses it if they give it nothing to predict from.
Status H264DecBuildRefLists(const ReferenceSet& references, H264DecSliceState* slice);

}  // namespace ormix::h264
