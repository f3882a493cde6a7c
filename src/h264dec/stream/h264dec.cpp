// H264_DEC: every operation but process.
#include "h264dec/stream/h264dec.h"

#include <algorithm>

#include "frame/extension.h"
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/filter/deinterlacers.h"

namespace ormix::h264 {
namespace {

// Opens, adjusts, queries and closes a decoder instance, and publishes the table through which
// these operations are reached. Open and the memory query both work from a Plan, so their sizes
// follow the same rules. Build takes the bitstream buffer, then the ring, then applies the
// extension records and takes the deinterlace buffers last. ReleaseParts gives all of them back,
// and set-param passes its records through the same ApplySettings as open.
constexpr StatusText kTexts[] = {ORMIX_H264DEC_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Version: video.h264dec_v706r1.079"),
    .texts = kTexts,
    .versionNoBuffer = ERR_VID_H264DEC_GET_VERSION,
    .versionTooShort = ERR_VID_H264DEC_GET_VERSION,
};

constexpr HandleRules kRules{
    .bytes = sizeof(H264DecHandle),
    .alignment = 16,
    .noMemory = ERR_VID_H264DEC_FASTMEM_PERSIST_MTDECODER,
    .closeNoHandle = ERR_VID_H264DEC_CLOSE_INPUT_PARAM,
    .closeFreeFailed = kOk,
};

constexpr int32_t kBitstreamAlignment = 16;
constexpr uint64_t kFullHdSamples = 1920 * 1088;
constexpr size_t kMebibyte = 1 << 20;
// Far beyond any stream, and small enough that no product of sizes overflows.
constexpr uint32_t kLargestSide = 1 << 24;

// What an open record asks for. Open and getmemsize both go by it.
struct Plan {
  uint64_t width, height;  // rounded up to whole macroblocks
  bool deinterlaceBuffers;
  RingConfig ring;
};

// Points into the caller's own extension list, which lets Build correct the count in place. A
// record whose enable is anything but 1 counts as absent.
VidExtThreads* EnabledThreads(const VidDecOpenParam& p) {
  auto* threads = FindExtension<VidExtThreads>(p.extension, VID_EXT_THREADS);
  return threads && threads->enable == 1 ? threads : nullptr;
}

Plan MakePlan(const VidDecOpenParam& p) {
  // The clamp comes before rounding and multiplying: two sides of 2^24 give 2^48, which leaves
  // room in 64 bits for the bytes per sample.
  const uint64_t width = RoundUp(std::min(p.width, kLargestSide), 16);
  const uint64_t height = RoundUp(std::min(p.height, kLargestSide), 16);
  // Goes by the rounded size: 1280x720 passes the second test, while 640x480 passes neither and
  // gets buffers only if the record is there.
  const bool mayBeInterlaced =
      (IsOneOf(width, 720, 704, 352) && IsOneOf(height, 480, 576)) || (width >= 720 && height >= 576);
  const VidExtThreads* threads = EnabledThreads(p);
  const auto* refreshMap = FindExtension<VidExtRefreshMap>(p.extension, VID_EXT_REFRESH_MAP);
  // The bitstream size multiplies the width as given by the rounded height. So 1920x1080 gives
  // 1920 * 1088, which is not above the limit, and gets 1 MiB; 1921x1080 gets 4 MiB.
  return {
      .width = width,
      .height = height,
      .deinterlaceBuffers =
          mayBeInterlaced || FindExtension<VidExtDeinterlace>(p.extension, VID_EXT_DEINTERLACE),
      .ring = {.maxWidthMbs = static_cast<int32_t>(width / 16),
               .bitstreamBytes = p.width * height > kFullHdSamples ? 4 * kMebibyte : kMebibyte,
               .threadCount = std::max<uint32_t>(threads ? threads->count : 0, kMinThreads),
               .threadsAllowed = width * height >= kMinThreadedSamples,
               .refreshMap = refreshMap && refreshMap->enable == 1},
  };
}

// The records that setparam may give again.
Status ApplySettings(H264DecHandle& handle, void* extension, bool takeDeinterlace) {
  if (const auto* record = FindExtension<VidExtCodingMode>(extension, VID_EXT_CODING_MODE)) {
    handle.codingModeRecord = *record;
  }
  const auto* deinterlace = FindExtension<VidExtDeinterlace>(extension, VID_EXT_DEINTERLACE);
  // Once the instance is open, the record is skipped without an error if the writer cannot
  // deinterlace. A failure here returns with the coding mode already replaced and the digest
  // setting unchanged.
  if (deinterlace && takeDeinterlace) ORMIX_TRY(handle.writer.SetDeinterlace(*deinterlace));
  if (const auto* record = FindExtension<VidExtDigestCheck>(extension, VID_EXT_DIGEST_CHECK)) {
    handle.digestCheck = record->enable != 0;
  }
  return kOk;
}

Status Build(H264DecHandle& handle, const VidDecOpenParam& p) {
  // Must precede MakePlan, which reads the count from the same record: a count of 12 becomes 7
  // there and in the caller's memory.
  if (VidExtThreads* threads = EnabledThreads(p); threads && threads->count > kMaxThreads) {
    threads->count = kMaxThreads;
  }
  const Plan plan = MakePlan(p);
  handle.decoderType = p.decoderType;
  handle.reserved = p.reserved;
  handle.maxWidth = p.width;
  handle.maxHeight = p.height;
  const bool stackedByDefault = IsOneOf(plan.width, 352, 720) && IsOneOf(plan.height, 480, 576);
  handle.headers.codingMode = stackedByDefault ? VID_CODING_MODE_FIELD : VID_CODING_MODE_FRAME;

  auto* bitstream = TakeArray<uint8_t>(handle.mem, plan.ring.bitstreamBytes, kBitstreamAlignment);
  if (!bitstream) return ERR_VID_H264DEC_SLOWMEM_PERSIST_MT_BSBUF;
  // Stored before the next step can fail, since ReleaseParts finds the buffer only through the
  // handle. Its size is also the longest input that process accepts.
  handle.bitstream = {bitstream, plan.ring.bitstreamBytes};
  ORMIX_TRY(handle.ring.Open(handle.mem, plan.ring));
  ORMIX_TRY(ApplySettings(handle, p.extension, true));
  if (!plan.deinterlaceBuffers) return kOk;
  return handle.writer.TakeDeinterlaceBuffers(handle.mem, plan.width, plan.height);
}

Status H264DecOpen(H264DecHandle** out, const VidDecOpenParam* param, VideoManageHandle* mem) {
  if (!out) return ERR_VID_H264DEC_INIT_INPUT_PPVHANDLE;
  if (!param) return ERR_VID_H264DEC_INIT_INPUT_PTDECPARAM;
  if (!mem) return ERR_VID_H264DEC_INIT_INPUT_PVMENHANDLE;
  VidDecSharedKernelsInit();
  return TakeHandle<kRules>(out, mem, [&](H264DecHandle& handle) { return Build(handle, *param); });
}

Status H264DecClose(H264DecHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status H264DecSetParam(H264DecHandle* handle, const VidDecOpenParam* param) {
  if (!handle || !param) return ERR_VID_H264DEC_SET_PARAM_HANDLE;
  return ApplySettings(*handle, param->extension, handle->writer.CanDeinterlace());
}

Status H264DecGetStatus(const H264DecHandle* handle, uint32_t* words) {
  if (!handle || !words) return ERR_VID_H264DEC_GET_STATUS_INPUT_PARAM;
  words[0] = handle->decoderType;
  words[1] = handle->reserved;
  words[2] = handle->maxWidth;
  words[3] = handle->maxHeight;
  return kOk;
}

// The picture store is not counted: it comes from the heap, when the stream's size is known.
Status H264DecGetMemSize(const VidDecOpenParam* param, uint32_t* bytes) {
  if (!param || !bytes) return ERR_VID_H264DEC_GETMEMSIZE_INPUT_POINT;
  const Plan plan = MakePlan(*param);
  const uint64_t total =
      kRules.PoolBytes() + PoolCost(plan.ring.bitstreamBytes, kBitstreamAlignment) +
      ContextRing::PoolBytes(plan.ring) +
      (plan.deinterlaceBuffers ? PictureWriter::DeinterlaceBytes(plan.width, plan.height) : 0);
  // The sum is kept in 64 bits so that a huge request is refused here instead of wrapping in the
  // 32-bit result, which is then left unwritten.
  if (total > INT32_MAX) return ERR_VID_H264DEC_GETMEMSIZE_INPUT_POINT;
  *bytes = static_cast<uint32_t>(total);
  return kOk;
}

constexpr VidDecOps kOps = MakeDecoderOps<kInfo, H264DecOpen, H264DecProcess, H264DecClose, H264DecSetParam,
                                          H264DecGetStatus, H264DecGetMemSize>();

}  // namespace

// The bitstream span is still empty if Build failed to get the buffer, and then there is nothing
// to free.
Status H264DecHandle::ReleaseParts() {
  ring.Close();
  writer.FreeDeinterlaceBuffers(mem);
  if (!bitstream.empty()) VideoManageFree(mem, bitstream.data());
  return kOk;
}

}  // namespace ormix::h264

namespace ormix {

// A const object at namespace scope is local to its file unless it is declared extern. With
// constinit it is ready before any dynamic initializer runs.
extern constinit const VidDecRecord kH264DecRecord{H264_DEC, &h264::kOps, "H264_DEC"};

}  // namespace ormix
