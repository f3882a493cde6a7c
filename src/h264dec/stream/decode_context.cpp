// The life of one access unit: set-up under the order token, slices, finish, and collection.
#include "h264dec/stream/decode_context.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "dsp/plane.h"
#include "ormix/status_h264.h"

namespace ormix::h264 {
namespace {

// Half-height mode needs a frame that is at most this wide or at most this high.
constexpr int32_t kHalfHeightMaxWidth = 720;
constexpr int32_t kHalfHeightMaxHeight = 576;

// Takes records off up to and including the next slice, and gives its first_mb_in_slice.
std::optional<uint32_t> TakeFirstMb(NalRecords& records) {
  // `records` is moved along for the caller, so repeated calls step from slice to slice.
  while (!records.empty()) {
    const NalUnit nal = TakeNalUnit(records);
    if (nal.IsSlice()) return nal.Reader().ReadUe();
  }
  return std::nullopt;
}

bool SlicesAscend(NalRecords records) {
  std::optional<uint32_t> previous;
  while (const std::optional<uint32_t> firstMb = TakeFirstMb(records)) {
    // An empty optional compares less than any number, so the first slice passes. Equal values
    // fail: slices at 0, 40 and 40 don't ascend.
    if (firstMb <= previous) return false;
    previous = firstMb;
  }
  return true;
}

// An IDR field joins no older frame, so that it decodes exactly after any damage.
bool IsSecondField(const PictureHeader& header, const H264DecPicture& first) {
  return header.structure == OtherParity(first.firstStructure) && header.frameNum == first.frameNum &&
         (!header.isIdr || first.isIdr);
}

Plane RefreshMapOf(const CurrentPicture& picture) {
  // One bit for each luma sample: a picture 120 macroblocks wide has 240 bytes in a row, and each
  // macroblock takes two bytes in 16 rows. The width is thus always even, which lets
  // CountSetBits() read 16 bits at a time.
  return {picture.refreshMap, picture.lumaStride / 8, 2 * picture.widthMbs, 16 * picture.heightMbs};
}

int64_t CountSetBits(ConstPlane map) {
  int64_t count = 0;
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; x += 2) count += std::popcount(LoadWord<uint16_t>(map.Row(y) + x));
  }
  return count;
}

void OfferForOutput(H264DecPicture* picture, bool lostField) {
  // Only the first offer counts. A frame that has already been offered, or that was dropped, is
  // left as it is.
  if (picture->state != OutputState::kDecoding) return;
  picture->state = OutputState::kWaiting;
  picture->lostField = lostField;
}

}  // namespace

void H264DecContext::Init(PictureSequence* sequence, const SliceDecoder::Memory& memory, int maxWidthMbs) {
  sequence_ = sequence;
  sliceDecoder_.Init(memory, maxWidthMbs);
  // Points into this object, so a context must stay at its address after Init().
  slice_.params.levelScales = &levelScales_;
}

void H264DecContext::H264DecDecodeAccessUnit(const PictureJob& job, Semaphore* token) {
  IdrWait& idrWait = sequence_->idrWait;
  // If an earlier failure is still in force for this period, its error becomes the result, and
  // slices are skipped until an IDR slice lifts it.
  state_ = {.job = &job, .token = token, .result = idrWait.SavedError(idrWait.Period())};
  bool skipping = state_.result != kOk;

  for (NalRecords rest = job.unit.records; !rest.empty();) {
    const NalUnit nal = TakeNalUnit(rest);
    // Once the token has passed, the sequence may be in use by the caller or another worker, so a
    // later IDR slice must not touch it from here.
    if (nal.type == kNalIdrSlice && !state_.tokenPassed) {
      idrWait.StartPeriod();
      if (std::exchange(skipping, false)) state_.result = kOk;
    }
    if (!nal.IsSlice() || skipping) continue;
    const Status status = H264DecDecodeSlice(nal, rest);
    // Keeps the first failure, but goes on to the remaining slices, so that as much of the picture
    // as possible is decoded.
    if (state_.result == kOk) state_.result = status;
    if (state_.picture && sliceDecoder_.PictureComplete()) break;
  }

  if (state_.picture) H264DecFinishPicture();
  // No slice got as far as set-up. The token still has to be given back, or the caller would wait
  // for it forever, and the pending field is closed while the sequence may still be changed.
  if (!state_.tokenPassed) {
    ClosePendingField();
    PassToken();
  }
}

