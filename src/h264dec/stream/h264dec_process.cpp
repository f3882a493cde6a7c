// The process operation: one input in, at most one picture out.
#include <cstring>

#include "h264dec/stream/h264dec.h"
#include "h264dec/stream/sei.h"

namespace ormix::h264 {
namespace {

// A word of decoder flags from here on counts as 0.
constexpr uint32_t kFlagsLimit = 0x1000;

bool HasFlag(const VidDecInput& in, uint32_t flag) {
  return in.decoderFlags < kFlagsLimit && (in.decoderFlags & flag) != 0;
}

// The output extension is a single record, never a list.
template <class Record>
Record* OutputExtension(const VidDecOutput& out, uint32_t type) {
  // The caller passes one record, so a call can return the refresh percentage or the digest
  // result, but not both.
  auto* record = static_cast<VidExtRecord*>(out.extension);
  return record && record->type == type ? static_cast<Record*>(out.extension) : nullptr;
}

// By now the picture has left the output order, so with the no-output flag it is passed over for
// good and `out` stays untouched here. A missing buffer is an error only when there is a picture
// to write.
Status WriteOut(H264DecHandle& handle, const H264DecPicture& picture, const VidDecInput& in,
                VidDecOutput* out) {
  if (HasFlag(in, VID_H264_NO_OUTPUT)) return VID_NO_PICTURE;
  if (!out->picture) return ERR_VID_H264DEC_PROCESS_PTDECOUTPUT;
  handle.writer.H264DecOutputPicture(picture, HasFlag(in, VID_H264_DEINTERLACE), out);
  return kOk;
}

// Collects no further ahead than decoding on the caller's thread would have come, so that the pictures leave
// in the same order.
Status Flush(H264DecHandle& handle, const VidDecInput& in, VidDecOutput* out) {
  ContextRing& ring = handle.ring;
  PictureSequence& sequence = ring.Sequence();
  sequence.dpb.ReleaseChosen();
  // With a delay of 2 this collects until three pictures wait or none is in flight. Choosing
  // earlier could let a picture overtake one that is still in a context. The delay is read anew
  // each round, since collecting may change it.
  while (sequence.dpb.WaitingCount() <= sequence.outputDelay && ring.CollectOldest()) {
  }
  const H264DecPicture* picture = sequence.dpb.ChooseOutput(0);
  // The end may be reported only when nothing waits and nothing is in flight. VID_NO_PICTURE can
  // still come with an end flag of 0, if ChooseOutput has just dropped a picture and others wait.
  while (sequence.dpb.WaitingCount() == 0 && ring.CollectOldest()) {
  }
  out->endFlag = sequence.dpb.WaitingCount() == 0;
  out->writtenImageType = 0;
  return picture ? WriteOut(handle, *picture, in, out) : VID_NO_PICTURE;
}

// The visible size is held to the limits as given, the coded size to the limits rounded up: opened
// for 1920x1080, a stream coded with 1088 lines passes if it is cropped to 1080. The limits are
// widened to 64 bits so that rounding cannot wrap.
Status CheckSize(const H264DecHandle& handle, const H264DecSps& sps) {
  const int64_t maxWidth = handle.maxWidth;
  const int64_t maxHeight = handle.maxHeight;
  if (sps.crop.height > maxHeight) return ERR_VID_H264DEC_BSHEIGHT_GREATER_MAXDECHEIGHT;
  if (sps.crop.width > maxWidth) return ERR_VID_H264DEC_BSWIDTH_GREATER_MAXDECWIDTH;
  if (sps.width > RoundUp(maxWidth, 16) || sps.height > RoundUp(maxHeight, 16)) {
    return ERR_VID_H264DEC_SPS_PICHINMAPUNNITMINU1;
  }
  return kOk;
}

// Makes the store ready for the unit's sequence.
Status PrepareStore(H264DecHandle& handle, const AccessUnit& unit) {
  if (handle.ring.IsReadyFor(unit.sps)) return kOk;
  const Status status = handle.ring.PrepareFor(unit.sps);
  if (status != kOk && unit.picture.isIdr) handle.headers.parameterSets.ForgetPps(unit.pps.id);
  return status;
}

// A call without the end flag.
class DecodeCall {
 public:
  DecodeCall(H264DecHandle& handle, const VidDecInput& in, VidDecOutput* out)
      : handle_(handle), in_(in), out_(out) {}

