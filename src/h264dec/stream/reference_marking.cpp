// Clause 8.2.5.
#include "h264dec/stream/reference_marking.h"

#include <algorithm>
#include <cstdio>

namespace ormix::h264 {
namespace {

void Unmark(uint8_t& mark, Structure structure) { mark &= static_cast<uint8_t>(~structure); }

}  // namespace

void ReferenceMarker::H264DecMarkCurrentPicture(H264DecPicture* picture, const H264DecSps& sps,
                                                const H264DecSliceState& slice) {
  if (slice.marking.longTermReference) {
    picture->marks.longTerm |= slice.picture.structure;
    picture->marks.longTermFrameIdx = 0;
  } else if (slice.picture.isReference) {
    picture->marks.shortTerm |= slice.picture.structure;
  }
  picture_ = picture;
  isIdr_ = slice.picture.isIdr;
  referenceFrames_ = sps.ReferenceFrames();
  numbers_ = {sps, slice.picture};
  marking_ = slice.marking;
}

void ReferenceMarker::H264DecMarkReferences(Store store) {
  if (!picture_) return;
  if (isIdr_) UnmarkOthers(store);
  for (int i = 0; i < marking_.count; ++i) H264DecApplyMmco(store, marking_.operations[i]);
  // After sound operations the window has nothing to do.
  SlideWindow(store);
  picture_ = nullptr;
}

void ReferenceMarker::H264DecApplyMmco(Store store, const Marking::Operation& operation) const {
  const PictureName shortName = numbers_.Name(numbers_.CurrPicNum() - operation.picture - 1);
  const PictureName longName = numbers_.Name(operation.picture);
  const auto shortTerm = std::ranges::find_if(store, [&](const H264DecPicture& picture) {
    return shortName.IsShortTerm(picture.marks, numbers_.FrameNumWrap(picture));
  });

  switch (operation.code) {
    case Marking::kUnmarkShortTerm:
      if (shortTerm != store.end()) Unmark(shortTerm->marks.shortTerm, shortName.structure);
      break;
    case Marking::kUnmarkLongTerm:
      for (H264DecPicture& picture : store) {
        if (longName.IsLongTerm(picture.marks)) Unmark(picture.marks.longTerm, longName.structure);
      }
      break;
    case Marking::kMakeLongTerm:
      if (shortTerm != store.end()) {
        MakeLongTerm(store, *shortTerm, shortName.structure, operation.index);
      } else {
        std::puts("Warning: reference field for long term marking not found");
      }
      break;
    case Marking::kLimitLongTerm:
      for (H264DecPicture& picture : store) {
        if (picture.marks.longTermFrameIdx >= operation.index) picture.marks.longTerm = 0;
      }
      break;
    case Marking::kUnmarkAll:
      UnmarkOthers(store);
      picture_->frameNum = 0;
      break;
    case Marking::kMakeCurrentLongTerm:
      MakeLongTerm(store, *picture_, numbers_.CurrentStructure(), operation.index);
      break;
    default: break;
  }
}

// An index belongs to one frame at a time.
void ReferenceMarker::MakeLongTerm(Store store, H264DecPicture& picture, Structure structure,
                                   uint32_t longTermFrameIdx) const {
  for (H264DecPicture& other : store) {
    if (&other != &picture && other.marks.longTermFrameIdx == longTermFrameIdx) {
      other.marks.longTerm = 0;
    }
  }
  Unmark(picture.marks.shortTerm, structure);
  picture.marks.longTerm |= structure;
  picture.marks.longTermFrameIdx = longTermFrameIdx;
}

void ReferenceMarker::UnmarkOthers(Store store) const {
  for (H264DecPicture& picture : store) {
    if (&picture != picture_) picture.marks = {};
  }
}

void ReferenceMarker::SlideWindow(Store store) const {
  while (std::ranges::count_if(store, &ReferenceMarks::Any, &H264DecPicture::marks) > referenceFrames_) {
    H264DecPicture* oldest = nullptr;
    for (H264DecPicture& picture : store) {
      if (&picture == picture_ || picture.marks.shortTerm == 0) continue;
      if (!oldest || numbers_.FrameNumWrap(picture) < numbers_.FrameNumWrap(*oldest)) {
        oldest = &picture;
      }
    }
    if (!oldest) return;
    oldest->marks.shortTerm = 0;
  }
}

}  // namespace ormix::h264
