// IMG_YUV422_ZOOM: scales one UYVY picture into another, between black bands.
#include "imagelib/scale/wrapper.h"

namespace ormix {
namespace {

using Handle = scale::Wrapper<ImgZoomUyvyParam>;

constexpr StatusText kTexts[] = {ORMIX_ZOOM_UYVY_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImageAptZoomUYVY Version: imagelib_v300.zoom_uyvy.002"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_ZOOM_UYVY_GET_VERSION_POINTER,
    .versionNoLength = ERR_IMG_ZOOM_UYVY_GET_VERSION_VERLEN_POINTER,
    .versionTooShort = ERR_IMG_ZOOM_UYVY_VERSION_BUFLEN_TOO_SHORT,
    .analyzeNoBuffer = ERR_IMG_ZOOM_UYVY_ANDTF_ANALYZECODE_HANDLE,
    .analyzeOthers = ImgResizerAnalyzeErrorCode,
};

// Close is taken from the wrapper as it is, so its codes are set here; a failed free counts as
// success.
constexpr HandleRules kRules{
    .bytes = 176,
    .alignment = 8,
    .noMemory = ERR_IMG_ZOOM_UYVY_INIT_HANDLE_MEM_MALLOC,
    .closeNoHandle = ERR_IMG_ZOOM_UYVY_CLOSE_POINTER,
    .closeNoManager = ERR_IMG_ZOOM_UYVY_CLOSE_MEM_POINTER,
    .closeFreeFailed = kOk,
};

// The limit for source and destination heights alike, in lines; 6144 itself is allowed.
constexpr int32_t kMaxHeight = 6144;

// Unlike a picture's size, a band may be 0. It must be even because two neighbouring UYVY pixels
// share one U and one V, and an odd band at the left would split such a pair: 0 and 8 pass, 3 and
// -2 do not.
bool IsBand(int32_t size) { return size >= 0 && IsEven(size); }

// Tests sizes first, then strides, bands and image types, and returns at the first failure. Each
// band is judged on its own, without regard to the others.
Status CheckParam(const ImgZoomUyvyParam& p) {
  if (!IsPositiveEven(p.srcWidth, scale::kMaxZoomWidth)) return ERR_IMG_ZOOM_UYVY_INIT_SRCWIDTH_ILLEGAL;
  if (!IsPositiveEven(p.dstWidth, scale::kMaxZoomWidth)) return ERR_IMG_ZOOM_UYVY_INIT_DSTWIDTH_ILLEGAL;
  if (!IsPositiveEven(p.srcHeight, kMaxHeight)) return ERR_IMG_ZOOM_UYVY_INIT_SRCHEIGHT_ILLEGAL;
  if (!IsPositiveEven(p.dstHeight, kMaxHeight)) return ERR_IMG_ZOOM_UYVY_INIT_DSTHEIGHT_ILLEGAL;
  // Both sides of the comparison are in pixels, although a UYVY pixel takes two bytes: a width of
  // 720 needs a stride of at least 720, not 1440.
  if (p.srcStride < p.srcWidth) return ERR_IMG_ZOOM_UYVY_INIT_SRC_STRIDE_ILLEGAL;
  if (p.dstStride < p.dstWidth) return ERR_IMG_ZOOM_UYVY_INIT_DST_STRIDE_ILLEGAL;
  if (!IsBand(p.topBlack)) return ERR_IMG_ZOOM_UYVY_TOP_BLACK;
  if (!IsBand(p.bottomBlack)) return ERR_IMG_ZOOM_UYVY_BOTTOM_BLACK;
  if (!IsBand(p.leftBlack)) return ERR_IMG_ZOOM_UYVY_LEFT_BLACK;
  if (!IsBand(p.rightBlack)) return ERR_IMG_ZOOM_UYVY_RIGHT_BLACK;
  if (!IsImageType(p.srcImageType)) return ERR_IMG_ZOOM_UYVY_INIT_SRC_IMAGETYPE_ILLEGAL;
  if (!IsImageType(p.dstImageType)) return ERR_IMG_ZOOM_UYVY_INIT_DST_IMAGETYPE_ILLEGAL;
  return kOk;
}

// Maps the two pictures first and then adds the bands to the result. The four bands are given by
// position as top, bottom, left, right; as they have the same type, a swap would compile and move
// the bands to the wrong edges.
ImgResizerParam InnerParam(const ImgZoomUyvyParam& p) {
  return scale::WithBlackBands(scale::WholePictures(p, IMG_YUV_UYVY, IMG_YUV_UYVY),
                               {p.topBlack, p.bottomBlack, p.leftBlack, p.rightBlack});
}

using Wrapped = scale::WrapperOps<ImgZoomUyvyParam, kRules, CheckParam, InnerParam>;

Status ImgZoomUyvyOpen(Handle** out, const ImgZoomUyvyParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_ZOOM_UYVY_INIT_POINTER;
  return Wrapped::Open(out, *param, mem);
}

Status ImgZoomUyvyProcess(const Handle* handle, const ImgBufferPair* buffers, const void* unused) {
  // The last argument has no other use than this test, yet callers must pass something that is not
  // null.
  if (!handle || !buffers || !unused) return ERR_IMG_ZOOM_UYVY_PROCESS_INPUT_POINTER;
  if (!buffers->input) return ERR_IMG_ZOOM_UYVY_PROCESS_INPUT_DATA_POINTER;
  if (!buffers->output) return ERR_IMG_ZOOM_UYVY_PROCESS_OUTPUT_DATA_POINTER;
  // A shared start address is refused because an enlarged picture would overwrite source lines
  // before they are read. Buffers that overlap in another way are not detected here.
  if (buffers->input == buffers->output) return ERR_IMG_ZOOM_UYVY_PROCESS_INPUT_OUTPUT_POINTER_SAME;
  // The strides, still in pixels, allow padded lines on both sides.
  return Wrapped::Process(*handle, *buffers, handle->param.srcStride, handle->param.dstStride);
}

Status ImgZoomUyvySetParam(Handle* handle, const ImgZoomUyvyParam* param) {
  if (!handle || !param) return ERR_IMG_ZOOM_UYVY_SETPARAM_POINTER;
  return Wrapped::SetParam(*handle, *param);
}

// Copies the complete parameters, bands included, as they were given to Open or SetParam.
Status ImgZoomUyvyGetStatus(const Handle* handle, ImgZoomUyvyParam* status) {
  if (!handle || !status) return ERR_IMG_ZOOM_UYVY_STATUS_POINTER;
  *status = handle->param;
  return kOk;
}

// The wrapper supplies Close and GetMemSize; the remaining operations are this module's own, since
// they test pointers with its own codes.
constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgZoomUyvyOpen, ImgZoomUyvyProcess, Wrapped::Close, ImgZoomUyvySetParam,
                  ImgZoomUyvyGetStatus, Wrapped::GetMemSize<ERR_IMG_ZOOM_UYVY_GETMEMSIZE_PARAM_POINTER>>();

}  // namespace

extern constinit const ImgModuleRecord kImgZoomUyvyRecord{IMG_YUV422_ZOOM, &kOps, "IMG_YUV422_ZOOM"};

}  // namespace ormix
