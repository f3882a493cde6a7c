// Decoded reference picture marking. A picture marks itself when it is set up; what it asks for
// beyond that is done when the next one is.
#pragma once

#include <span>

#include "h264dec/stream/h264dec_dpb.h"
#include "h264dec/stream/picture_numbers.h"
#include "h264dec/stream/slice_header.h"

namespace ormix::h264 {

// Zeroed memory has nothing pending.
class ReferenceMarker {
 public:
  void H264DecMarkCurrentPicture(H264DecPicture* picture, const H264DecSps& sps,
                                 const H264DecSliceState& slice);
  // Does what the last marked picture asked for, once.
  void H264DecMarkReferences(std::span<H264DecPicture> store);
  // For when the store is laid out anew.
  void Forget() { picture_ = nullptr; }

 private:
  using Store = std::span<H264DecPicture>;

  void H264DecApplyMmco(Store store, const Marking::Operation& operation) const;
  void MakeLongTerm(Store store, H264DecPicture& picture, Structure structure,
                    uint32_t longTermFrameIdx) const;
  void UnmarkOthers(Store store) const;
  void SlideWindow(Store store) const;

  H264DecPicture* picture_;
  bool isIdr_;
  int referenceFrames_;
  PictureNumbers numbers_;
  Marking marking_;
};

}  // namespace ormix::h264
