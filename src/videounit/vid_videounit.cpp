// The unit's memory, its life, and the decoder that lives in a region of its pool.
#include "videounit/vid_videounit.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "frame/handle.h"
#include "frame/registry.h"
#include "videounit/post_chain.h"

namespace ormix {

// Joins one decoder to a post-processing chain. Open finds the decoder's operations by type, takes
// the context and picture buffers from the pool, and opens the decoder last, in a region that is
// reused when the type changes or the picture grows. Process decodes into the chain's buffer and
// then runs the chain, or in direct mode decodes straight into the caller's picture. The own-pool
// calls wrap the same context in a memory manager created for it. Size limits and the decoder's
// budget are fixed at open, and later changes must fit them.
struct VidUnitContext {
  VideoManageHandle* mem;
  const VidDecOps* ops;
  void* decoder;  // null after a failed reopen
  uint32_t decoderType;
  uint32_t decoderBudget;
  VidUnitPoolRegion region;
  uint32_t maxWidth, maxHeight;
  uint32_t deblockMode;
  bool direct;
  PostChain chain;

  Status ReleaseParts() {
    // The decoder goes before the chain, because it writes into the chain's buffers.
    if (decoder) ops->close(decoder);
    chain.Close();
    return kOk;
  }
};

namespace {

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Version: video.videounitdec_v301.032"),
    .texts = {},
    .versionNoBuffer = ERR_VID_DEC_GET_VERSION_HANDLE,
    .versionNoLength = ERR_VID_DEC_GET_VERSION_POINTER,
    .versionTooShort = ERR_VID_DEC_GET_VERSION_LENGTH,
};

constexpr HandleRules kRules{
    .bytes = 296,
    .alignment = 16,
    .noMemory = ERR_VID_DEC_OPEN_MALLOC_HANDLE,
    .closeNoHandle = ERR_VID_DEC_CLOSE_HANDLE,
    .closeFreeFailed = ERR_VID_DEC_CLOSE_FREE_DECHANDLE,
};

// For the context, and the alignment of the two picture buffers.
constexpr uint64_t kOwnBudget = 344, kOwnBudgetDirect = 360;
// The two picture buffers may each lose up to 15 bytes to alignment; 2 * 16 covers that.
static_assert(kRules.PoolBytes() + 2 * 16 <= kOwnBudget);

// A flat allowance for one post-processing module, whatever its real need.
constexpr uint64_t kModuleBudget = 102400;

// Tells whose memory manager is used. Only a unit with its own pool gets the cross filter.
enum class Pool { kOwn, kCallers };

bool HasMode(const VidUnitParam& p, uint32_t mode) { return p.mode && p.mode->mode == mode; }

uint32_t DeblockMode(const VidUnitParam& p, uint32_t otherwise) {
  // Open and the size query fall back to 0. SetParam falls back to the mode in force, so a record
  // without a post-processing mode does not change it.
  return HasMode(p, VID_UNIT_POST_PROCESS) ? p.mode->deblockMode : otherwise;
}

Status VidUnitFindDecoder(uint32_t type, const VidDecOps** ops) {
  const VidDecOps* found = FindModule(kVidDecRegistry, type);
  if (!found) return ERR_VID_SELF_DEC_TYPE;
  *ops = found;
  return kOk;
}

// Every registered decoder has all nine operations: MakeDecoderOps sees to that.
Status FindWithBudget(const VidUnitParam& p, const VidDecOps** ops, uint32_t* budget) {
  ORMIX_TRY(VidUnitFindDecoder(p.decoder.decoderType, ops));
  // The operation gets a copy, so the caller's record stays untouched.
  VidDecOpenParam stream = p.decoder;
  return (*ops)->getmemsize(&stream, budget);
}

// ownBytes(width, height) gives what the unit needs beside its decoder.
template <class OwnBytes>
Status Budget(const VidUnitParam* p, uint32_t* bytes, OwnBytes ownBytes) {
  if (!p || !bytes) return ERR_VID_DEC_OPEN_HANDLE;
  const VidDecOps* ops = nullptr;
  uint32_t decoderBytes = 0;
  ORMIX_TRY(FindWithBudget(*p, &ops, &decoderBytes));
  const uint64_t width = p->decoder.width, height = p->decoder.height;
  // A picture over INT32_MAX samples is not an error: 65536x32768 answers UINT32_MAX. Other sums
  // are cut off at the same value.
  const uint64_t total = width * height > INT32_MAX ? UINT32_MAX : decoderBytes + ownBytes(width, height);
  *bytes = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
  return kOk;
}

// The region is as large as the budget, so that any decoder that the budget admits later finds room in it.
Status OpenFirstDecoder(VidUnitContext& unit, VidUnitParam& p) {
  ORMIX_TRY(FindWithBudget(p, &unit.ops, &unit.decoderBudget));
  // The start has to be noted before the decoder takes its first block.
  VideoManageGetTop(unit.mem, &unit.region.start);
  ORMIX_TRY(unit.ops->open(&unit.decoder, &p.decoder, unit.mem));
  VideoManageMeasure(unit.mem, &unit.region);
  // If the decoder used 700 bytes of a budget of 1000, the other 300 are allocated and freed at
  // once, and the region is measured again.
  if (const int64_t unused = int64_t{unit.decoderBudget} - unit.region.size; unused > 0) {
    VideoManageFree(unit.mem, VideoManageMalloc(unit.mem, unused, 0));
    VideoManageMeasure(unit.mem, &unit.region);
  }
  return kOk;
}

Status ReopenDecoder(VidUnitContext& unit, VidUnitParam& p) {
  const VidDecOps* ops = nullptr;
  uint32_t budget = 0;
  ORMIX_TRY(FindWithBudget(p, &ops, &budget));
  // This is tested before the old decoder is closed, so a refusal leaves it running.
  if (budget > unit.decoderBudget) return ERR_VID_DEC_SET_PARAM_MEM_NOT_ENOUGH;

  if (unit.decoder) ORMIX_TRY(unit.ops->close(unit.decoder));
  // Cleared before the new open, so that the closed decoder is not closed a second time if a later
  // step fails.
  unit.decoder = nullptr;
  unit.ops = ops;
  unit.decoderType = p.decoder.decoderType;
  unit.chain.ExpectStream(p.decoder);
  VideoManageRewind(unit.mem, &unit.region);
  const Status status = ops->open(&unit.decoder, &p.decoder, unit.mem);
  // Rewind and Restore form a pair around the open. Restore must run even when the open fails, so
  // the status is returned only afterwards.
  VideoManageRestore(unit.mem, &unit.region);
  return status == kOk ? kOk : ERR_VID_DEC_SET_PARAM_DECODE;
}

Status SetDecoder(VidUnitContext& unit, VidUnitParam& p) {
  // Growth is measured against the current source, not the size at open. After a drop from 704x576
  // to 352x288, going back to 704x576 reopens the decoder.
  const bool grows =
      p.decoder.width > unit.chain.SourceWidth() || p.decoder.height > unit.chain.SourceHeight();
  if (!unit.decoder || p.decoder.decoderType != unit.decoderType || grows) return ReopenDecoder(unit, p);
  return unit.ops->setparam(unit.decoder, &p.decoder, nullptr, nullptr) == kOk ? kOk
                                                                               : ERR_VID_DEC_SET_PARAM_DECODE;
}

Status VidUnitOpenContext(VidUnitContext** out, VidUnitParam* param, VideoManageHandle* mem, Pool pool) {
  if (!out || !param || !mem) return ERR_VID_DEC_OPEN_HANDLE;
  const VidDecOpenParam& stream = param->decoder;
  const VidDecOps* ops = nullptr;
  // An unknown type is refused before memory is taken.
  ORMIX_TRY(VidUnitFindDecoder(stream.decoderType, &ops));

  return TakeHandle<kRules>(out, mem, [&](VidUnitContext& unit) {
    unit.decoderType = stream.decoderType;
    unit.maxWidth = stream.width;
    unit.maxHeight = stream.height;
    unit.direct = HasMode(*param, VID_UNIT_DIRECT);
    unit.deblockMode = DeblockMode(*param, 0);
    // The buffer is taken in direct mode too, and the direct budget counts it.
    ORMIX_TRY(unit.chain.TakeBuffer(mem, stream));
    if (!unit.direct) {
      const std::pair size(stream.width, stream.height);
      const bool crossFilter = pool == Pool::kOwn && stream.decoderType != JPEG_DEC &&
                               (size == std::pair(640U, 480U) || size == std::pair(800U, 600U));
      // A direct unit skips this, so its chain has no scaler and must not be run.
      ORMIX_TRY(unit.chain.Open(*param, unit.deblockMode == VID_UNIT_DEBLOCK, crossFilter));
    }
    // The decoder comes last, so that its region holds none of the chain's first blocks.
    return OpenFirstDecoder(unit, *param);
  });
}

}  // namespace

