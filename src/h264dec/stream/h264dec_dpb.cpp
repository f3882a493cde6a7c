// The store's memory, the choice of a record for a new frame, and output order.
#include "h264dec/stream/h264dec_dpb.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "ormix/status_h264.h"

namespace ormix::h264 {
namespace {

// Manages the memory of the picture store, finds a record for each new frame and picks pictures
// for output. LayOut reserves three heap pools and cuts them into equal records; `holds`, `marks`
// and `state` then decide whether a record may be reused. Take moves a record to kDecoding,
// ChooseOutput moves a waiting one to kChosen, and ReleaseChosen ends that. Create must come
// before the first Take.
constexpr size_t kCacheLine = 64;

// The blocks of one record, as offsets from its start.
class RecordLayout {
 public:
  RecordLayout(const H264DecSps& sps, bool refreshMap)
      : lumaStride_(static_cast<size_t>(sps.width + 2 * kLumaBorder)),
        mbCount_(sps.width / 16 * (sps.height / 16)) {
    // The border widens each line on the left and right only, and y_ points past the left one. A
    // chroma plane has half the stride and half the lines, hence a quarter of the bytes.
    const size_t lumaBytes = lumaStride_ * static_cast<size_t>(sps.height);
    y_ = Append(lumaBytes) + kLumaBorder;
    cb_ = Append(lumaBytes / 4) + kLumaBorder / 2;
    cr_ = Append(lumaBytes / 4) + kLumaBorder / 2;
    if (refreshMap) refreshMap_ = Append(lumaBytes / 8) + kLumaBorder / 8;
    colocated_ = Append(static_cast<size_t>(mbCount_) * sizeof(MovingBlocks));
    mbInfo_ = Append(static_cast<size_t>(mbCount_) * sizeof(H264DecMbInfo));
  }

  size_t Bytes() const { return bytes_; }

  PictureMemory At(uint8_t* base, RowProgress* progress) const {
    const auto stride = static_cast<ptrdiff_t>(lumaStride_);
    return {.block = {base, bytes_},
            .cleared = false,
            .frame = {.y = base + y_,
                      .cb = base + cb_,
                      .cr = base + cr_,
                      .refreshMap = refreshMap_ != 0 ? base + refreshMap_ : nullptr,
                      .lumaStride = stride,
                      .chromaStride = stride / 2,
                      .progress = progress,
                      .structure = kFrame},
            .colocated = reinterpret_cast<MovingBlocks*>(base + colocated_),
            .mbInfo = reinterpret_cast<H264DecMbInfo*>(base + mbInfo_),
            .mbCount = mbCount_};
  }

 private:
  // A spare line follows each block, for vector loads that reach past its last row.
  size_t Append(size_t size) {
    // Returns the old end and moves it on by the size rounded up to 64, plus 64 spare bytes: 100
    // bytes take 192, and 64 take 128. Blocks thus stay aligned as long as the record's base is.
    return std::exchange(bytes_, bytes_ + (size + 2 * kCacheLine - 1) / kCacheLine * kCacheLine);
  }

