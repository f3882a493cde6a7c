// Clauses 8.2.4.2 and 8.2.4.3.
#include "h264dec/stream/reference_lists.h"

#include <algorithm>
#include <utility>

#include "ormix/status_h264.h"

namespace ormix::h264 {
namespace {

// A frame or one of its fields; zero is an empty entry.
struct Reference {
  const ReferenceFrame* frame;
  Structure structure;

  bool operator==(const Reference&) const = default;
};

using Frames = BoundedList<const ReferenceFrame*, kMaxPictures>;
using List = BoundedList<Reference, kMaxRefEntries>;
using Mark = uint8_t ReferenceMarks::*;

Frames ShortTermFramesForP(const ReferenceSet& references) {
  Frames frames;
  for (const ReferenceFrame& frame : references.frames) {
    // Only a first field may have the current frame_num.
    if (frame.frameCounter == references.order.frameCounter && frame.entry.codedAsFrame) continue;
    frames.InsertSorted(&frame, [](const ReferenceFrame* f) { return -f->frameCounter; });
  }
  return frames;
}

// List 0 begins with the past and list 1 with the future, each from the nearest frame outwards.
Frames ShortTermFramesForB(const ReferenceSet& references, int list) {
  const bool isField = references.numbers.CurrentStructure() != kFrame;
  const auto key = [&](const ReferenceFrame* frame) {
    const int64_t distance = int64_t{frame->entry.orderCount} - references.order.orderCount;
    const bool past = distance < 0 || (distance == 0 && isField);
    return std::pair(past == (list == 1), past ? -distance : distance);
  };
  Frames frames;
  for (const ReferenceFrame& frame : references.frames) frames.InsertSorted(&frame, key);
  return frames;
}

Frames LongTermFrames(const ReferenceSet& references) {
  Frames frames;
  for (const ReferenceFrame& frame : references.frames) {
    if (frame.marks.longTerm == 0) continue;
    frames.InsertSorted(&frame, [](const ReferenceFrame* f) { return f->marks.longTermFrameIdx; });
  }
  return frames;
}

// Appends the frames that carry `mark` whole, or in a field picture the marked fields, in
// alternating parity for as long as both last (8.2.4.2.5).
void AppendMarked(const Frames& frames, Mark mark, Structure current, List* list) {
  const auto appendNext = [&](int& next, Structure structure) {
    while (next < frames.Size() && (frames[next]->marks.*mark & structure) != structure) ++next;
    if (next < frames.Size()) list->Append({frames[next++], structure});
  };
  int same = 0;
  int other = current == kFrame ? frames.Size() : 0;
  while (same < frames.Size() || other < frames.Size()) {
    appendNext(same, current);
    appendNext(other, OtherParity(current));
  }
}

void H264DecInitRefLists(const ReferenceSet& references, const H264DecSliceState& slice, List (&lists)[2]) {
  const bool isB = slice.params.type == kSliceB;
  const Structure current = references.numbers.CurrentStructure();
  const Frames longTerm = LongTermFrames(references);
  for (int i = 0; i < ListCount(slice.params.type); ++i) {
    AppendMarked(isB ? ShortTermFramesForB(references, i) : ShortTermFramesForP(references),
                 &ReferenceMarks::shortTerm, current, &lists[i]);
    AppendMarked(longTerm, &ReferenceMarks::longTerm, current, &lists[i]);
  }
  if (lists[1].Size() > 1 && std::ranges::equal(lists[0], lists[1])) {
    std::swap(lists[1][0], lists[1][1]);
  }
}

Reference Find(const ReferenceSet& references, int64_t number, bool longTerm) {
  const PictureName name = references.numbers.Name(number);
  for (const ReferenceFrame& frame : references.frames) {
    if (longTerm ? name.IsLongTerm(frame.marks) : name.IsShortTerm(frame.marks, frame.frameNumWrap)) {
      return {&frame, name.structure};
    }
  }
  return {};
}

// Moving each named picture to the front in turn comes to this: the named pictures, then those of
// the initial list that were not named. An absent long-term picture leaves an empty entry.
Status H264DecReorderRefList(const ReferenceSet& references, const Reordering& reordering, int activeCount,
                             List* list) {
  const int64_t currPicNum = references.numbers.CurrPicNum();
  const int64_t maxPicNum = references.numbers.MaxPicNum();
  int64_t picNumPred = currPicNum;
  List reordered;
  for (int i = 0; i < reordering.count; ++i) {
    const auto [idc, value] = reordering.commands[i];
    if (idc == Reordering::kLongTerm) {
      reordered.Append(Find(references, value, true));
      continue;
    }
    picNumPred += idc == Reordering::kAdd ? int64_t{value} + 1 : -(int64_t{value} + 1);
    if (picNumPred < 0) picNumPred += maxPicNum;
    if (picNumPred >= maxPicNum) picNumPred -= maxPicNum;
    const int64_t picNum = picNumPred > currPicNum ? picNumPred - maxPicNum : picNumPred;
    const Reference named = Find(references, picNum, false);
    if (!named.frame) return ERR_VID_H264DEC_CANNOT_FOUND_REFFRAME;
    reordered.Append(named);
  }

  for (const Reference& reference : *list) {
    if (std::ranges::count(reordered, reference) == 0) reordered.Append(reference);
  }
  while (reordered.Size() < activeCount) reordered.Append({});
  *list = reordered;
  return kOk;
}

H264DecRefListEntry H264DecFillRefListEntry(Reference reference) {
  if (!reference.frame) return {};
  H264DecRefListEntry entry = reference.frame->entry;
  static_cast<PictureView&>(entry) = ViewOf(entry, reference.structure);
  if (reference.structure != kFrame) {
    entry.orderCount = entry.fieldOrderCount[reference.structure == kBottomField ? 1 : 0];
  }
  entry.longTerm = (reference.frame->marks.longTerm & reference.structure) != 0;
  return entry;
}

}  // namespace

void ReferenceSet::Add(const H264DecPicture& picture) {
  const auto [top, bottom] = picture.fieldOrderCount;
  const H264DecRefListEntry entry = {
      picture.memory.frame, picture.memory.colocated,         std::min(top, bottom),
      {top, bottom},        picture.firstStructure == kFrame, false};
  frames.Append({entry, picture.marks, numbers.FrameNumWrap(picture), picture.frameCounter});
}

Status H264DecBuildRefLists(const ReferenceSet& references, H264DecSliceState* slice) {
  SliceParams& params = slice->params;
  if (params.type == kSliceI) return kOk;
  List lists[2];
  H264DecInitRefLists(references, *slice, lists);

  for (int i = 0; i < ListCount(params.type); ++i) {
    RefList& list = params.lists[i];
    if (slice->reordering[i].present) {
      ORMIX_TRY(H264DecReorderRefList(references, slice->reordering[i], list.activeCount, &lists[i]));
    }
    list.count = std::min(lists[i].Size(), list.activeCount);
    std::transform(lists[i].begin(), lists[i].begin() + list.count, list.entries, H264DecFillRefListEntry);
  }

  if (params.type == kSliceP) return lists[0].Size() > 0 ? kOk : ERR_VID_H264DEC_SPS_REFNUML0;
  if (lists[0].Size() == 0 || lists[1].Size() == 0) return ERR_VID_H264DEC_SPS_REFNUML1;
  return lists[1][0].frame ? kOk : ERR_VID_H264DEC_REF_FRAME_NULL;
}

}  // namespace ormix::h264