Status H264DecContext::H264DecDecodeSlice(const NalUnit& nal, NalRecords following) {
  const AccessUnit& unit = state_.job->unit;
  H264DecBitReader reader = nal.Reader();
  ORMIX_TRY(H264DecParseSliceHeader(reader, nal, unit.sps, unit.pps, &slice_));
  if (slice_.picture.structure != unit.picture.structure) return ERR_VID_H264DEC_SLICE_PPSID;

  // The token is passed during the first slice whose header is accepted, so the flag also tells
  // whether the picture has been set up. A slice refused above leaves that to the next one.
  const bool firstSlice = !state_.tokenPassed;
  if (firstSlice) {
    SetUpPicture();
    // Passed on even if no picture record was free. What follows uses only this context and the
    // pictures it holds, so the next access unit can be set up meanwhile.
    PassToken();
    if (state_.picture) H264DecSetupCurrentPicture();
  }
  if (!state_.picture) return ERR_VID_H264DEC_ALLOC_RECPIC;

  ORMIX_TRY(H264DecBuildRefLists(references_, &slice_));
  // A later slice fails only if a macroblock names the empty entry.
  if (firstSlice && slice_.params.type == kSliceP && !slice_.params.lists[0].entries[0].y) {
    return ERR_VID_H264DEC_CANNOT_FOUND_REFFRAME;
  }
  // Set before any macroblock is decoded, since rows may be published from then on and can't be
  // taken back.
  if (current_.progress) LimitProgress(following);
  return sliceDecoder_.DecodeSliceData(slice_.params, reader);
}

// Everything that the picture needs of the sequence, and everything that it changes there.
void H264DecContext::SetUpPicture() {
  const H264DecSps& sps = state_.job->unit.sps;
  const PictureHeader& header = slice_.picture;
  const PictureOrder order = sequence_->orderCounter.H264DecDecodePoc(sps, header, slice_.marking.unmarksAll);
  sequence_->marker.H264DecMarkReferences(sequence_->dpb.Pictures());

  if (header.isIdr || slice_.params.type == kSliceI) {
    sequence_->randomAccessFrameNum = header.frameNum;
  } else if (const std::optional<uint8_t> count = state_.job->recoveryFrameCount) {
    sequence_->randomAccessFrameNum = (header.frameNum + *count) % sps.MaxFrameNum();
  }

  state_.picture = TakeRecord();
  if (!state_.picture) return;
  Hold(state_.picture);

  // From here on the context keeps its own snapshot of the references. Later access units may
  // change the marks in the sequence while this one is still decoding, and the holds keep the
  // pictures themselves in place.
  references_.numbers = {sps, header};
  references_.order = order;
  references_.frames.Clear();
  for (H264DecPicture& picture : sequence_->dpb.Pictures()) {
    if (header.isIdr || !picture.marks.Any()) continue;
    references_.Add(picture);
    Hold(&picture);
  }

  DescribePicture(order);
  // Comes after the references are gathered, so that marks set for this picture don't show up in
  // its own snapshot.
  sequence_->marker.H264DecMarkCurrentPicture(state_.picture, sps, slice_);
}

H264DecPicture* H264DecContext::TakeRecord() {
  H264DecPicture*& pending = sequence_->pendingField;
  // A matching second field is decoded into the record of the first, and nothing stays pending.
  // Otherwise the old field is given up before a new record is taken, and a new first field
  // becomes the pending one. The result is null if the store has no record to give.
  state_.secondField = pending && IsSecondField(slice_.picture, *pending);
  if (state_.secondField) return std::exchange(pending, nullptr);

  ClosePendingField();
  H264DecPicture* picture = sequence_->dpb.Take();
  if (slice_.picture.IsField()) pending = picture;
  return picture;
}