// 600 lines are decoded as 608.
Status VidUnitGetMemSize(const VidUnitParam* param, uint32_t* bytes) {
  return Budget(param, bytes, [&](uint64_t width, uint64_t height) {
    // The height changes before the tests below, which is why they look for 800x608.
    if (height == 600) height = 608;
    const bool deblock = DeblockMode(*param, 0) == VID_UNIT_DEBLOCK;
    const bool crossFilter = (width == 640 && height == 480) || (width == 800 && height == 608) ||
                             (width == 1024 && height == 768);
    const int modules = 1 + deblock + crossFilter + (param->logoEnable == 1) + (param->bannerEnable == 1) +
                        (param->bannerLogoEnable == 1);
    // Room for motion detection is set aside for modes 1 and 2, though the chain runs it only for
    // 1.
    const uint64_t motion =
        IsOneOf(param->motionMode, 1, 2) ? width * (3 * height + 3) + kModuleBudget + 16 : 0;
    // At 704x576 without options this is 344 + 608256 + 102400 = 711000 bytes, to which the
    // decoder's own need is added.
    return kOwnBudget + 3 * width * height / 2 * (1 + deblock) + modules * kModuleBudget + motion;
  });
}

Status VidUnitGetMemSizeDirect(const VidUnitParam* param, uint32_t* bytes) {
  return Budget(param, bytes, [](uint64_t width, uint64_t height) {
    // For 800x600 this gives 360 + 729600 = 729960 bytes.
    return kOwnBudgetDirect + 3 * width * (width == 800 && height == 600 ? 608 : height) / 2;
  });
}

