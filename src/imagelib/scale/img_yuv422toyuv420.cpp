// IMG_YUV422_TO_YUV420: UYVY to I420, without padding on either side.
#include "imagelib/scale/wrapper.h"

namespace ormix {
namespace {

using Handle = scale::Wrapper<ImgYuv422ToYuv420Param>;

constexpr StatusText kTexts[] = {ORMIX_422TO420_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ColorSpace Version: imagelib_v300.yuv422toyuv420.002"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_422TO420_GETVERSION_INPUT_BUFFER,
    .versionTooShort = ERR_IMG_422TO420_GETVERSION_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_422TO420_ANDTF_ANALYZECODE_HANDLE,
    .analyzeOthers = ImgResizerAnalyzeErrorCode,
};

// As Close comes straight from the wrapper, its error codes have to be given here. A failed free
// is turned into kOk.
constexpr HandleRules kRules{
    .bytes = 184,
    .alignment = 8,
    .noMemory = ERR_IMG_422TO420_OPEN_MALLOC,
    .closeNoHandle = ERR_IMG_422TO420_CLOSE_INPUT_HANDLE,
    .closeNoManager = ERR_IMG_422TO420_CLOSE_INPUT_MEMHANDLE,
    .closeFreeFailed = kOk,
};

// All rules are the resizer's.
Status CheckParam(const ImgYuv422ToYuv420Param& /*p*/) { return kOk; }

// The types are those of the opposite conversion, swapped: packed UYVY goes in and three planes
// come out. Exchanging the last two arguments would turn the module round without any complaint
// from the compiler.
ImgResizerParam InnerParam(const ImgYuv422ToYuv420Param& p) {
  return scale::WholePictures(p, IMG_YUV_UYVY, IMG_YUV_I420);
}

using Wrapped = scale::WrapperOps<ImgYuv422ToYuv420Param, kRules, CheckParam, InnerParam>;

// The pointers are tested one by one in the order of the arguments, so a call with several nulls
// gets the code of the first. The parameters are passed on by reference only once they are known
// to exist.
Status ImgYuv422ToYuv420Open(Handle** out, const ImgYuv422ToYuv420Param* param, VideoManageHandle* mem) {
  if (!out) return ERR_IMG_422TO420_OPEN_INPUT_HANDLE;
  if (!param) return ERR_IMG_422TO420_OPEN_INPUT_PARAM;
  if (!mem) return ERR_IMG_422TO420_OPEN_INPUT_MEMHANDLE;
  return Wrapped::Open(out, *param, mem);
}

// The output struct carries two results of different origin: the image type is copied from the
// stored parameters, while the scene flag comes from the conversion itself.
Status ImgYuv422ToYuv420Process(const Handle* handle, const ImgBufferPair* buffers,
                                ImgYuv422ToYuv420Output* output) {
  if (!handle) return ERR_IMG_422TO420_PROCESS_INPUT_HANDLE;
  if (!buffers) return ERR_IMG_422TO420_PROCESS_INPUT_PARAM;
  if (!output) return ERR_IMG_422TO420_PROCESS_OUTPUT_PARAM;
  if (!buffers->input) return ERR_IMG_422TO420_PROCESS_INPUT_BUFF;
  if (!buffers->output) return ERR_IMG_422TO420_PROCESS_OUTPUT_BUFF;
  // Stored before the conversion starts, so it is set even when the conversion returns an error.
  output->dstImageType = handle->param.dstImageType;
  // The widths stand in for the strides, as lines have no padding. The flag's address is passed
  // because the kernels that judge scene changes are conversions from UYVY to I420, the one
  // direction that this module handles.
  return Wrapped::Process(*handle, *buffers, handle->param.srcWidth, handle->param.dstWidth,
                          &output->sceneFlag);
}

Status ImgYuv422ToYuv420SetParam(Handle* handle, const ImgYuv422ToYuv420Param* param) {
  if (!handle) return ERR_IMG_422TO420_SETPARAM_INPUT_HANDLE;
  if (!param) return ERR_IMG_422TO420_SETPARAM_INPUT_PARAM;
  return Wrapped::SetParam(*handle, *param);
}

// The whole struct is overwritten, so nothing that the caller had stored in it survives.
Status ImgYuv422ToYuv420GetStatus(const Handle* handle, ImgYuv422ToYuv420Param* status) {
  if (!handle) return ERR_IMG_422TO420_GETSTATUS_INPUT_HANDLE;
  if (!status) return ERR_IMG_422TO420_GETSTATUS_INPUT_PARAM;
  *status = handle->param;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgYuv422ToYuv420Open, ImgYuv422ToYuv420Process, Wrapped::Close,
                  ImgYuv422ToYuv420SetParam, ImgYuv422ToYuv420GetStatus,
                  Wrapped::GetMemSize<ERR_IMG_422TO420_GETMEMSIZE_POINTER_PARAM>>();

}  // namespace

extern constinit const ImgModuleRecord kImgYuv422ToYuv420Record{IMG_YUV422_TO_YUV420, &kOps,
                                                                "IMG_YUV422_TO_YUV420"};

}  // namespace ormix