// The field that exists may still be in the hands of its worker; nobody must wait for the other.
void H264DecContext::ClosePendingField() {
  H264DecPicture* field = std::exchange(sequence_->pendingField, nullptr);
  if (!field) return;
  field->progress.Publish(OtherParity(field->firstStructure), RowProgress::kComplete);
  state_.unpairedField = field;
  // Held until Collect(), which offers it for output as a frame with a lost field.
  Hold(field);
}

void H264DecContext::Hold(H264DecPicture* picture) {
  // Each hold is undone in Collect(), so a picture may be held more than once. Holds are taken
  // before the token is passed and dropped after the caller has it back, so two threads never
  // change the count at once.
  ++picture->holds;
  held_.Append(picture);
}

void H264DecContext::DescribePicture(const PictureOrder& order) {
  H264DecPicture& picture = *state_.picture;
  const PictureHeader& header = slice_.picture;
  // Whatever follows an IDR picture has all its references, even if it is to be shown before that picture.
  const bool randomAccess =
      sequence_->idrWait.Period() > 0 || header.frameNum == sequence_->randomAccessFrameNum;
  if (state_.secondField) {
    // A field's count is read from entry 0 whatever its parity, and stored under its parity. The
    // rest of the record still describes the first field; the frame is output by the smaller key
    // of the two, so 10 and 11 give 10.
    picture.fieldOrderCount[header.structure == kBottomField ? 1 : 0] = order.fieldOrderCount[0];
    picture.outputKey = std::min(picture.outputKey, order.outputKey);
    picture.randomAccess |= randomAccess;
    return;
  }
  picture.firstStructure = header.structure;
  picture.isIdr = header.isIdr;
  picture.frameNum = header.frameNum;
  std::copy_n(order.fieldOrderCount, 2, picture.fieldOrderCount);
  picture.frameCounter = order.frameCounter;
  picture.outputKey = order.outputKey;
  picture.randomAccess = randomAccess;
}

void H264DecContext::PassToken() {
  // Noted before the release, because the next access unit may open a new period right after it.
  // Collect() needs the period that this picture belongs to.
  state_.idrPeriod = sequence_->idrWait.Period();
  state_.tokenPassed = true;
  if (state_.token) state_.token->Release();
}

void H264DecContext::H264DecSetupCurrentPicture() {
  const PictureJob& job = *state_.job;
  const H264DecSps& sps = job.unit.sps;
  const PictureHeader& header = slice_.picture;
  const PictureMemory& memory = state_.picture->memory;
  static_cast<PictureView&>(current_) = ViewOf(memory.frame, header.structure);
  // Colocated data serves direct prediction in B slices, which the Baseline profile doesn't have,
  // and is only looked up in reference pictures.
  current_.colocated = header.isReference && sps.profileIdc != kBaseline ? memory.colocated : nullptr;
  current_.mbInfo = job.exportMbInfo ? memory.mbInfo : nullptr;
  current_.widthMbs = sps.width / 16;
  // A field has half the macroblock rows of its frame: a height of 1088 gives 68 rows for a frame
  // and 34 for a field.
  current_.heightMbs = sps.height / (header.IsField() ? 32 : 16);
  current_.orderCount = references_.order.orderCount;
  current_.isReference = header.isReference;
  current_.halfHeight =
      job.unit.halfHeightMarker && (sps.width <= kHalfHeightMaxWidth || sps.height <= kHalfHeightMaxHeight);
  current_.deblockChroma = job.deblockChroma;
  state_.firstSliceType = slice_.params.type;
  // Rows are published early only if they are final once decoded. Half-height pictures may have
  // their lower half rebuilt at the end, and slices out of order may return to rows above; such
  // pictures appear only as a whole.
  state_.publishesRows = current_.progress && !current_.halfHeight && SlicesAscend(job.unit.records);

  // Both fields export to the same entries, and the second has the last word.
  if (state_.secondField && current_.mbInfo && current_.progress) {
    current_.progress->Await(OtherParity(header.structure), RowProgress::kComplete);
  }
  if (current_.refreshMap) FillPlane(RefreshMapOf(current_), 0);
  H264DecBuildLevelScale(sps.scaling, job.unit.pps.scaling, &levelScales_);
  sliceDecoder_.StartPicture(current_);
}

