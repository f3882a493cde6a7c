// IMG_YUV420_TO_YUV422: I420 to UYVY, without padding on either side.
#include "imagelib/scale/wrapper.h"

namespace ormix {
namespace {

using Handle = scale::Wrapper<ImgYuv420ToYuv422Param>;

constexpr StatusText kTexts[] = {ORMIX_420TO422_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ColorSpace Version: imagelib_v300.yuv420toyuv422.003"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_420TO422_GETVERSION_INPUT_BUFFER,
    .versionTooShort = ERR_IMG_420TO422_GETVERSION_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_420TO422_ANDTF_ANALYZECODE_HANDLE,
    .analyzeOthers = ImgResizerAnalyzeErrorCode,
};

// With kOk for a failed free, Close does not report that failure to the caller. The codes for
// missing pointers at Close stand here because the operations table uses Wrapped::Close directly.
constexpr HandleRules kRules{
    .bytes = 184,
    .alignment = 8,
    .noMemory = ERR_IMG_420TO422_OPEN_MALLOC,
    .closeNoHandle = ERR_IMG_420TO422_CLOSE_INPUT_HANDLE,
    .closeNoManager = ERR_IMG_420TO422_CLOSE_INPUT_MEMHANDLE,
    .closeFreeFailed = kOk,
};

// Only the destination's image type is judged here: a frame or interleaved lines pass, and a field
// pair is refused. It runs on the caller's parameters, not on those that InnerParam derives.
Status CheckParam(const ImgYuv420ToYuv422Param& p) {
  if (!IsOneOf(p.dstImageType, IMG_IMAGE_FRAME, IMG_IMAGE_INTERLEAVED))
    return ERR_IMG_420TO422_SETPARAM_OUTPUT_IMG_INTERLACE;
  return kOk;
}

// The two picture types are fixed here, so the direction of the conversion does not depend on
// anything that the caller sets.
ImgResizerParam InnerParam(const ImgYuv420ToYuv422Param& p) {
  return scale::WholePictures(p, IMG_YUV_I420, IMG_YUV_UYVY);
}

using Wrapped = scale::WrapperOps<ImgYuv420ToYuv422Param, kRules, CheckParam, InnerParam>;

// Each missing pointer has its own code and the first one found decides: with both out and mem
// null, the caller gets the code for the handle.
Status ImgYuv420ToYuv422Open(Handle** out, const ImgYuv420ToYuv422Param* param, VideoManageHandle* mem) {
  if (!out) return ERR_IMG_420TO422_OPEN_INPUT_HANDLE;
  if (!param) return ERR_IMG_420TO422_OPEN_INPUT_PARAM;
  if (!mem) return ERR_IMG_420TO422_OPEN_INPUT_MEMHANDLE;
  return Wrapped::Open(out, *param, mem);
}

Status ImgYuv420ToYuv422Process(const Handle* handle, const ImgBufferPair* buffers, uint32_t* imageType) {
  if (!handle) return ERR_IMG_420TO422_PROCESS_INPUT_HANDLE;
  // The pair must be tested before its two members are read further down.
  if (!buffers) return ERR_IMG_420TO422_PROCESS_INPUT_PARAM;
  if (!imageType) return ERR_IMG_420TO422_PROCESS_OUTPUT_PARAM;
  if (!buffers->input) return ERR_IMG_420TO422_PROCESS_INPUT_BUFF;
  if (!buffers->output) return ERR_IMG_420TO422_PROCESS_OUTPUT_BUFF;
  *imageType = handle->param.dstImageType;
  // Without padding, the widths serve as strides: a source 720 wide is read with a stride of 720
  // pixels. The image type has been stored by now, so the caller finds it set even if this call
  // fails.
  return Wrapped::Process(*handle, *buffers, handle->param.srcWidth, handle->param.dstWidth);
}

Status ImgYuv420ToYuv422SetParam(Handle* handle, const ImgYuv420ToYuv422Param* param) {
  if (!handle) return ERR_IMG_420TO422_SETPARAM_INPUT_HANDLE;
  if (!param) return ERR_IMG_420TO422_SETPARAM_INPUT_PARAM;
  return Wrapped::SetParam(*handle, *param);
}

// Returns the parameters in the form that the caller gave them, not the resizer's form that
// InnerParam makes.
Status ImgYuv420ToYuv422GetStatus(const Handle* handle, ImgYuv420ToYuv422Param* status) {
  if (!handle) return ERR_IMG_420TO422_GETSTATUS_INPUT_HANDLE;
  if (!status) return ERR_IMG_420TO422_GETSTATUS_INPUT_PARAM;
  *status = handle->param;
  return kOk;
}

// GetMemSize takes its error code as a template argument, so the shared implementation can still
// report this module's own code.
constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgYuv420ToYuv422Open, ImgYuv420ToYuv422Process, Wrapped::Close,
                  ImgYuv420ToYuv422SetParam, ImgYuv420ToYuv422GetStatus,
                  Wrapped::GetMemSize<ERR_IMG_420TO422_GETMEMSIZE_PARAM_POINTER>>();

}  // namespace

extern constinit const ImgModuleRecord kImgYuv420ToYuv422Record{IMG_YUV420_TO_YUV422, &kOps,
                                                                "IMG_YUV420_TO_YUV422"};

}  // namespace ormix
