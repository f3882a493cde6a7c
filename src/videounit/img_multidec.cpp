// IMG_MULTI_DEC: up to 64 video decoder units on one memory manager.
#include <algorithm>
#include <span>

#include "frame/handle.h"
#include "videounit/vid_videounit.h"

namespace ormix {
namespace {

// Runs a group of video units behind one handle. Open creates the units one after another on the
// caller's memory manager; process, setparam and getstatus then pass over the channels and fold
// the results into a single status, while process and getstatus also store a status for the
// channels they call. A channel stays idle until its first start command. The operations table at
// the end makes all this reachable through the module record.
constexpr StatusText kTexts[] = {ORMIX_MULTIDEC_STATUS(ORMIX_STATUS_TEXT)};

// The version text is the H.264 decoder's.
constexpr ModuleInfo kInfo{.texts = kTexts, .analyzeNoBuffer = ERR_IMG_MULTIDEC_ANALYZE_ERROR_CODE_HANDLE};

constexpr HandleRules kRules{
    .bytes = 1568,
    .alignment = 8,
    .noMemory = ERR_IMG_MULTIDEC_OPEN_MALLOC,
    .closeNoHandle = ERR_IMG_MULTIDEC_CLOSE_INPUT_POINTER,
    .closeNoManager = ERR_IMG_MULTIDEC_CLOSE_MEMHANDLE_POINTER,
    .closeFreeFailed = ERR_IMG_MULTIDEC_CLOSE_FREE,
};

// Part of the getmemsize answer; it stays free.
constexpr uint32_t kChannelReserve = 6144;

constexpr VidExtMultiDecFlag kFlagRecord{VID_EXT_MULTI_DEC_FLAG, 1};

// The count covers the units that are open, which are the first entries of the array.
struct ImgMultiDecHandle {
  VideoManageHandle* mem;
  int32_t count;
  VidUnitContext* units[IMG_MULTI_DEC_MAX_CHANNELS];
  bool started[IMG_MULTI_DEC_MAX_CHANNELS];

