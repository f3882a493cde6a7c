// IMG_GENERATE_IMAGE: IMG_RENOVATION behind a shorter record and one contiguous buffer.
#include "frame/handle.h"
#include "imagelib/pattern/img_renovation.h"

namespace ormix {
namespace {

// Draws one of three patterns into a contiguous I420 buffer by translating a short parameter
// record into that of IMG_RENOVATION and passing the work to an inner handle. Open fills the outer
// handle and then opens the inner one with the same memory manager. Process describes the caller's
// buffer as a picture, with the stored width as its stride, so the stored record and the inner one
// must agree. SetParam keeps them in step by changing the inner record first.
constexpr StatusText kTexts[] = {ORMIX_GENERATE_IMAGE_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("GenerateImage Version: imagelib_v300.generateimage.003"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_GENERATE_IMAGE_GETVERSION_HANDLE,
    .versionNoLength = ERR_IMG_GENERATE_IMAGE_GETVERSION_POINTER,
    .versionTooShort = ERR_IMG_GENERATE_IMAGE_GETVERSION_LENGTH,
    .analyzeNoBuffer = ERR_IMG_GENERATE_IMAGE_ANALYZECODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 84,
    .alignment = 8,
    .noMemory = ERR_IMG_GENERATE_IMAGE_OPEN_MALLOC,
    .closeNoHandle = ERR_IMG_GENERATE_IMAGE_CLOSE_HANDLE,
    .closeFreeFailed = ERR_IMG_GENERATE_IMAGE_CLOSE_FREE,
};

struct ImgGenerateImageHandle {
  VideoManageHandle* mem;
  ImgRenovationHandle* renovation;
  ImgGenerateImageParam param;

  // The inner handle is null if its open did not succeed, hence the test. The status of the inner
  // close is dropped, so the result is always kOk.
  Status ReleaseParts() const {
    if (renovation) ImgRenovationClose(renovation);
    return kOk;
  }
};

// The solid pattern is left out because this path carries no colour: InnerParam sets neither red,
// green nor blue.
bool IsOffered(uint32_t pattern) {
  return IsOneOf(pattern, IMG_PATTERN_TEST_CARD, IMG_PATTERN_BARS, IMG_PATTERN_BARS_2);
}

// Layout and interlace are fixed here; the inner check accepts 1 or 2 for interlace.
ImgRenovationParam InnerParam(const ImgGenerateImageParam& p) {
  return {
      .pattern = p.pattern, .width = p.width, .height = p.height, .yuvType = IMG_YUV_I420, .interlace = 1};
}

Status ImgGenerateImageOpen(ImgGenerateImageHandle** out, const ImgGenerateImageParam* param,
                            VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_GENERATE_IMAGE_OPEN_PARAM_POINTER;
  if (!IsOffered(param->pattern)) return ERR_IMG_GENERATE_IMAGE_OPEN_PATTER_TYPE;
  // Sizes are not checked here: the inner open does that, so a bad width or height comes back with
  // an IMG_RENOVATION code.
  return TakeHandle<kRules>(out, mem, [&](ImgGenerateImageHandle& handle) {
    handle.param = *param;
    const ImgRenovationParam inner = InnerParam(*param);
    return ImgRenovationOpen(&handle.renovation, &inner, mem);
  });
}

Status ImgGenerateImageProcess(const ImgGenerateImageHandle* handle, uint8_t* const* buffer,
                               const void* unused) {
  // The last argument is never read, but must not be null; the inner process refuses null as well.
  if (!handle || !buffer || !unused) return ERR_IMG_GENERATE_IMAGE_PROCESS_HANDLE;
  if (!*buffer) return ERR_IMG_GENERATE_IMAGE_PROCESS_INPUT_POINTER;
  // Only luma is described, and the inner process completes the chroma. The cast cannot overflow,
  // since the inner check has limited the width to kRenovationMaxSide.
  ImgPicture picture{.y = *buffer, .yStride = static_cast<int32_t>(handle->param.width)};
  return ImgRenovationProcess(handle->renovation, &picture, unused);
}

Status ImgGenerateImageClose(ImgGenerateImageHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgGenerateImageSetParam(ImgGenerateImageHandle* handle, const ImgGenerateImageParam* param) {
  if (!handle || !param) return ERR_IMG_GENERATE_IMAGE_SET_PARAM_HANDLE;
  if (!IsOffered(param->pattern)) return ERR_IMG_GENERATE_IMAGE_SET_PARAM_PATTER_TYPE;
  const ImgRenovationParam inner = InnerParam(*param);
  // If the inner module refuses the record, this returns before the outer copy changes, and both
  // handles keep their old parameters.
  ORMIX_TRY(ImgRenovationSetParam(handle->renovation, &inner));
  handle->param = *param;
  return kOk;
}

Status ImgGenerateImageGetStatus(const ImgGenerateImageHandle* handle, ImgGenerateImageParam* status) {
  if (!handle || !status) return ERR_IMG_GENERATE_IMAGE_GET_STATUS_HANDLE;
  *status = handle->param;
  return kOk;
}

// The solid pattern passes here, and is refused by open.
Status ImgGenerateImageGetMemSize(const ImgGenerateImageParam* param, uint32_t* bytes) {
  if (!param) return ERR_IMG_GENERATE_IMAGE_GETMEMSIZE_PARAM_POINTER;
  if (!InRange(param->pattern, IMG_PATTERN_TEST_CARD, IMG_PATTERN_BARS_2))
    return ERR_IMG_GENERATE_IMAGE_GETMEMSIZE_PATTER_TYPE;
  // Only range and evenness count here. Bars 100 wide get a size, yet open refuses them because
  // 100 is not a multiple of 16.
  if (!IsPositiveEven(param->width, kRenovationMaxSide)) return ERR_IMG_GENERATE_IMAGE_GETMEMSIZE_WIDTH;
  if (!IsPositiveEven(param->height, kRenovationMaxSide)) return ERR_IMG_GENERATE_IMAGE_GETMEMSIZE_HEIGHT;
  *bytes = kRules.PoolBytes() + kRenovationMemSize;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgGenerateImageOpen, ImgGenerateImageProcess, ImgGenerateImageClose,
                  ImgGenerateImageSetParam, ImgGenerateImageGetStatus, ImgGenerateImageGetMemSize>();

}  // namespace

// Without extern, a const object at namespace scope would have internal linkage and could not be
// named from another source file.
extern constinit const ImgModuleRecord kImgGenerateImageRecord{IMG_GENERATE_IMAGE, &kOps,
                                                               "IMG_GENERATE_IMAGE"};

}  // namespace ormix