  // A decoding error lets the loop go on, but a failure returned by NextAccessUnit ends the call.
  // The body runs at least once, so an input without records can still bring a picture out. A
  // decoding error takes precedence over the output status, even if a picture was written.
  Status Run() {
    NalRecords records;
    ORMIX_TRY(Begin());
    ORMIX_TRY(WriteNalRecords({in_.data, in_.length}, handle_.bitstream.data(), &records));
    do {
      ORMIX_TRY(NextAccessUnit(records));
    } while (!records.empty());
    out_->noPicture = !chosen_;
    return decodeStatus_ != kOk ? decodeStatus_ : outputStatus_;
  }

 private:
  Status Begin();
  Status NextAccessUnit(NalRecords& records);
  void CompleteJob(PictureJob* job) const;
  const H264DecPicture* Choose();
  Status Output(const H264DecPicture& picture) const;

  H264DecHandle& handle_;
  const VidDecInput& in_;
  VidDecOutput* out_;
  VidExtRefreshPercent* refreshPercent_ = nullptr;
  VidExtDigestResult* digestResult_ = nullptr;  // only with the check on
  bool chosen_ = false;
  Status decodeStatus_ = kOk;  // with threads on, that of an earlier access unit
  Status outputStatus_ = VID_NO_PICTURE;
};

Status DecodeCall::Begin() {
  out_->noPicture = 0;
  out_->writtenImageType = 0;
  refreshPercent_ = OutputExtension<VidExtRefreshPercent>(*out_, VID_EXT_REFRESH_PERCENT);
  if (refreshPercent_) {
    refreshPercent_->cleared = 0;
    refreshPercent_->percent = 100;
  }

  StreamHeaders& headers = handle_.headers;
  headers.inputDigest.reset();
  if (handle_.digestCheck) {
    digestResult_ = OutputExtension<VidExtDigestResult>(*out_, VID_EXT_DIGEST_RESULT);
    if (!digestResult_) return ERR_VID_H264DEC_PROCESS_CHECK_OUTPUT_PTR_NULL;
    digestResult_->result = 1;
    headers.inputDigest = InputDigest({in_.data, in_.length});
  }
  headers.codingModeSet = false;

  H264DecDpb& dpb = handle_.ring.Sequence().dpb;
  // The picture copied out by the previous call gives up its place here, before this input needs
  // records.
  dpb.ReleaseChosen();
  if (HasFlag(in_, VID_H264_FORGET_SETS)) {
    headers.parameterSets.ForgetAll();
    dpb.ForgetGeometry();
  }
  return kOk;
}

// Its failures end the call. Those of decoding do not.
Status DecodeCall::NextAccessUnit(NalRecords& records) {
  PictureJob job;
  const Status walked = H264DecReadNalUnits(handle_.headers, records, &job.unit);
  // Set before the status is looked at, so the caller learns of a mismatch even if reading failed.
  if (digestResult_) digestResult_->result = job.unit.digestMismatch ? 0 : 1;
  ORMIX_TRY(walked);

  ContextRing& ring = handle_.ring;
  // An access unit without a slice decodes nothing, but the choice below still gives a waiting
  // picture the chance to leave.
  if (job.unit.hasSlice) {
    // Nothing is chosen then: a picture that leaves together with an error is lost.
    if (const Status refusal = CheckSize(handle_, job.unit.sps); refusal != kOk) {
      ring.Refuse(refusal);
      decodeStatus_ = refusal;
      return kOk;
    }
    ORMIX_TRY(PrepareStore(handle_, job.unit));
    CompleteJob(&job);
    decodeStatus_ = ring.ThreadsOn() ? ring.MakeRoom(job.unit) : ring.DecodeHere(job);
  }
  // The choice needs the order token, which leaves with the worker; the copy runs beside the worker.
  const H264DecPicture* picture = Choose();
  if (job.unit.hasSlice && ring.ThreadsOn()) ring.StartWorker(job);
  if (picture) outputStatus_ = Output(*picture);
  return kOk;
}

void DecodeCall::CompleteJob(PictureJob* job) const {
  const VidExtCodingMode& record = handle_.codingModeRecord;
  const CropWindow& crop = job->unit.sps.crop;
  // A record for 720x576 is ignored while the stream shows 720x480, and the mode kept in the
  // headers holds.
  const bool recordApplies = int64_t{record.width} == crop.width && int64_t{record.height} == crop.height;
  job->stackedFields = (recordApplies ? record.mode : handle_.headers.codingMode) == VID_CODING_MODE_FIELD;
  job->recoveryFrameCount = handle_.headers.recoveryFrameCount;
  job->timeStamp = in_.timeStamp;
  job->exportMbInfo = in_.mbInfoFlag != 0;
  job->deblockChroma = !HasFlag(in_, VID_H264_NO_OUTPUT);
}

const H264DecPicture* DecodeCall::Choose() {
  // One picture a call: a second choice would mark another as chosen, and the next ReleaseChosen
  // would drop it unwritten. When nothing was chosen, the next access unit of the input tries
  // again.
  if (chosen_) return nullptr;
  PictureSequence& sequence = handle_.ring.Sequence();
  const H264DecPicture* picture = sequence.dpb.ChooseOutput(sequence.outputDelay);
  chosen_ = picture != nullptr;
  return picture;
}

Status DecodeCall::Output(const H264DecPicture& picture) const {
  const PictureMemory& memory = picture.memory;
  if (refreshPercent_ && memory.frame.refreshMap) {
    // The map has one bit for each luma sample. At 1920x1088 that is 8160 * 256 = 2088960, so
    // 1044480 bits set give 50; fractions are cut off.
    const int64_t samples = int64_t{16 * 16} * memory.mbCount;
    refreshPercent_->percent = static_cast<uint32_t>(picture.refreshCount * 100 / samples);
  }
  // Anything but kOk skips the macroblock data and the lost-field report, but the percentage is
  // already set. `mbInfo` must have room for the whole picture, 8160 entries at 1920x1088.
  ORMIX_TRY(WriteOut(handle_, picture, in_, out_));
  if (in_.mbInfoFlag != 0 && out_->mbInfo) {
    std::memcpy(out_->mbInfo, memory.mbInfo, sizeof(H264DecMbInfo) * static_cast<size_t>(memory.mbCount));
  }
  return picture.lostField ? ERR_VID_H264DEC_LOST_FIELD : kOk;
}

}  // namespace

Status H264DecProcess(H264DecHandle* handle, const VidDecInput* in, VidDecOutput* out) {
  if (!handle) return ERR_VID_H264DEC_PROCESS_PTDEC;
  if (!in) return ERR_VID_H264DEC_PROCESS_PTDECINPUT;
  // Comes before the checks of the input, so a flush needs neither data nor a length.
  if (in->endFlag != 0) return out ? Flush(*handle, *in, out) : ERR_VID_H264DEC_PROCESS_PTDECOUTPUT;
  if (!in->data) return ERR_VID_H264DEC_PROCESS_PTDECINPUT_BS;
  if (in->length == 0) return ERR_VID_H264DEC_PROCESS_BS_LEN_ZERO;
  if (in->length > handle->bitstream.size()) return ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE;
  if (!out) return ERR_VID_H264DEC_PROCESS_PTDECOUTPUT;
  return DecodeCall(*handle, *in, out).Run();
}

}  // namespace ormix::h264
