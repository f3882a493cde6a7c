// JPEG_DEC: decodes one baseline JPEG picture, or one Motion-JPEG field, a call.
#include <cstring>

#include "frame/handle.h"
#include "frame/module.h"
#include "jpegdec/scan.h"
#include "ormix/decode.h"

namespace ormix {
namespace {

// The headers outlive a call, so they lie in the pool; the fast scratch holds only a scan's decoding tables.
constexpr uint32_t kWorkAreaBytes = 9262;
constexpr int32_t kWorkAreaAlignment = 16;
// Placement new checks no sizes, so both objects are held against their memory here. The alignment
// of 16 is what the quant array in Headers asks for.
static_assert(sizeof(jpeg::Headers) <= kWorkAreaBytes && sizeof(jpeg::ScanTables) <= kFastScratchBytes);

// Getstatus clears more than a VidDecOpenParam; hosts give it a channel's whole record.
constexpr size_t kStatusBytes = 72;

constexpr StatusText kTexts[] = {ORMIX_JPEGDEC_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("video.jpegdec_v300.014"),
    .texts = kTexts,
    .versionNoBuffer = ERR_VID_JPEGDEC_GET_VERSION,
    .versionTooShort = ERR_VID_JPEGDEC_GET_VERSION,
};

constexpr HandleRules kRules{
    .bytes = 240,
    .alignment = 8,
    .tag = kTagFree,
    .noMemory = ERR_VID_JPEGDEC_MALLOC_DEC_HANDLE,
    .noScratch = ERR_VID_JPEGDEC_MALLOC_MB_BUF,
    .closeNoHandle = ERR_VID_JPEGDEC_CLOSE_INPUT_POINT,
    .closeFreeFailed = kOk,
};

// The headers have a pool block of their own, apart from the handle, so ReleaseParts has to give
// them back.
struct JpegDecHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  jpeg::Headers* headers;
  jpeg::BlockKernels kernels;
  uint32_t maxWidth, maxHeight;

  Status ReleaseParts() const {
    if (headers) VideoManageFree(mem, headers);
    return kOk;
  }
};

Status JpegDecCheckParam(const VidDecOpenParam& p) {
  return IsEven(p.width) && IsEven(p.height) ? kOk : ERR_VID_JPEGDEC_WIDTH_HEIGHT;
}

// The tables and the field state stay.
Status JpegDecResetPicture(JpegDecHandle& handle, const VidDecOpenParam& p) {
  // A height of 0 makes JpegDecDecodeScan return without writing samples, so after a reset nothing
  // is drawn until a new frame header arrives.
  handle.headers->frame.width = handle.headers->frame.height = 0;
  handle.maxWidth = p.width;
  handle.maxHeight = p.height;
  return kOk;
}

Status JpegDecOpen(JpegDecHandle** out, const VidDecOpenParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_VID_JPEGDEC_OPEN_INPUT_POINT;
  // Checked before anything is allocated, so a refused size leaves no memory to give back.
  ORMIX_TRY(JpegDecCheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](JpegDecHandle& handle) {
    void* workArea = VideoManageMalloc(mem, kWorkAreaBytes, kWorkAreaAlignment);
    if (!workArea) return ERR_VID_JPEGDEC_MALLOC_MB_BUF;
    // The parentheses zero the whole struct. JpegDecParseApp1 relies on it, since it reads
    // nextFieldOffset before the first segment has set it, and fieldMode starts as kFrame.
    handle.headers = new (workArea) jpeg::Headers();
    handle.kernels = PatchedKernels<jpeg::JpegDecSelectKernels>();
    return JpegDecResetPicture(handle, *param);
  });
}

Status JpegDecProcess(JpegDecHandle* handle, const VidDecInput* in, VidDecOutput* out) {
  if (!handle || !in || !out) return ERR_VID_JPEGDEC_PROC_INPUT_POINT;
  // Comes before the checks of data and picture, so an end call may leave both null. The field
  // state is not touched.
  if (in->endFlag == 1) {
    out->endFlag = 1;
    return VID_NO_PICTURE;
  }
  // Set ahead of the input checks, so the time stamp is passed on even when the call then fails.
  out->timeStamp = in->timeStamp;
  if (!in->data) return ERR_VID_JPEGDEC_PROCESS_PTDECINPUT_BS;
  if (in->length == 0) return ERR_VID_JPEGDEC_PROCESS_BS_LEN_ZERO;
  if (!out->picture) return ERR_VID_JPEGDEC_PROC_INPUT_POINT;

  jpeg::Headers& headers = *handle->headers;
  const jpeg::PictureTarget target{out->picture, handle->maxWidth, handle->maxHeight, handle->kernels};
  // The scan tables are made anew in the scratch memory and left uninitialised; JpegDecDecodeScan
  // builds those that a scan names before using them.
  const Status status = jpeg::JpegDecDecodePicture(headers, {in->data, in->data + in->length}, target,
                                                   *new (handle->work.scratch) jpeg::ScanTables);
  // Reported after a failed decode as well, and then possibly the size from an earlier picture's
  // header.
  out->width = headers.frame.width;
  // A field's header gives only its own lines, so 240 becomes a frame of 480. FitsTarget doubles
  // in the same way when it checks the limits.
  out->height = headers.frame.height * (headers.fieldMode == jpeg::kFrame ? 1 : 2);
  out->writtenImageType = IMG_IMAGE_FRAME;
  // After a good first field the buffer holds only every other line, so no picture is announced
  // yet. The second field must be given the same buffer to complete it. Errors pass through
  // unchanged.
  return status == kOk && headers.fieldMode == jpeg::kFirstField ? VID_NO_PICTURE : status;
}

Status JpegDecClose(JpegDecHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status JpegDecSetParam(JpegDecHandle* handle, const VidDecOpenParam* param) {
  if (!handle || !param) return ERR_VID_JPEGDEC_SETPARAM_INPUT_POINT;
  // A refused parameter set returns here, with the old limits and frame size still in place.
  ORMIX_TRY(JpegDecCheckParam(*param));
  return JpegDecResetPicture(*handle, *param);
}

Status JpegDecGetStatus(const JpegDecHandle* handle, void* status) {
  if (!handle || !status) return ERR_VID_JPEGDEC_GETSTATUS_INPUT_POINT;
  // Must come before the assignment below, which fills the front of the same memory. The sizes
  // given there are the limits from open or set-param, not those of the last picture.
  std::memset(status, 0, kStatusBytes);
  *static_cast<VidDecOpenParam*>(status) = {JPEG_DEC, 0, handle->maxWidth, handle->maxHeight};
  return kOk;
}

Status JpegDecGetMemSize(const VidDecOpenParam* param, uint32_t* bytes) {
  // The parameters are required but do not affect the sum, which covers the two pool blocks that
  // JpegDecOpen takes: the handle and the work area.
  if (!param || !bytes) return ERR_VID_JPEGDEC_GETMEMSIZE_INPUT_POINT;
  *bytes = kRules.PoolBytes() + PoolCost(kWorkAreaBytes, kWorkAreaAlignment);
  return kOk;
}

constexpr VidDecOps kOps = MakeDecoderOps<kInfo, JpegDecOpen, JpegDecProcess, JpegDecClose, JpegDecSetParam,
                                          JpegDecGetStatus, JpegDecGetMemSize>();

}  // namespace

// A const object at namespace scope is local to its file by default; extern makes it visible to
// others. With constinit it is ready before any dynamic initialiser runs.
extern constinit const VidDecRecord kJpegDecRecord{JPEG_DEC, &kOps, "JPEG_DEC"};

}  // namespace ormix
