// IMG_YUV420_TO_RGB: converts a window of an I420 picture into 16-, 24- or 32-bit RGB.
#include <algorithm>

#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/convert/yuv420torgb_kernels.h"
#include "ormix/convert.h"

namespace ormix {
namespace {

// Converts a window of an I420 picture and writes it at the window's place in an RGB picture of
// the full size, leaving the rest of that picture alone. Open and setparam share CheckParam and
// Commit, which store the parameters and the kernel for the bit depth. Process then finds the
// output pixel for the window's corner, lets WindowOf cut the input planes, and passes both to the
// kernel with a stride whose sign sets the line order.
constexpr StatusText kTexts[] = {ORMIX_420TORGB_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ColorSpace Version: imagelib_v300.yuv420torgb.002"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_420TORGB_GETVERSION_INPUT_BUFFER,
    .versionTooShort = ERR_IMG_420TORGB_GETVERSION_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_420TORGB_ANDTF_ANALYZECODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 80,
    .alignment = 8,
    .noMemory = ERR_IMG_420TORGB_OPEN_MALLOC,
    .noScratch = ERR_IMG_420TORGB_OPEN_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_420TORGB_OPEN_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_420TORGB_CLOSE_INPUT_HANDLE,
    .closeNoManager = ERR_IMG_420TORGB_CLOSE_INPUT_MEMHANDLE,
    .closeFreeFailed = ERR_IMG_420TORGB_CLOSE_FREE,
};

// Open and setparam make the same checks, with codes of their own.
struct CheckCodes {
  Status size, windowTop, windowLeft, windowWidth, windowHeight, bitsPerPixel;
};
constexpr CheckCodes kOpenCodes{
    ERR_IMG_420TORGB_OPEN_INPUT_IMG_SIZE, ERR_IMG_420TORGB_OPEN_RGB_Y_POSITION,
    ERR_IMG_420TORGB_OPEN_RGB_X_POSITION, ERR_IMG_420TORGB_OPEN_WINDOW_WIDTH,
    ERR_IMG_420TORGB_OPEN_WINDOW_HEIGHT,  ERR_IMG_420TORGB_OPEN_UNSUPPORTTYPE,
};
constexpr CheckCodes kSetParamCodes{
    ERR_IMG_420TORGB_SETPARAM_INPUT_IMG_SIZE, ERR_IMG_420TORGB_SETPARAM_RGB_Y_POSITION,
    ERR_IMG_420TORGB_SETPARAM_RGB_X_POSITION, ERR_IMG_420TORGB_SETPARAM_WINDOW_WIDTH,
    ERR_IMG_420TORGB_SETPARAM_WINDOW_HEIGHT,  ERR_IMG_420TORGB_SETPARAM_UNSUPPORTTYPE,
};

struct ImgYuv420ToRgbHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgYuv420ToRgbKernel kernel;
  ImgYuv420ToRgbParam param;
};

// The corner is checked before the window's size, because the size limits are worked out from it.
// Odd sizes and positions are accepted.
Status CheckParam(const ImgYuv420ToRgbParam& p, const CheckCodes& codes) {
  if (p.width < 1 || p.height < 1) return codes.size;
  if (!InRange(p.windowTop, 0, p.height - 1)) return codes.windowTop;
  if (!InRange(p.windowLeft, 0, p.width - 1)) return codes.windowLeft;
  // The window must end inside the picture: with width 352 and windowLeft 300, windowWidth may be
  // 1 to 52. The check above keeps this upper limit at 1 or more.
  if (!InRange(p.windowWidth, 1, p.width - p.windowLeft)) return codes.windowWidth;
  if (!InRange(p.windowHeight, 1, p.height - p.windowTop)) return codes.windowHeight;
  if (!IsOneOf(p.bitsPerPixel, 16, 24, 32)) return codes.bitsPerPixel;
  return kOk;
}

Status Commit(ImgYuv420ToRgbHandle& handle, const ImgYuv420ToRgbParam& p) {
  const ImgYuv420ToRgbKernelTable& kernels = PatchedKernels<ImgYuv420ToRgbSelectKernels>();
  // 32 bits is the case left over, so the depth must have been checked before.
  handle.kernel = p.bitsPerPixel == 16   ? kernels.rgb565
                  : p.bitsPerPixel == 24 ? kernels.rgb24
                                         : kernels.rgb32;
  handle.param = p;
  return kOk;
}

// The window's luma, and the chroma from its corner on. A picture one pixel wide or high has none, and is
// grey.
ConstYuvPlanes WindowOf(const uint8_t* picture, const ImgYuv420ToRgbParam& p) {
  // Static, because the returned planes still point at it after this function has ended.
  static constexpr uint8_t kGrey = 128;
  const ConstYuvPlanes whole = TightI420(picture, p.width, p.height);
  const ConstPlane luma = whole.y.Crop({p.windowLeft, p.windowTop, p.windowWidth, p.windowHeight});
  // One byte stands for a whole chroma plane: the kernels hold column and line at the last one,
  // here 0. The value 128 is the zero point of U and V, so only luma counts.
  if (p.width == 1 || p.height == 1) return {luma, {&kGrey, 0, 1, 1}, {&kGrey, 0, 1, 1}};

  // With an odd width the last luma column has no chroma column of its own. Width 5 has two, so
  // windowLeft 4 would give column 2 and is held at 1.
  const int32_t left = std::min(p.windowLeft / 2, whole.u.width - 1);
  const int32_t top = std::min(p.windowTop / 2, whole.u.height - 1);
  // Runs to the end of the chroma plane, not of the window. The kernel takes its size from the
  // luma and repeats the last chroma column or line where the plane is too short.
  const Rect rest{left, top, whole.u.width - left, whole.u.height - top};
  return {luma, whole.u.Crop(rest), whole.v.Crop(rest)};
}

Status ImgYuv420ToRgbOpen(ImgYuv420ToRgbHandle** out, const ImgYuv420ToRgbParam* param,
                          VideoManageHandle* mem) {
  if (!out) return ERR_IMG_420TORGB_OPEN_INPUT_HANDLE;
  if (!param) return ERR_IMG_420TORGB_OPEN_INPUT_PARAM;
  if (!mem) return ERR_IMG_420TORGB_OPEN_INPUT_MEMHANDLE;
  ORMIX_TRY(CheckParam(*param, kOpenCodes));
  // The checks come first, so a refused call takes no memory from the pool.
  return TakeHandle<kRules>(out, mem, [&](ImgYuv420ToRgbHandle& handle) { return Commit(handle, *param); });
}

Status ImgYuv420ToRgbProcess(const ImgYuv420ToRgbHandle* handle, const ImgYuv420ToRgbBuffers* buffers,
                             const ImgYuv420ToRgbOptions* options) {
  if (!handle) return ERR_IMG_420TORGB_PROCESS_INPUT_HANDLE;
  if (!buffers) return ERR_IMG_420TORGB_PROCESS_INPUT_PARAM;
  if (!options) return ERR_IMG_420TORGB_PROCESS_OUTPUT_PARAM;
  if (!buffers->input) return ERR_IMG_420TORGB_PROCESS_INPUT_BUFF;
  if (!buffers->output) return ERR_IMG_420TORGB_PROCESS_OUTPUT_BUFF;

  const ImgYuv420ToRgbParam& p = handle->param;
  const ImgYuv420ToRgbOption* option = options->option;
  // Bottom-up is the default: it applies when option is null, is of another kind or has the value
  // 0. The options struct itself must still be given.
  const bool topDown = option && option->kind == IMG_RGB_OPTION_TOP_DOWN && option->value != 0;
  // Output lines have no padding: 5 pixels at 24 bits take exactly 15 bytes. The ptrdiff_t type
  // also keeps the offsets below from being computed in 32 bits.
  const ptrdiff_t pixelBytes = p.bitsPerPixel / 8, lineBytes = pixelBytes * p.width;
  const int32_t firstLine = topDown ? p.windowTop : p.height - 1 - p.windowTop;
  // The output pointer is the start of the full picture, so the buffer must hold all of it even
  // for a small window.
  uint8_t* corner = buffers->output + firstLine * lineBytes + p.windowLeft * pixelBytes;
  handle->kernel(WindowOf(buffers->input, p), corner, topDown ? lineBytes : -lineBytes);
  return kOk;
}

Status ImgYuv420ToRgbClose(ImgYuv420ToRgbHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgYuv420ToRgbSetParam(ImgYuv420ToRgbHandle* handle, const ImgYuv420ToRgbParam* param) {
  if (!handle) return ERR_IMG_420TORGB_SETPARAM_INPUT_HANDLE;
  if (!param) return ERR_IMG_420TORGB_SETPARAM_INPUT_PARAM;
  // Returns on a failed check with the handle unchanged.
  ORMIX_TRY(CheckParam(*param, kSetParamCodes));
  return Commit(*handle, *param);
}

Status ImgYuv420ToRgbGetStatus(const ImgYuv420ToRgbHandle* handle, ImgYuv420ToRgbParam* status) {
  if (!handle) return ERR_IMG_420TORGB_GETSTATUS_INPUT_HANDLE;
  if (!status) return ERR_IMG_420TORGB_GETSTATUS_INPUT_PARAM;
  *status = handle->param;
  return kOk;
}

// Open takes nothing besides the handle, so the pool size of kRules is the whole need.
constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgYuv420ToRgbOpen, ImgYuv420ToRgbProcess, ImgYuv420ToRgbClose,
                  ImgYuv420ToRgbSetParam, ImgYuv420ToRgbGetStatus, FixedMemSize<kRules.PoolBytes()>>();

}  // namespace

extern constinit const ImgModuleRecord kImgYuv420ToRgbRecord{IMG_YUV420_TO_RGB, &kOps, "IMG_YUV420_TO_RGB"};

}  // namespace ormix