  Status ReleaseParts() const {
    for (VidUnitContext* unit : std::span(units, count)) VidUnitClose(unit);
    return kOk;
  }
};

bool HasValidCount(const ImgMultiDecParam& p) {
  return InRange(p.channelCount, 1, IMG_MULTI_DEC_MAX_CHANNELS);
}

// Runs `Status step(channel)` on every channel, whatever the others answer.
template <class Step>
Status ForEachChannel(int32_t count, Status anyFailed, Step step) {
  // A failure does not stop the loop. If channel 1 of 4 fails, channels 2 and 3 still run and the
  // answer is anyFailed.
  Status status = kOk;
  for (int32_t channel = 0; channel < count; ++channel) {
    if (step(channel) != kOk) status = anyFailed;
  }
  return status;
}

Status ImgMultiDecOpen(ImgMultiDecHandle** out, ImgMultiDecParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_MULTIDEC_OPEN_INPUT_POINTER;
  if (!HasValidCount(*param)) return ERR_IMG_MULTIDEC_CHECK_DEC_NUMBER;
  return TakeHandle<kRules>(out, mem, [&](ImgMultiDecHandle& handle) {
    // The loop counts in the handle itself and relies on it starting at zero. If the third open
    // fails, count is 2, so ReleaseParts closes just units 0 and 1.
    for (int32_t& i = handle.count; i < param->channelCount; ++i) {
      if (VidUnitOpen(&handle.units[i], &param->channels[i], mem) != kOk)
        return ERR_IMG_MULTIDEC_OPEN_DECOPEN;
    }
    return kOk;
  });
}

Status ImgMultiDecProcess(ImgMultiDecHandle* handle, ImgMultiDecInput* in, ImgMultiDecOutput* out) {
  if (!handle || !in || !out) return ERR_IMG_MULTIDEC_PROCESS_INPUT_POINTER;
  return ForEachChannel(handle->count, ERR_IMG_MULTIDEC_PROCESS_DECPROCESS, [&](int32_t i) {
    const uint32_t command = in->commands[i];
    if (command == IMG_MULTI_DEC_START) handle->started[i] = true;
    // This writes to the caller's input. The record is a static constant, so the pointer stays
    // good after the call.
    if (command == IMG_MULTI_DEC_FLAG) in->inputs[i].extension = &kFlagRecord;
    // A skipped or idle channel counts as success, and its entry in statuses keeps whatever the
    // caller had there.
    if (command == IMG_MULTI_DEC_SKIP || !handle->started[i]) return kOk;
    return out->statuses[i] = VidUnitProcess(handle->units[i], &in->inputs[i], &out->outputs[i]);
  });
}

Status ImgMultiDecClose(ImgMultiDecHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgMultiDecSetParam(ImgMultiDecHandle* handle, ImgMultiDecParam* param) {
  if (!handle || !param) return ERR_IMG_MULTIDEC_SETPARAM_INPUT_POINTER;
  if (!HasValidCount(*param)) return ERR_IMG_MULTIDEC_CHECK_DEC_NUMBER;
  // With four units open and two channels given, units 0 and 1 are set and the others keep their
  // parameters.
  return ForEachChannel(std::min(handle->count, param->channelCount), ERR_IMG_MULTIDEC_SETPARAM_DECSETPARAM,
                        [&](int32_t i) { return VidUnitSetParam(handle->units[i], &param->channels[i]); });
}

Status ImgMultiDecGetStatus(const ImgMultiDecHandle* handle, ImgMultiDecStatus* status) {
  if (!handle || !status) return ERR_IMG_MULTIDEC_STATUS_INPUT_POINTER;
  return ForEachChannel(handle->count, ERR_IMG_MULTIDEC_STATUS_DECGETSTATUS, [&](int32_t i) {
    return status->statuses[i] = VidUnitGetStatus(handle->units[i], &status->channels[i]);
  });
}

Status ImgMultiDecGetVersion(char* buffer, int32_t length, uint32_t* textLength) {
  if (!buffer || !textLength) return ERR_IMG_MULTIDEC_VERSION_INPUT_POINTER;
  return VidUnitGetVersion(buffer, length, textLength, H264_DEC);
}

// A bad count is left for open to name.
Status ImgMultiDecGetMemSize(const ImgMultiDecParam* param, uint32_t* bytes) {
  if (!param || !bytes) return ERR_IMG_MULTIDEC_GETMEMSIZE_INPUT_POINTER;
  uint64_t total = kRules.PoolBytes();
  for (int32_t i = 0; HasValidCount(*param) && i < param->channelCount; ++i) {
    uint32_t unitBytes = 0;
    if (VidUnitGetMemSize(&param->channels[i], &unitBytes) != kOk)
      return ERR_IMG_MULTIDEC_GETMEMSIZE_SIZE_ERROR;
    total += uint64_t{unitBytes} + kChannelReserve;
  }
  // The sum is kept in 64 bits, so 64 large units cannot wrap it. A unit too large to size answers
  // UINT32_MAX, which alone exceeds this limit.
  if (total > INT32_MAX) return ERR_IMG_MULTIDEC_GETMEMSIZE_SIZE_ERROR;
  *bytes = static_cast<uint32_t>(total);
  return kOk;
}

constexpr ImgModuleOps kOps = [] {
  ImgModuleOps ops = MakeModuleOps<kInfo, ImgMultiDecOpen, ImgMultiDecProcess, ImgMultiDecClose,
                                   ImgMultiDecSetParam, ImgMultiDecGetStatus, ImgMultiDecGetMemSize>();
  // The unit's version call replaces the entry that MakeModuleOps set.
  ops.getversion = ImgMultiDecGetVersion;
  return ops;
}();

}  // namespace

// A namespace-scope constant is local to its file by default; extern lets the registry link to it.
extern constinit const ImgModuleRecord kImgMultiDecRecord{IMG_MULTI_DEC, &kOps, "IMG_MULTI_DEC"};

}  // namespace ormix
