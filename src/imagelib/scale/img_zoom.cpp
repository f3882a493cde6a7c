// IMG_ZOOM: scales one contiguous I420 picture into another.
#include <cstring>

#include "imagelib/scale/wrapper.h"

namespace ormix {
namespace {

using Handle = scale::Wrapper<ImgZoomParam>;

constexpr StatusText kTexts[] = {ORMIX_ZOOM_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImageZoom Version: imagelib_v300.zoom.004"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_ZOOM_SELF_GET_VERSION_POINTER,
    .versionNoLength = ERR_IMG_ZOOM_SELF_GET_VERSION_VERLEN_POINTER,
    .versionTooShort = ERR_IMG_ZOOM_SELF_VERSION_BUFLEN_TOO_SHORT,
    .analyzeNoBuffer = ERR_IMG_ZOOM_SELF_ANDTF_ANALYZECODE_HANDLE,
    .analyzeOthers = ImgResizerAnalyzeErrorCode,
};

constexpr HandleRules kRules{
    .bytes = 184,
    .alignment = 8,
    .noMemory = ERR_IMG_ZOOM_SELF_HANDLE_MEM_MALLOC,
    .closeNoHandle = ERR_IMG_ZOOM_SELF_CLOSE_POINTER,
    .closeNoManager = ERR_IMG_ZOOM_SELF_CLOSE_MEM_POINTER,
    .closeFreeFailed = kOk,
};

// The highest zoom type accepted: 2 passes and 3 is refused.
constexpr uint32_t kLastZoomType = 2;

// The first rule broken decides the code, so a bad width hides a bad stride. Widths and heights
// must be positive and even, as a chroma sample of I420 covers two pixels by two lines; a limit of
// this module's own is passed for the widths alone.
Status CheckParam(const ImgZoomParam& p) {
  if (!IsPositiveEven(p.srcWidth, scale::kMaxZoomWidth)) return ERR_IMG_ZOOM_SELF_SRCWIDTH_ILLEGAL;
  if (!IsPositiveEven(p.dstWidth, scale::kMaxZoomWidth)) return ERR_IMG_ZOOM_SELF_DSTWIDTH_ILLEGAL;
  if (!IsPositiveEven(p.srcHeight)) return ERR_IMG_ZOOM_SELF_SRCHEIGHT_ILLEGAL;
  if (!IsPositiveEven(p.dstHeight)) return ERR_IMG_ZOOM_SELF_DSTHEIGHT_ILLEGAL;
  if (p.srcYStride < p.srcWidth) return ERR_IMG_ZOOM_SELF_SRCYSTRIDE_ILLEGAL;
  // Process hands over one buffer and one luma stride for each side, so the chroma stride must be
  // the one that follows from it: 736 for luma demands 368. The division rounds down, so 721
  // demands 360.
  if (p.srcUvStride != p.srcYStride / 2) return ERR_IMG_ZOOM_SELF_SRCUVSTRIDE_ILLEGAL;
  if (p.dstYStride < p.dstWidth) return ERR_IMG_ZOOM_SELF_DSTYSTRIDE_ILLEGAL;
  if (p.dstUvStride != p.dstYStride / 2) return ERR_IMG_ZOOM_SELF_DSTUVSTRIDE_ILLEGAL;
  if (p.srcYuvType != IMG_YUV_I420) return ERR_IMG_ZOOM_SELF_SRCYUVTYPE_ILLEGAL;
  if (p.dstYuvType != IMG_YUV_I420) return ERR_IMG_ZOOM_SELF_DSTYUVTYPE_ILLEGAL;
  if (!IsImageType(p.srcImageType)) return ERR_IMG_ZOOM_SELF_SRCIMAGETYPE_ILLEGAL;
  if (!IsImageType(p.dstImageType)) return ERR_IMG_ZOOM_SELF_DSTIMAGETYPE_ILLEGAL;
  // This rule covers the one field that GetStatus does not give back.
  if (p.zoomType > kLastZoomType) return ERR_IMG_ZOOM_SELF_ZOOMTYPE_ILLEGAL;
  return kOk;
}

// CheckParam has accepted no type but I420 on either side, so the constants here agree with the
// types in the caller's parameters.
ImgResizerParam InnerParam(const ImgZoomParam& p) {
  return scale::WholePictures(p, IMG_YUV_I420, IMG_YUV_I420);
}

using Wrapped = scale::WrapperOps<ImgZoomParam, kRules, CheckParam, InnerParam>;

Status ImgZoomOpen(Handle** out, const ImgZoomParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_ZOOM_SELF_INIT_POINTER;
  return Wrapped::Open(out, *param, mem);
}

// The third argument is never read, but it must not be null: a null there is refused with the same
// code as a missing handle.
Status ImgZoomProcess(const Handle* handle, const ImgBufferPair* buffers, const void* unused) {
  if (!handle || !buffers || !unused) return ERR_IMG_ZOOM_SELF_INPUT_POINTER;
  if (!buffers->input) return ERR_IMG_ZOOM_SELF_INPUT_DATA_POINTER;
  if (!buffers->output) return ERR_IMG_ZOOM_SELF_OUTPUT_DATA_POINTER;
  // Only the start addresses are compared. Scaling in place could overwrite source lines that are
  // still to be read.
  if (buffers->input == buffers->output) return ERR_IMG_ZOOM_SELF_INPUT_OUTPUT_POINTER_SAME;
  // The strides are passed rather than the widths, so lines may be padded: a picture 720 wide may
  // have a stride of 736.
  return Wrapped::Process(*handle, *buffers, handle->param.srcYStride, handle->param.dstYStride);
}

Status ImgZoomSetParam(Handle* handle, const ImgZoomParam* param) {
  if (!handle || !param) return ERR_IMG_ZOOM_SELF_SETPARAM_POINTER;
  return Wrapped::SetParam(*handle, *param);
}

Status ImgZoomGetStatus(const Handle* handle, ImgZoomParam* status) {
  if (!handle || !status) return ERR_IMG_ZOOM_SELF_STATUS_POINTER;
  // Copies just the bytes that lie before zoomType, so that field and whatever follows it keep the
  // caller's values. A member moved behind zoomType would no longer be reported.
  std::memcpy(status, &handle->param, offsetof(ImgZoomParam, zoomType));
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgZoomOpen, ImgZoomProcess, Wrapped::Close, ImgZoomSetParam, ImgZoomGetStatus,
                  Wrapped::GetMemSize<ERR_IMG_ZOOM_SELF_GETMEMSIZE_PARAM_POINTER>>();

}  // namespace

extern constinit const ImgModuleRecord kImgZoomRecord{IMG_ZOOM, &kOps, "IMG_ZOOM"};

}  // namespace ormix