Status VidUnitOpen(VidUnitContext** out, VidUnitParam* param, VideoManageHandle* mem) {
  return VidUnitOpenContext(out, param, mem, Pool::kCallers);
}

Status VidUnitClose(VidUnitContext* unit) { return ReleaseHandle<kRules>(unit); }

Status VidUnitOpenOwnPool(VidUnitHandle** handle, VidUnitParam* param) {
  if (!handle || !param) return ERR_VID_DEC_OPEN_HANDLE;
  VideoManageOpenParam memParam{};
  const auto getMemSize = HasMode(*param, VID_UNIT_DIRECT) ? VidUnitGetMemSizeDirect : VidUnitGetMemSize;
  ORMIX_TRY(getMemSize(param, &memParam.poolSize));
  VideoManageHandle* mem = nullptr;
  if (VideoManageOpen(&mem, &memParam) != 0) return ERR_VID_DEC_OPEN_MEM_INIT;

  // The caller's pointer must be null or hold a handle from malloc, because a failure below frees
  // it and sets it to null.
  if (!*handle) *handle = static_cast<VidUnitHandle*>(std::malloc(sizeof(VidUnitHandle)));
  Status status = ERR_VID_DEC_OPEN_MALLOC_HANDLE;
  if (*handle) {
    **handle = {nullptr, *param};
    status = VidUnitOpenContext(&(*handle)->context, param, mem, Pool::kOwn);
  }
  if (status != kOk) {
    VideoManageClose(mem);
    std::free(std::exchange(*handle, nullptr));
  }
  return status;
}

