// A decode context: it turns one access unit at a time into a picture of the store.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/status.h"
#include "h264dec/parse/slice_decoder.h"
#include "h264dec/stream/access_unit.h"
#include "h264dec/stream/bounded_list.h"
#include "h264dec/stream/h264dec_dpb.h"
#include "h264dec/stream/picture_order.h"
#include "h264dec/stream/reference_lists.h"
#include "h264dec/stream/reference_marking.h"
#include "platform/platform.h"

namespace ormix::h264 {

// After a failure nothing is decoded until the next IDR picture. A failure belongs to its IDR period, since
// a worker may report it when the next period has already begun.
class IdrWait {
 public:
  // 0 before the first IDR picture.
  int64_t Period() const { return period_; }
  void StartPeriod() { ++period_; }
  Status SavedError(int64_t period) const { return period == failedPeriod_ ? savedError_ : kOk; }
  void Arm(int64_t period, Status error) {
    failedPeriod_ = period;
    savedError_ = error;
  }

 private:
  int64_t period_;
  int64_t failedPeriod_;
  Status savedError_;
};

// What passes from picture to picture. Only the holder of the order token may touch it: a context until it
// has set its picture up, and the caller's thread otherwise. So every change comes in the same order,
// whatever the timing.
struct PictureSequence {
  H264DecDpb dpb;
  OrderCounter orderCounter;
  ReferenceMarker marker;
  H264DecPicture* pendingField;  // a first field whose second has not come yet
  int32_t randomAccessFrameNum;
  IdrWait idrWait;
  int outputDelay;  // that of the picture collected last
};

// An access unit, and what the call and the instance say about it.
struct PictureJob {
  AccessUnit unit;
  std::optional<uint8_t> recoveryFrameCount;
  int64_t timeStamp;
  bool stackedFields;
  bool exportMbInfo;
  bool deblockChroma;
};

class H264DecContext {
 public:
  void Init(PictureSequence* sequence, const SliceDecoder::Memory& memory, int maxWidthMbs);

  // Needs the order token, and gives it up by releasing `token` once; null on the caller's thread. The job
  // stays as it is until the context has been collected.
  void H264DecDecodeAccessUnit(const PictureJob& job, Semaphore* token);

  // Afterwards, in decoding order and with the token: offers the picture for output and lets go of the
  // references. Returns the access unit's first failure.
  Status Collect();

 private:
  // From the start of an access unit until it is collected.
  struct UnitState {
    const PictureJob* job;
    Semaphore* token;
    bool tokenPassed;
    int64_t idrPeriod;
    Status result;
    H264DecPicture* picture;        // null until it is set up, and if that fails
    H264DecPicture* unpairedField;  // the pending field that this access unit has given up on
    bool secondField;
    bool publishesRows;
    SliceType firstSliceType;
    int64_t refreshCount;
  };

  Status H264DecDecodeSlice(const NalUnit& nal, NalRecords following);
  void SetUpPicture();
  H264DecPicture* TakeRecord();
  void ClosePendingField();
  void Hold(H264DecPicture* picture);
  void DescribePicture(const PictureOrder& order);
  void PassToken();
  void H264DecSetupCurrentPicture();
  void LimitProgress(NalRecords following) const;
  void H264DecFinishPicture();

  SliceDecoder sliceDecoder_;
  PictureSequence* sequence_;
  UnitState state_;
  CurrentPicture current_;
  H264DecSliceState slice_;
  LevelScales levelScales_;
  ReferenceSet references_;
  BoundedList<H264DecPicture*, kMaxPictures + 2> held_;  // references, own picture, unpaired field
};

}  // namespace ormix::h264
