// The NAL walk on the caller's thread.
#include "h264dec/stream/access_unit.h"

#include "h264dec/stream/sei.h"
#include "h264dec/stream/syntax.h"
#include "ormix/decode.h"

namespace ormix::h264 {
namespace {

Status ReadSei(const NalUnit& nal, StreamHeaders& headers, AccessUnit* unit) {
  SeiMessages messages{};
  // The parser starts from the mode in force, so a unit that doesn't touch it hands the same one
  // back. The flag and the recovery count start empty instead, and so replace what an earlier SEI
  // unit left.
  messages.codingMode = headers.codingMode;
  ORMIX_TRY(H264DecParseSei(nal.Reader(), &messages));
  headers.codingMode = messages.codingMode;
  headers.codingModeSet = messages.codingModeSet;
  headers.recoveryFrameCount = messages.recoveryFrameCount;
  // A mismatch is only noted in the unit. The status stays good, and reading goes on.
  if (headers.inputDigest && messages.digest && *messages.digest != *headers.inputDigest) {
    unit->digestMismatch = true;
  }
  return kOk;
}

Status ReadSps(const NalUnit& nal, StreamHeaders& headers) {
  ORMIX_TRY(headers.parameterSets.FileSps(nal.Reader()));
  if (!headers.codingModeSet) headers.codingMode = VID_CODING_MODE_FRAME;
  return kOk;
}

Status ReadSlice(const NalUnit& nal, const ParameterSets& sets, AccessUnit* unit, bool* startsNextPicture) {
  H264DecBitReader reader = nal.Reader();
  const H264DecPps* pps = sets.FindPps(ParseSliceStart(reader).ppsId);
  if (!pps) return UnlessTruncated(reader, ERR_VID_H264DEC_SLICE_PPS_VALID);
  const H264DecSps& sps = sets.SpsOf(*pps);
  const PictureHeader picture = ParsePictureHeader(reader, nal, sps, *pps);
  // The first slice with a known PPS fixes the picture and the copied sets. Later ones are only
  // compared with it, and a difference in the picture header marks the start of the next picture.
  if (unit->hasSlice) {
    *startsNextPicture = picture != unit->picture;
  } else {
    unit->hasSlice = true;
    unit->picture = picture;
    unit->sps = sps;
    unit->pps = *pps;
  }
  return kOk;
}

Status ReadNalUnit(const NalUnit& nal, StreamHeaders& headers, AccessUnit* unit, bool* startsNextPicture) {
  if (nal.IsSlice()) return ReadSlice(nal, headers.parameterSets, unit, startsNextPicture);
  if (nal.type == kNalSei) return ReadSei(nal, headers, unit);
  if (nal.type == kNalSps) return ReadSps(nal, headers);
  if (nal.type == kNalPps) return headers.parameterSets.FilePps(nal.Reader());
  if (nal.type == kNalHalfHeight) unit->halfHeightMarker = true;
  return kOk;
}

}  // namespace

// Reads ahead until a slice of another picture turns up, then decides how much of `records`
// belongs to this unit. The records are cut, not copied, so they still point into the caller's
// data.
Status H264DecReadNalUnits(StreamHeaders& headers, NalRecords& records, AccessUnit* unit) {
  *unit = {};
  size_t length = records.size();
  Status firstFailure = kOk;
  bool startsNextPicture = false;
  for (NalRecords rest = records; !rest.empty() && !startsNextPicture;) {
    // Measured before TakeNalUnit() moves `rest`, so that it names the start of the unit being
    // read.
    const size_t offset = records.size() - rest.size();
    const Status status = ReadNalUnit(TakeNalUnit(rest), headers, unit, &startsNextPicture);
    if (firstFailure == kOk) firstFailure = status;
    // The slice that starts the next picture stays in `records` for the next call. If it begins at
    // 600 of 1000, an interlaced sequence gives this unit 600 and leaves 400, while a progressive
    // one keeps the full 1000. The sequence parameters are valid here, because a next picture is
    // only reported once a first slice has been stored.
    if (startsNextPicture && !unit->sps.frameMbsOnly) length = offset;
  }
  unit->records = records.first(length);
  records = records.subspan(length);
  return unit->hasSlice ? kOk : firstFailure;
}

}  // namespace ormix::h264