// What is published must stay as it is, even if slices overlap. The next one writes from the row above its
// first macroblock, which it deblocks.
void H264DecContext::LimitProgress(NalRecords following) const {
  constexpr uint32_t kBeyondAnyPicture = 1U << 24;
  // The cap keeps the value positive when it becomes a signed number. It also stands in for a
  // missing next slice, where nothing limits the rows.
  const uint32_t nextFirstMb = std::min(TakeFirstMb(following).value_or(UINT32_MAX), kBeyondAnyPicture);
  // If the next slice starts at macroblock 2400 of a picture 120 wide, rows 0 to 18 are final: 19
  // rows, or 152 field lines in a frame and 304 in a field. A next slice at 0 gives a negative
  // limit, and nothing is published.
  const int32_t safeRows = static_cast<int32_t>(nextFirstMb) / current_.widthMbs - 1;
  const int32_t linesPerRow = current_.structure == kFrame ? 8 : 16;
  current_.progress->Limit(current_.structure, state_.publishesRows ? safeRows * linesPerRow : 0);
}

void H264DecContext::H264DecFinishPicture() {
  // Must come before the final Publish(), as other contexts may read the picture after that. A
  // damaged picture isn't rebuilt.
  if (current_.halfHeight && current_.structure == kFrame && state_.result == kOk) {
    sliceDecoder_.RebuildLowerHalf();
  }
  if (current_.refreshMap) state_.refreshCount = CountSetBits(RefreshMapOf(current_));
  // Also done after a failure or with slices missing. Contexts that await rows of this picture
  // would otherwise sleep on, and the limit set for the last slice doesn't apply to kComplete.
  if (current_.progress) current_.progress->Publish(current_.structure, RowProgress::kComplete);
}

Status H264DecContext::Collect() {
  // This context no longer reads or writes these pictures, so its holds on them end, whatever the
  // outcome below.
  for (H264DecPicture* picture : held_) --picture->holds;
  held_.Clear();
  const PictureJob& job = *state_.job;
  sequence_->outputDelay = job.unit.sps.OutputDelay();
  if (state_.unpairedField) OfferForOutput(state_.unpairedField, true);

  // A worker may have started before an earlier picture failed. The outcome is as if it had known.
  H264DecPicture* picture = state_.picture;
  // Looks up the period noted at set-up, not the current one, which a later IDR picture may have
  // moved on. A failed second field still lets the first be shown, marked as incomplete; any other
  // picture is dropped without output.
  if (const Status savedError = sequence_->idrWait.SavedError(state_.idrPeriod); savedError != kOk) {
    if (state_.secondField) {
      OfferForOutput(picture, true);
    } else if (picture) {
      picture->state = OutputState::kNone;
    }
    return savedError;
  }

  if (picture) {
    picture->presentation = {job.timeStamp, job.unit.sps.crop, state_.firstSliceType, job.stackedFields,
                             current_.halfHeight};
    // Added up, so that a frame of two fields gets the count of both.
    picture->refreshCount += state_.refreshCount;
    // A first field isn't offered yet. It goes out with its second field, or through
    // ClosePendingField() if none comes.
    if (state_.secondField || current_.structure == kFrame) OfferForOutput(picture, false);
  }
  // Later access units of the same period then report this error and are not shown, until an IDR
  // picture starts a new one.
  if (state_.result != kOk) sequence_->idrWait.Arm(state_.idrPeriod, state_.result);
  return state_.result;
}

}  // namespace ormix::h264
