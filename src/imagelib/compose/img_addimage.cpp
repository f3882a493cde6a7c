// IMG_ADD_IMAGE: pastes a window of one picture into another.
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/compose/addimage_kernels.h"
#include "ormix/compose.h"

namespace ormix {
namespace {

// Checks a paste job when it is set, keeps it in a handle and repeats it for each pair of buffers.
// Open and set-param run CheckParam before the parameters reach the handle, so process tests only
// its pointers and works out the window from the stored sizes. The foreground is the input, the
// background the output, and both share one pixel layout. Each process call writes the window
// straight into the output buffer.
constexpr StatusText kTexts[] = {ORMIX_ADD_IMAGE_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("addimage Version: imagelib_v300.addimage.001"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_ADD_IMAGE_VERSION_INPUT_POINTER,
    .versionTooShort = ERR_IMG_ADD_IMAGE_VERSION_LEN,
    .analyzeNoBuffer = ERR_IMG_ADD_IMAGE_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 208,
    .alignment = 8,
    .noMemory = ERR_IMG_ADD_IMAGE_OPEN_MALLOC,
    .closeNoHandle = ERR_IMG_ADD_IMAGE_CLOSE_INPUT_POINTER,
    .closeNoManager = ERR_IMG_ADD_IMAGE_CLOSE_MEMHANDLE_POINTER,
    .closeFreeFailed = ERR_IMG_ADD_IMAGE_CLOSE_FREE,
};

struct ImgAddImageHandle {
  VideoManageHandle* mem;
  ImgAddImageParam param;
};

constexpr bool IsSide(int32_t size) { return size > 0 && IsMultipleOf(size, 8); }
// Zero passes, so a cut may be left out. Odd offsets are refused because neighbouring columns
// share their chroma samples in both accepted layouts.
constexpr bool IsOffset(int32_t offset) { return offset >= 0 && IsEven(offset); }

Status CheckParam(const ImgAddImageParam& p) {
  if (!IsSide(p.bgWidth) || !IsSide(p.bgHeight)) return ERR_IMG_ADD_IMAGE_CHECK_BG_SIZE;
  if (!IsImageType(p.bgImageType)) return ERR_IMG_ADD_IMAGE_CHECK_INPUT;
  if (p.bgYuvType != p.fgYuvType) return ERR_IMG_ADD_IMAGE_CHECK_YUV_TYPE_EQUALITY;
  // The two types are known to be equal by now, so testing the background's covers the
  // foreground's as well.
  if (!IsOneOf(p.bgYuvType, IMG_YUV_I420, IMG_YUV_UYVY)) return ERR_IMG_ADD_IMAGE_CHECK_YUV_TYPE;
  if (!IsSide(p.fgWidth) || !IsSide(p.fgHeight)) return ERR_IMG_ADD_IMAGE_CHECK_FG_SIZE;
  if (!IsImageType(p.fgImageType)) return ERR_IMG_ADD_IMAGE_CHECK_INPUT;
  if (!IsOffset(p.top)) return ERR_IMG_ADD_IMAGE_CHECK_TOP_SIZE;
  if (!IsOffset(p.left)) return ERR_IMG_ADD_IMAGE_CHECK_LEFT_SIZE;
  if (!IsOffset(p.cutTop)) return ERR_IMG_ADD_IMAGE_CHECK_TOP_CUT_SIZE;
  if (!IsOffset(p.cutBottom)) return ERR_IMG_ADD_IMAGE_CHECK_BOTTOM_CUT_SIZE;
  if (!IsOffset(p.cutLeft)) return ERR_IMG_ADD_IMAGE_CHECK_LEFT_CUT_SIZE;
  if (!IsOffset(p.cutRight)) return ERR_IMG_ADD_IMAGE_CHECK_RIGHT_CUT_SIZE;

  // The cuts have no upper limit of their own, so two huge ones could overflow 32 bits. A
  // foreground of 352 with cuts of 16 and 16 leaves 320 columns.
  const int64_t width = int64_t{p.fgWidth} - p.cutLeft - p.cutRight;
  const int64_t height = int64_t{p.fgHeight} - p.cutTop - p.cutBottom;
  if (width < 1) return ERR_IMG_ADD_IMAGE_CHECK_RIGHT_CUT_SIZE;
  if (height < 1) return ERR_IMG_ADD_IMAGE_CHECK_BOTTOM_CUT_SIZE;
  if (!FitsWithin(p.left, width, p.bgWidth)) return ERR_IMG_ADD_IMAGE_CHECK_FG_WIDTH_OVER;
  if (!FitsWithin(p.top, height, p.bgHeight)) return ERR_IMG_ADDIMAGE_CHECK_FG_HEIGHT_OVER;
  return kOk;
}

Status ImgAddImageOpen(ImgAddImageHandle** out, const ImgAddImageParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_ADD_IMAGE_OPEN_INPUT_POINTER;
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgAddImageHandle& handle) {
    handle.param = *param;
    // The DMA handle is asked for only to learn that there is one; it is not kept.
    return VideoManageGetDmaHandle(mem) ? kOk : ERR_IMG_ADD_IMAGE_GET_DMA_HANDLE;
  });
}

Status ImgAddImageProcess(const ImgAddImageHandle* handle, const ImgBufferPair* buffers, const void* unused) {
  // The third argument must not be null, although nothing reads it.
  if (!handle || !buffers || !unused) return ERR_IMG_ADD_IMAGE_PROCESS_INPUT_POINTER;
  if (!buffers->input) return ERR_IMG_ADD_IMAGE_PROCESS_INPUT_POINTER_YUV;
  if (!buffers->output) return ERR_IMG_ADD_IMAGE_PROCESS_OUTPUT_POINTER_YUV;

  const ImgAddImageParam& p = handle->param;
  // In foreground coordinates. CheckParam found both sizes to be at least 1, so these 32-bit
  // subtractions cannot overflow.
  const Rect window{p.cutLeft, p.cutTop, p.fgWidth - p.cutLeft - p.cutRight,
                    p.fgHeight - p.cutTop - p.cutBottom};
  // CheckParam lets just two types through, so whatever is not I420 is UYVY here.
  const auto copy = p.bgYuvType == IMG_YUV_I420 ? ImgAddImageCopyI420 : ImgAddImageCopyUyvy;
  copy(ContiguousPastePicture(buffers->input, p.fgWidth, p.fgHeight, p.fgImageType), window,
       ContiguousPastePicture(buffers->output, p.bgWidth, p.bgHeight, p.bgImageType), p.left, p.top);
  return kOk;
}

Status ImgAddImageClose(ImgAddImageHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgAddImageSetParam(ImgAddImageHandle* handle, const ImgAddImageParam* param) {
  if (!handle || !param) return ERR_IMG_ADD_IMAGE_SETPARAM_INPUT_POINTER;
  ORMIX_TRY(CheckParam(*param));
  // Written only after the check, so a refused record leaves the earlier parameters in force.
  handle->param = *param;
  return kOk;
}

Status ImgAddImageGetStatus(const ImgAddImageHandle* handle, ImgAddImageParam* status) {
  if (!handle || !status) return ERR_IMG_ADD_IMAGE_STATUS_INPUT_POINTE;
  *status = handle->param;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgAddImageOpen, ImgAddImageProcess, ImgAddImageClose, ImgAddImageSetParam,
                  ImgAddImageGetStatus, FixedMemSize<kRules.PoolBytes()>>();

}  // namespace

extern constinit const ImgModuleRecord kImgAddImageRecord{IMG_ADD_IMAGE, &kOps, "IMG_ADD_IMAGE"};

}  // namespace ormix