Status VidUnitCloseOwnPool(VidUnitHandle* handle) {
  if (!handle) return ERR_VID_DEC_CLOSE_HANDLE;
  if (!handle->context) return ERR_VID_DEC_VIDEOUNITDECODER_NULL;
  // The context lives in the pool, so the manager is read before the context is released.
  VideoManageHandle* mem = handle->context->mem;
  if (!mem) return ERR_VID_DEC_MEM_HANDLE_NULL;
  ORMIX_TRY(VidUnitClose(handle->context));
  if (VideoManageClose(mem) != 0) return ERR_VID_DEC_CLOSE_MEM_CLOSE;
  std::free(handle);
  return kOk;
}

Status VidUnitProcess(VidUnitContext* unit, const VidDecInput* in, VidDecOutput* out) {
  if (!unit || !in || !out) return ERR_VID_DEC_PROCESS_HANDLE;
  VidDecOutput decoded{.picture = unit->direct ? out->picture : unit->chain.DecoderTarget(),
                       .mbInfo = unit->direct ? out->mbInfo : nullptr,
                       .extension = out->extension};
  VidDecInput input = *in;
  // Without a buffer for macroblock data the flag is cleared, but only in the local copy of the
  // input.
  if (!decoded.mbInfo) input.mbInfoFlag = 0;
  const Status status = unit->ops->process(unit->decoder, &input, &decoded, nullptr);
  // The end flag is passed on even when decoding fails; the other results are not.
  out->endFlag = decoded.endFlag;
  ORMIX_TRY(status);

  out->width = decoded.width;
  out->height = decoded.height;
  out->pictureType = decoded.pictureType;
  out->writtenImageType = decoded.writtenImageType;
  out->timeStamp = decoded.timeStamp;
  if (unit->direct) return kOk;
  ORMIX_TRY(unit->chain.TrackSource(decoded));
  // The source size is tracked even when post-processing is skipped, so a later picture meets a
  // scaler that knows it.
  return in->noPost ? kOk : unit->chain.Run(out->picture);
}

Status VidUnitSetParam(VidUnitContext* unit, VidUnitParam* param) {
  if (!unit || !param) return ERR_VID_DEC_SET_PARAM_HANDLE;
  const VidDecOpenParam& stream = param->decoder;
  // The picture buffers were sized at open, so a larger stream could not fit.
  if (stream.width > unit->maxWidth || stream.height > unit->maxHeight)
    return ERR_VID_DEC_SET_PARAM_OVER_ORG_WIDTH_HEIGHT;

  const uint32_t deblockMode = DeblockMode(*param, unit->deblockMode);
  // The width is held against the new height too, so a record that changes nothing turns deblocking off.
  const bool deblock =
      deblockMode == VID_UNIT_DEBLOCK && unit->chain.SourceWidth() < std::min(stream.width, stream.height);
  // The deblocking test above must precede this step, since reopening replaces the chain's source
  // size.
  ORMIX_TRY(SetDecoder(*unit, *param));
  ORMIX_TRY(unit->chain.SetParam(*param, deblock));
  // The mode is stored only after decoder and chain have both accepted the change.
  unit->deblockMode = deblockMode;
  return kOk;
}

Status VidUnitGetStatus(const VidUnitContext* unit, VidUnitParam* status) {
  if (!unit || !status) return ERR_VID_SELF_STATUS_HANDLE;
  // The decoder answers first, and the chain then fills in output, overlays and motion.
  ORMIX_TRY(unit->ops->getstatus(unit->decoder, status, nullptr, nullptr));
  return unit->chain.GetStatus(*status);
}

Status VidUnitGetVersion(char* buffer, int32_t length, uint32_t* textLength, uint32_t type) {
  if (type == kVidUnitSelfType) return ModuleGetVersion(kInfo, buffer, length, textLength);
  const VidDecOps* ops = nullptr;
  ORMIX_TRY(VidUnitFindDecoder(type, &ops));
  return ops->getversion(buffer, length, textLength);
}

}  // namespace ormix
