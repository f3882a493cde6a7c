// MPEG4_DEC: decodes one I-VOP or P-VOP of an MPEG-4 Part 2 stream a call, and hands it out at once.
#include "mpeg4dec/decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "frame/extension.h"
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/filter/deinterlacers.h"
#include "mpeg4dec/prediction.h"

namespace ormix {
namespace mpeg4 {
namespace {

// Turns one input buffer a call into at most one I420 picture. Opening takes the memory for the
// largest picture the handle accepts; each process call then parses the stream headers and the VOP
// header, lays the frames out again if the size changed, decodes into the current frame and swaps
// it with the reference. The layer, the VOP and both frames live on in the handle between calls,
// so inputs must come in stream order. The memory size query adds up what the open path takes, and
// the two have to change together.
constexpr int32_t kAlignment = 16;
constexpr uint32_t kLastDeinterlaceMode = 3;
constexpr uint32_t kDeinterlaceLines = 10;  // of the line buffer

constexpr StatusText kTexts[] = {ORMIX_MPEG4DEC_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Version: video.mpeg4dec_v501.022"),
    .texts = kTexts,
    .versionNoBuffer = ERR_VID_MPEG4DEC_GET_VERSION,
    .versionTooShort = ERR_VID_MPEG4DEC_GET_VERSION,
};

// What getmemsize counts for each macroblock record, and for all that does not grow with the picture: the
// handle, the quarter-sample work block, and the alignment of both frames and the records.
constexpr uint32_t kRecordBytes = 240, kFixedBytes = 2912;
// The size query counts 240 bytes a record, so a larger record would make it promise too little.
static_assert(sizeof(Mpeg4DecMbInfo) <= kRecordBytes);

// The handle's share is what kFixedBytes leaves after the work block and four alignments, so that
// the query's fixed part covers them all.
constexpr HandleRules kRules{
    .bytes = kFixedBytes - PoolCost(kQuarterSampleWorkBytes, kAlignment) - 4 * kAlignment,
    .alignment = kAlignment,
    .tag = kTagFree,
    .noMemory = ERR_VID_MPEG4DEC_MALLOC_DEC_HANDLE,
    .closeNoHandle = ERR_VID_MPEG4DEC_CLOSE_INPUT_POINT,
    .closeFreeFailed = kOk,
};

// A row and a column more than the picture has.
uint32_t RecordCount(const VidDecOpenParam& p) {
  // For 720x576 this is 46 x 37 = 1702 records, where the picture itself has 45 x 36 = 1620.
  return ((p.width + 15) / 16 + 1) * ((p.height + 15) / 16 + 1);
}

const VidExtDeinterlace* FindDeinterlace(const VidDecOpenParam& p) {
  return FindExtension<VidExtDeinterlace>(p.extension, VID_EXT_DEINTERLACE);
}

// Both Mpeg4DecOpen and the size query ask this, so that the buffers are counted when they are
// taken. An extension list decides by whether it holds a deinterlace record; without a list the
// size decides: 720x480 and 1280x720 qualify, 640x480 does not.
bool WantsDeinterlaceBuffers(const VidDecOpenParam& p) {
  if (p.extension) return FindDeinterlace(p) != nullptr;
  return (IsOneOf(p.width, 720, 704, 352) && IsOneOf(p.height, 576, 480)) ||
         (p.width >= 720 && p.height >= 576);
}

Status SetDeinterlace(Deinterlacing& deinterlacing, const VidDecOpenParam& p) {
  const VidExtDeinterlace* record = FindDeinterlace(p);
  if (!record) return kOk;
  // Checked before the copy, so that a refused mode leaves the earlier settings in force.
  if (record->mode > kLastDeinterlaceMode) return ERR_VID_MPEG4DEC_DI_MODE;
  deinterlacing.settings = *record;
  return kOk;
}

Status TakeDeinterlaceBuffers(Deinterlacing& deinterlacing, const VidDecOpenParam& p,
                              VideoManageHandle* mem) {
  const uint64_t lineBytes = uint64_t{kDeinterlaceLines} * p.width;
  // Tested in 64 bits before the cast to int32_t below, which a huge width would otherwise
  // overflow.
  if (PoolCost(lineBytes, kAlignment) > kFastScratchBytes) return ERR_VID_MPEG4DEC_FAST_MEM_DITEMPBUF;
  deinterlacing.lineBuffer = VideoManageMallocFastScratch(mem, static_cast<int32_t>(lineBytes), kAlignment);
  if (!deinterlacing.lineBuffer) return ERR_VID_MPEG4DEC_FAST_MEM_DITEMPBUF;
  deinterlacing.fieldBuffer = TakeArray<uint8_t>(mem, uint64_t{p.width} * p.height / 2, kAlignment);
  return deinterlacing.fieldBuffer ? kOk : ERR_VID_MPEG4DEC_SLOW_MEM_DI_PREFIELD_BUF;
}

bool TakeFrame(Mpeg4DecFrame& frame, const VidDecOpenParam& p, VideoManageHandle* mem) {
  // No pool holds a frame with a side this long, and below it the product fits 64 bits.
  constexpr uint32_t kHopeless = 1U << 30;
  const auto bytes = FrameBytes<uint64_t>(std::min(p.width, kHopeless), std::min(p.height, kHopeless));
  frame.block = TakeArray<uint8_t>(mem, bytes, kAlignment);
  // A P-VOP that comes before any I-VOP then predicts from zeros, not from what the pool held
  // before.
  if (frame.block) std::memset(frame.block, 0, bytes);
  return frame.block != nullptr;
}

Status TakePictureMemory(PictureMemory& memory, const VidDecOpenParam& p, VideoManageHandle* mem) {
  memory.quarterSampleWork = TakeArray<uint8_t>(mem, kQuarterSampleWorkBytes, kAlignment);
  if (!memory.quarterSampleWork) return ERR_VID_MPEG4DEC_MALLOC_QPEL_BUF;
  if (!TakeFrame(memory.current, p, mem)) return ERR_VID_MPEG4DEC_MALLOC_CUR_FRAME;
  if (!TakeFrame(memory.reference, p, mem)) return ERR_VID_MPEG4DEC_MALLOC_REF_FRAME;
  memory.records = TakeArray<Mpeg4DecMbInfo>(mem, RecordCount(p), kAlignment);
  return memory.records ? kOk : ERR_VID_MPEG4DEC_MALLOC_CTX_INFO;
}

Status Mpeg4DecOpen(Mpeg4DecHandle** out, const VidDecOpenParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_VID_MPEG4DEC_OPEN_INPUT_POINT;
  if (!IsMultipleOf(param->width, 16) || !IsMultipleOf(param->height, 8))
    return ERR_VID_MPEG4DEC_INI_WIDTH_HEIGHT;
  return TakeHandle<kRules>(out, mem, [&](Mpeg4DecHandle& handle) {
    ORMIX_TRY(TakePictureMemory(handle.memory, *param, mem));
    handle.layer.width = handle.layer.maxWidth = static_cast<int32_t>(param->width);
    handle.layer.height = handle.layer.maxHeight = static_cast<int32_t>(param->height);
    // Nothing has placed the planes in the frames yet, so the first VOP must lay them out even if
    // its size equals the one given here.
    handle.layer.resized = true;
    VidDecSharedKernelsInit();
    ORMIX_TRY(SetDeinterlace(handle.deinterlacing, *param));
    if (WantsDeinterlaceBuffers(*param)) ORMIX_TRY(TakeDeinterlaceBuffers(handle.deinterlacing, *param, mem));
    handle.kernels = &PatchedKernels<Mpeg4DecSelectKernels>();
    return kOk;
  });
}

// Divides the memory taken at open anew for the layer's present size. It fits because ParseSize
// refuses a side longer than the one given at open.
void LayOutMemory(Mpeg4DecHandle& handle) {
  const int32_t columns = handle.layer.Columns(), rows = handle.layer.Rows();
  Mpeg4DecLayoutFrame(handle.memory.current, columns, rows);
  Mpeg4DecLayoutFrame(handle.memory.reference, columns, rows);
  handle.kernels->clearRecords(reinterpret_cast<uint8_t*>(handle.memory.records), 0,
                               sizeof(Mpeg4DecMbInfo) * columns * rows);
}

int32_t DeblockThreshold(uint32_t decoderFlags) {
  return (decoderFlags & VID_MPEG4_DEBLOCK_MASK) >= VID_MPEG4_DEBLOCK_LEAST ? 30 : 10;
}

// From the end of the VOP header on. A failure leaves the reference frame as it was.
Status DecodePicture(Mpeg4DecHandle& handle, const BitReader& reader, uint32_t decoderFlags,
                     VidDecOutput& out) {
  const VopType type = handle.vop.type;
  // Only a P-VOP can be held back. It is decoded all the same, since the next VOP may predict from
  // it.
  const bool written = type != VopType::kP || !(decoderFlags & VID_MPEG4_NO_P_OUTPUT);
  if (written && !out.picture) return ERR_VID_MPEG4DEC_PROC_INPUT_POINT;
  const YuvPlanes picture =
      written ? TightI420(out.picture, handle.layer.width, handle.layer.height) : YuvPlanes{};
  const PictureWriter writer(*handle.kernels, picture, DeblockThreshold(decoderFlags));

  PictureMemory& memory = handle.memory;
  // The picture before is shown again, and without a swap the reference stays in place for the
  // next VOP.
  if (type == VopType::kNotCoded) {
    out.pictureType = VID_PICTURE_NOT_CODED;
    writer.Mpeg4DecOutputFrame(memory.reference);
    return kOk;
  }
  out.pictureType = type == VopType::kI ? VID_PICTURE_I : VID_PICTURE_P;
  ORMIX_TRY(Mpeg4DecDecodeVop(*handle.kernels, reader, handle.layer, handle.vop, memory,
                              written ? &writer : nullptr));
  std::swap(memory.current, memory.reference);
  return kOk;
}

Status Mpeg4DecProcess(Mpeg4DecHandle* handle, const VidDecInput* in, VidDecOutput* out) {
  if (!handle || !in || !out) return ERR_VID_MPEG4DEC_PROC_INPUT_POINT;
  if (in->endFlag == 1) {
    out->endFlag = 1;
    return VID_NO_PICTURE;
  }
  out->timeStamp = in->timeStamp;
  if (in->length == 0) return ERR_VID_MPEG4DEC_BS_LEN_ZERO;
  if (!in->data) return ERR_VID_MPEG4DEC_PROC_INPUT_POINT;

  BitReader reader(in->data, in->length);
  Layer& layer = handle->layer;
  ORMIX_TRY(Mpeg4DecParseStreamHeaders(reader, layer));
  // The status outlives the call: after a bad layer header, VOPs in later inputs are refused too,
  // until a good one arrives.
  ORMIX_TRY(layer.status);
  ORMIX_TRY(Mpeg4DecParseVop(reader, layer, handle->vop));
  // Only a VOP header that parsed gets here; if it fails, the flag stays set for the next call.
  if (std::exchange(layer.resized, false)) LayOutMemory(*handle);
  const Status status = DecodePicture(*handle, reader, in->decoderFlags, *out);
  // Runs before the status is looked at, so that a failed picture ends this way too.
  handle->kernels->endOfFrame();
  ORMIX_TRY(status);
  out->width = layer.width;
  out->height = layer.height;
  out->writtenImageType = IMG_IMAGE_FRAME;
  return kOk;
}

Status Mpeg4DecClose(Mpeg4DecHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status Mpeg4DecSetParam(Mpeg4DecHandle* handle, const VidDecOpenParam* param) {
  if (!handle || !param) return ERR_VID_MPEG4DEC_SET_PARAM_HANDLE;
  // Without a field buffer the new parameters are ignored, whatever their mode, and the answer is
  // kOk.
  return handle->deinterlacing.fieldBuffer ? SetDeinterlace(handle->deinterlacing, *param) : kOk;
}

Status Mpeg4DecGetStatus(const Mpeg4DecHandle* handle, VidDecOpenParam* status) {
  if (!handle || !status) return ERR_VID_MPEG4DEC_GETSTATUS_INPUT_POINT;
  status->decoderType = MPEG4_DEC;
  status->width = handle->layer.maxWidth;
  status->height = handle->layer.maxHeight;
  return kOk;
}

// The sum may wrap. Open then finds the pool too small.
Status Mpeg4DecGetMemSize(const VidDecOpenParam* param, uint32_t* bytes) {
  if (!param || !bytes) return ERR_VID_MPEG4DEC_GETMEMSIZE_INPUT_POINT;
  *bytes = kFixedBytes + 2 * FrameBytes(param->width, param->height) + RecordCount(*param) * kRecordBytes;
  // At 720x576 this adds 720 x (288 + 10) + 16 = 214576 bytes: half a luma plane for the field
  // buffer and ten lines.
  if (WantsDeinterlaceBuffers(*param))
    *bytes += param->width * (param->height / 2 + kDeinterlaceLines) + kAlignment;
  return kOk;
}

constexpr VidDecOps kOps = MakeDecoderOps<kInfo, Mpeg4DecOpen, Mpeg4DecProcess, Mpeg4DecClose,
                                          Mpeg4DecSetParam, Mpeg4DecGetStatus, Mpeg4DecGetMemSize>();

}  // namespace

// Skips null pointers, so a handle on which only some buffers were taken can be released as well.
// The pointers are not reset, so a second call would free them twice.
Status Mpeg4DecHandle::ReleaseParts() const {
  void* const blocks[] = {memory.quarterSampleWork, memory.records, deinterlacing.fieldBuffer,
                          memory.current.block, memory.reference.block};
  for (void* block : blocks) {
    if (block) VideoManageFree(mem, block);
  }
  if (deinterlacing.lineBuffer) VideoManageFreeFastScratch(mem, deinterlacing.lineBuffer);
  return kOk;
}

}  // namespace mpeg4

// A const object at namespace scope has internal linkage by default; extern makes this one visible
// to other source files.
extern constinit const VidDecRecord kMpeg4DecRecord{MPEG4_DEC, &mpeg4::kOps, "MPEG4_DEC"};

}  // namespace ormix