  size_t lumaStride_;
  int32_t mbCount_;
  size_t y_, cb_, cr_, refreshMap_ = 0, colocated_, mbInfo_;
  // Already 0 when the constructor's body runs. The calls of Append must not move into the
  // initializer list, where the offsets would be set before this member.
  size_t bytes_ = 0;
};

bool IsInUse(const H264DecPicture& picture) {
  return picture.holds > 0 || picture.state == OutputState::kDecoding ||
         picture.state == OutputState::kChosen;
}

// Whether giving up `a` costs less than giving up `b`.
bool IsWorthLess(const H264DecPicture& a, const H264DecPicture& b) {
  // Pairs compare the mark first: an unmarked picture with key 90 goes before a reference with key
  // 10. With equal marks the earliest in output order goes.
  return std::pair(a.marks.Any(), a.outputKey) < std::pair(b.marks.Any(), b.outputKey);
}

H264DecPicture* FindRecord(std::span<H264DecPicture> pictures) {
  H264DecPicture* victim = nullptr;
  for (H264DecPicture& picture : pictures) {
    if (IsInUse(picture)) continue;
    if (picture.state == OutputState::kNone && !picture.marks.Any()) return &picture;
    if (!victim || IsWorthLess(picture, *victim)) victim = &picture;
  }
  return victim;
}

}  // namespace

// `frame` must be the view of a whole frame, as a field's strides would be doubled again. With a
// stride of 2000 the bottom field starts at 2000 and its next line is at 6000.
PictureView ViewOf(const PictureView& frame, Structure structure) {
  PictureView view = frame;
  view.structure = structure;
  if (structure == kBottomField) {
    view.y += frame.lumaStride;
    view.cb += frame.chromaStride;
    view.cr += frame.chromaStride;
    if (view.refreshMap) view.refreshMap += frame.lumaStride / 8;
  }
  if (structure != kFrame) {
    view.lumaStride *= 2;
    view.chromaStride *= 2;
  }
  return view;
}

void H264DecDpb::Create() {
  for (H264DecPicture& picture : pictures_) picture.progress.Create();
}

void H264DecDpb::Destroy(VideoManageHandle* mem) {
  FreePools(mem);
  for (H264DecPicture& picture : pictures_) picture.progress.Destroy();
}

// The contexts must have been collected before: memory may be freed here, and `holds` is not
// reset. With 3 workers the second pool gets 4 records, with threads off 2.
Status H264DecDpb::LayOut(VideoManageHandle* mem, const H264DecSps& sps, int workers, bool refreshMap) {
  // With threads on, a picture is copied out while the full number of others is in flight.
  const PoolRecords records = {static_cast<size_t>(sps.ReferenceFrames()),
                               static_cast<size_t>(workers > 0 ? workers + 1 : kMinThreads),
                               static_cast<size_t>(std::max(sps.OutputDelay(), 1))};
  const RecordLayout layout(sps, refreshMap);
  if (!ReservePools(mem, records, layout.Bytes())) {
    FreePools(mem);
    return ERR_VID_H264DEC_SLOW_MEM_DPB_BUF;
  }

  count_ = 0;
  for (int pool = 0; pool < kPoolCount; ++pool) {
    for (size_t i = 0; i < records[pool]; ++i) {
      H264DecPicture& picture = pictures_[count_++];
      picture.memory =
          layout.At(&pools_[pool][i * layout.Bytes()], workers > 0 ? &picture.progress : nullptr);
      picture.marks = {};
      picture.state = OutputState::kNone;
    }
  }
  geometry_ = {sps.width, sps.height, sps.numRefFrames};
  return kOk;
}

bool H264DecDpb::ReservePools(VideoManageHandle* mem, const PoolRecords& records, size_t recordBytes) {
  const auto suffices = [&](std::span<uint8_t> pool, size_t count) {
    return pool.size() >= count * recordBytes;
  };
  // Pools that are large enough stay, even for a smaller picture. If one is too small all three
  // are freed first, so that old and new need not fit side by side.
  if (std::equal(pools_, pools_ + kPoolCount, records, suffices)) return true;

  FreePools(mem);
  for (int pool = 0; pool < kPoolCount; ++pool) {
    const size_t bytes = records[pool] * recordBytes;
    void* block = VideoManageMallocHeap(mem, bytes, kCacheLine);
    if (!block) return false;
    pools_[pool] = {static_cast<uint8_t*>(block), bytes};
  }
  return true;
}

void H264DecDpb::FreePools(VideoManageHandle* mem) {
  for (std::span<uint8_t>& pool : pools_) {
    if (!pool.empty()) VideoManageFreeHeap(mem, pool.data());
    pool = {};
  }
  // The records still point into the freed pools, so none may be reachable through Pictures().
  count_ = 0;
  ForgetGeometry();
}

bool H264DecDpb::IsLaidOutFor(const H264DecSps& sps) const {
  return geometry_ == Geometry{sps.width, sps.height, sps.numRefFrames};
}

H264DecPicture* H264DecDpb::Take() {
  H264DecPicture* picture = FindRecord(Pictures());
  if (!picture) return nullptr;
  // Macroblocks that a damaged stream leaves out must not show the heap.
  if (!std::exchange(picture->memory.cleared, true)) {
    std::memset(picture->memory.block.data(), 0, picture->memory.block.size());
  }
  picture->progress.Reset();
  picture->marks = {};
  picture->state = OutputState::kDecoding;
  picture->lostField = false;
  picture->refreshCount = 0;
  return picture;
}

int H264DecDpb::WaitingCount() {
  return static_cast<int>(std::ranges::count(Pictures(), OutputState::kWaiting, &H264DecPicture::state));
}

H264DecPicture* H264DecDpb::ChooseOutput(int delay) {
  if (WaitingCount() <= delay) return nullptr;
  // With a delay of 0 or more at least one picture waits here, so the minimum is not an INT64_MAX
  // entry. With a delay of 2 and the keys 8, 4 and 6, the picture with 4 leaves.
  H264DecPicture& next = *std::ranges::min_element(Pictures(), {}, [](const H264DecPicture& picture) {
    return picture.state == OutputState::kWaiting ? picture.outputKey : INT64_MAX;
  });
  // Stays set from the first random-access picture on. A picture dropped before that keeps its
  // marks and can still serve as a reference.
  if (next.randomAccess) outputStarted_ = true;
  next.state = outputStarted_ ? OutputState::kChosen : OutputState::kNone;
  return outputStarted_ ? &next : nullptr;
}

// A chosen picture cannot be taken while it is copied; after this only its holds protect the
// record, and its marks make it a later choice.
void H264DecDpb::ReleaseChosen() {
  for (H264DecPicture& picture : Pictures()) {
    if (picture.state == OutputState::kChosen) picture.state = OutputState::kNone;
  }
}

}  // namespace ormix::h264
