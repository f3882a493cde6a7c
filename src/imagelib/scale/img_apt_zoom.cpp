// IMG_APT_ZOOM_MOD: scales between I420 and UYVY pictures, between black bands.
#include "imagelib/scale/wrapper.h"

namespace ormix {
namespace {

using Handle = scale::Wrapper<ImgAptZoomParam>;

constexpr StatusText kTexts[] = {ORMIX_APT_ZOOM_STATUS(ORMIX_STATUS_TEXT)};

// Codes without a text here are left to the resizer's own analyser, since the calls passed on to
// it can return its codes.
constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImageAptZoom Version: imagelib_v300.AptZoom.003"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_APT_ZOOM_SELF_GET_VERSION_POINTER,
    .versionNoLength = ERR_IMG_APT_ZOOM_SELF_GET_VERSION_VERLEN_POINTER,
    .versionTooShort = ERR_IMG_APT_ZOOM_SELF_VERSION_BUFLEN_TOO_SHORT,
    .analyzeNoBuffer = ERR_IMG_APT_ZOOM_ANALYZE_ERROR_CODE_HANDLE,
    .analyzeOthers = ImgResizerAnalyzeErrorCode,
};

constexpr HandleRules kRules{
    .bytes = 184,
    .alignment = 8,
    .noMemory = ERR_IMG_APT_ZOOM_SELF_INIT_HANDLE_MEM_MALLOC_ERROR,
    .closeNoHandle = ERR_IMG_APT_ZOOM_SELF_CLOSE_POINTER,
    .closeNoManager = ERR_IMG_APT_ZOOM_SELF_CLOSE_MEM_POINTER,
    .closeFreeFailed = kOk,
};

// Zero means no band. Against a limit of 720, the values 0, 4 and so on up to 716 pass, while 718
// and 720 fail.
bool IsBand(int32_t size, int32_t limit) { return size >= 0 && size < limit && IsMultipleOf(size, 4); }

// An unknown image type is refused later, with its own code.
bool IsSourceHeight(const ImgAptZoomParam& p) {
  // Each field must have an even number of lines for its chroma to be halved. A height of 578 is
  // accepted for a frame, but as a field pair it would give fields of 289 lines.
  if (p.srcImageType == IMG_IMAGE_FIELD_PAIR && !IsMultipleOf(p.srcHeight, 4)) return false;
  return p.srcHeight > 0 && (p.srcImageType != IMG_IMAGE_FRAME || IsEven(p.srcHeight));
}

// The bands lie in the destination, but are measured against the source. The resizer measures them again.
Status CheckOffsets(const ImgAptZoomParam& p) {
  if (!IsBand(p.leftOffset, p.srcWidth)) return ERR_IMG_APT_ZOOM_SELF_INIT_LEFT_OFFSET_ILLEGAL;
  if (!IsBand(p.rightOffset, p.srcWidth)) return ERR_IMG_APT_ZOOM_SELF_INIT_RIGHT_OFFSET_ILLEGAL;
  // Two bands that pass singly may still leave nothing between them. With a source width of 720,
  // 360 and 360 are refused, while 360 and 356 leave 4. The subtraction cannot overflow, because
  // the right band is already known to lie between 0 and the width.
  if (p.leftOffset >= p.srcWidth - p.rightOffset) return ERR_IMG_APT_ZOOM_SELF_INIT_HORIZON_OFFSET_ILLEGAL;
  if (!IsBand(p.topOffset, p.srcHeight)) return ERR_IMG_APT_ZOOM_SELF_INIT_TOP_OFFSET_ILLEGAL;
  if (!IsBand(p.bottomOffset, p.srcHeight)) return ERR_IMG_APT_ZOOM_SELF_INIT_BOTTOM_OFFSET_ILLEGAL;
  if (p.topOffset >= p.srcHeight - p.bottomOffset) return ERR_IMG_APT_ZOOM_SELF_INIT_VERTICAL_OFFSET_ILLEGAL;
  return kOk;
}

// The first failing test decides the code. Sizes come before the bands because CheckOffsets uses
// them as limits and needs them positive.
Status CheckParam(const ImgAptZoomParam& p) {
  if (!IsPositiveEven(p.srcWidth)) return ERR_IMG_APT_ZOOM_SELF_INIT_IMAGE_WIDTH_ILLEGAL;
  if (!IsSourceHeight(p)) return ERR_IMG_APT_ZOOM_SELF_INIT_IMAGE_HEIGHT_ILLEGAL;
  if (p.srcYStride < p.srcWidth) return ERR_IMG_APT_ZOOM_SELF_INIT_YSTRIDE_ILLEGAL;
  // Required of UYVY sources as well, although they have no separate chroma planes. A luma stride
  // of 720 demands exactly 360.
  if (p.srcUvStride != p.srcYStride / 2) return ERR_IMG_APT_ZOOM_SELF_INIT_UVSTRIDE_ILLEGAL;
  if (!IsPositiveEven(p.dstWidth)) return ERR_IMG_APT_ZOOM_SELF_INIT_OUT_IMAGE_WIDTH_ILLEGAL;
  if (!IsPositiveEven(p.dstHeight)) return ERR_IMG_APT_ZOOM_SELF_INIT_OUT_IMAGE_HEIGHT_ILLEGAL;
  if (p.dstYStride < p.dstWidth) return ERR_IMG_APT_ZOOM_SELF_INIT_OUT_YSTRIDE_ILLEGAL;
  ORMIX_TRY(CheckOffsets(p));
  if (!IsOneOf(p.srcYuvType, IMG_YUV_I420, IMG_YUV_UYVY))
    return ERR_IMG_APT_ZOOM_SELF_INIT_SRC_YUVTYPE_ILLEGAL;
  if (!IsOneOf(p.dstYuvType, IMG_YUV_I420, IMG_YUV_UYVY))
    return ERR_IMG_APT_ZOOM_SELF_INIT_DST_YUVTYPE_ILLEGAL;
  // This is where an unknown type that IsSourceHeight let through is refused.
  if (!IsOneOf(p.srcImageType, IMG_IMAGE_FRAME, IMG_IMAGE_FIELD_PAIR))
    return ERR_IMG_APT_ZOOM_SELF_INIT_SRC_IMAGETYPE_ILLEGAL;
  if (!IsOneOf(p.dstImageType, IMG_IMAGE_FRAME, IMG_IMAGE_FIELD_PAIR))
    return ERR_IMG_APT_ZOOM_SELF_INIT_DST_IMAGETYPE_ILLEGAL;
  return kOk;
}

// Describes the scaling between whole pictures first and then adds the bands to that result. The
// bands are listed by position as top, bottom, left, right, so a swapped pair would go unnoticed
// by the compiler.
ImgResizerParam InnerParam(const ImgAptZoomParam& p) {
  return scale::WithBlackBands(scale::WholePictures(p, p.srcYuvType, p.dstYuvType),
                               {p.topOffset, p.bottomOffset, p.leftOffset, p.rightOffset});
}

using Wrapped = scale::WrapperOps<ImgAptZoomParam, kRules, CheckParam, InnerParam>;

Status ImgAptZoomOpen(Handle** out, const ImgAptZoomParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_APT_ZOOM_SELF_INIT_POINTER;
  // The record is passed by reference, so the null test must come first. CheckParam and InnerParam
  // are not called here: the shared code gets them as template arguments of WrapperOps.
  return Wrapped::Open(out, *param, mem);
}

Status ImgAptZoomProcess(const Handle* handle, const ImgBufferPair* buffers, const void* unused) {
  // The last argument has no use here, but null is still refused.
  if (!handle || !buffers || !unused) return ERR_IMG_APT_ZOOM_SELF_INPUT_POINTER;
  if (!buffers->input) return ERR_IMG_APT_ZOOM_SELF_INPUT_DATA_POINTER;
  if (!buffers->output) return ERR_IMG_APT_ZOOM_SELF_OUTPUT_DATA_POINTER;
  // The buffers carry no strides of their own here; both come from the stored record. After
  // SetParam, the caller's buffers must therefore match the new strides.
  return Wrapped::Process(*handle, *buffers, handle->param.srcYStride, handle->param.dstYStride);
}

Status ImgAptZoomSetParam(Handle* handle, const ImgAptZoomParam* param) {
  if (!handle || !param) return ERR_IMG_APT_ZOOM_SELF_SETPARAM_POINTER;
  return Wrapped::SetParam(*handle, *param);
}

Status ImgAptZoomGetStatus(const Handle* handle, ImgAptZoomParam* status) {
  if (!handle || !status) return ERR_IMG_APT_ZOOM_SELF_STATUS_POINTER;
  *status = handle->param;
  return kOk;
}

// Close and GetMemSize come straight from the shared wrapper. The other operations have functions
// here so that null arguments are answered with this module's own codes.
constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgAptZoomOpen, ImgAptZoomProcess, Wrapped::Close, ImgAptZoomSetParam,
                  ImgAptZoomGetStatus, Wrapped::GetMemSize<ERR_IMG_APT_ZOOM_GET_MEMSIZE_ZOOM_PARAM>>();

}  // namespace

extern constinit const ImgModuleRecord kImgAptZoomRecord{IMG_APT_ZOOM_MOD, &kOps, "IMG_APT_ZOOM_MOD"};

}  // namespace ormix
