// The picture store: every frame that is being decoded, is a reference or waits for output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/status.h"
#include "frame/video_manage.h"
#include "h264dec/picture.h"
#include "h264dec/stream/parameter_sets.h"

namespace ormix::h264 {

inline constexpr int kMinThreads = 2;
inline constexpr int kMaxThreads = 7;
// The references, the pictures in flight, those kept back and the one being copied out.
inline constexpr int kMaxPictures = kMaxRefFrames + kMaxThreads + kMaxOutputDelay + 1;

// For a field only.
constexpr Structure OtherParity(Structure field) { return static_cast<Structure>(field ^ kFrame); }

// The lines of a frame that `structure` covers.
PictureView ViewOf(const PictureView& frame, Structure structure);

// Each mark holds the Structure bits of the fields that carry it; no field carries both.
struct ReferenceMarks {
  uint8_t shortTerm;
  uint8_t longTerm;
  uint32_t longTermFrameIdx;

  bool Any() const { return (shortTerm | longTerm) != 0; }
};

enum class OutputState : uint8_t {
  kNone,      // not taken, or over and done with
  kDecoding,  // until the context of its last field is collected
  kWaiting,
  kChosen,  // being copied out
};

// What the access unit of a frame, or of its later field, says about writing it out.
struct Presentation {
  int64_t timeStamp;
  CropWindow crop;
  SliceType type;      // of the first slice
  bool stackedFields;  // the frame holds two fields, one above the other
  bool halfHeight;
};

// Where the layout has put a record's data.
struct PictureMemory {
  std::span<uint8_t> block;
  bool cleared;  // it is cleared on first use, so that spare records never become resident
  PictureView frame;
  MovingBlocks* colocated;
  H264DecMbInfo* mbInfo;
  int32_t mbCount;
};

struct H264DecPicture {
  PictureMemory memory;
  RowProgress progress;
  int holds;  // contexts that write it or may predict from it, until they are collected

  ReferenceMarks marks;
  Structure firstStructure;  // of the first picture decoded into it
  bool isIdr;
  int32_t frameNum;
  int32_t fieldOrderCount[2];
  int64_t frameCounter;

  OutputState state;
  int64_t outputKey;
  bool randomAccess;  // output may start here
  bool lostField;
  int64_t refreshCount;  // bits set in the refresh map
  Presentation presentation;
};

class H264DecDpb {
 public:
  void Create();
  void Destroy(VideoManageHandle* mem);

  // Discards every picture and makes records for this sequence. `workers` is 0 with threads off.
  // A failure leaves no records.
  Status LayOut(VideoManageHandle* mem, const H264DecSps& sps, int workers, bool refreshMap);
  bool IsLaidOutFor(const H264DecSps& sps) const;
  // From now on it is laid out for no sequence.
  void ForgetGeometry() { geometry_ = {}; }

  std::span<H264DecPicture> Pictures() { return {pictures_, count_}; }

  // A record for a new frame, unmarked and being decoded. A full store gives up a picture that
  // waits for output, or else a reference. Null if every record is in use.
  H264DecPicture* Take();

  int WaitingCount();
  // The next picture in output order, if more than `delay` wait. Pictures that come before the
  // first random-access picture are dropped instead, one a call.
  H264DecPicture* ChooseOutput(int delay);
  void ReleaseChosen();

 private:
  static constexpr int kPoolCount = 3;
  using PoolRecords = size_t[kPoolCount];

  struct Geometry {
    int32_t width, height, numRefFrames;
    bool operator==(const Geometry&) const = default;
  };

  bool ReservePools(VideoManageHandle* mem, const PoolRecords& records, size_t recordBytes);
  void FreePools(VideoManageHandle* mem);

  H264DecPicture pictures_[kMaxPictures];
  size_t count_;
  Geometry geometry_;
  std::span<uint8_t> pools_[kPoolCount];  // for references, pictures in flight, pictures kept back
  bool outputStarted_;                    // for the life of the instance
};

}  // namespace ormix::h264
