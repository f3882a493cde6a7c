// IMG_MOSAIC: pixelates up to 32 windows of a picture.
#include <cstring>
#include <span>

#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/compose/mosaic_kernels.h"
#include "ormix/compose.h"

namespace ormix {
namespace {

// Copies the picture to the output, unless both are the same buffer, and then pixelates the
// windows there one by one. Open and set-param both go through CheckParam and Commit, which stores
// the parameters and the kernel that suits them. Process can therefore call that kernel without
// looking at the types or window bounds again. Windows are handled in the order given, so where
// two overlap the later one works on the result of the earlier.
constexpr int32_t kMaxWidth = 12288;
constexpr int32_t kMaxHeight = 6144;

constexpr StatusText kTexts[] = {ORMIX_MOSAIC_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImageMosaic Version: imagelib_v300.mosaic.001"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_MOSAIC_SELF_GET_VERSION_POINTER,
    .versionNoLength = ERR_IMG_MOSAIC_SELF_GET_VERSION_VERLEN_POINTER,
    .versionTooShort = ERR_IMG_MOSAIC_SELF_VERSION_BUFLEN_TOO_SHORT,
    .analyzeNoBuffer = ERR_IMG_MOSAIC_SELF_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 744,
    .alignment = 8,
    .noMemory = ERR_IMG_MOSAIC_SELF_INIT_HANDLE_MEM_MALLOC_ERROR,
    .noScratch = ERR_IMG_MOSAIC_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_MOSAIC_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_MOSAIC_SELF_CLOSE_POINTER,
    .closeNoManager = ERR_IMG_MOSAIC_SELF_CLOSE_MEM_POINTER,
};

struct ImgMosaicHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  // Chosen from param's types, so it must be replaced whenever param is; Commit does both.
  ImgMosaicKernel kernel;
  ImgMosaicParam param;
};

std::span<const ImgMosaicWindow> Windows(const ImgMosaicParam& p) {
  return {p.windows, p.windows + p.windowCount};
}

// A caller's record may end after its last window.
void CopyParam(const ImgMosaicParam& from, ImgMosaicParam* to) {
  // With no windows this copies just the part ahead of `windows`, where the other fields have to
  // stay.
  std::memcpy(to, &from, offsetof(ImgMosaicParam, windows) + Windows(from).size_bytes());
}

Status CheckWindow(const ImgMosaicWindow& w, const ImgMosaicParam& p) {
  if (w.x < 0) return ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_LEFT_MINUS_ZERO;
  if (w.width < 0) return ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_WIDTH_MINUS_ZERO;
  // Also turns away a width of 0, which passes the line above but leaves no granularity that is at
  // least 1.
  if (!InRange(w.granularity, 1, w.width)) return ERR_IMG_MOSAIC_SELF_INIT_GRANULARITY_EXCESS_WINDOWS_WIDTH;
  // The limit is the stride, not the picture's width: with a stride of 768, a window at 700 that
  // is 60 wide ends at 760 and passes even if the picture is 720 wide.
  if (!FitsWithin(w.x, w.width, p.yStride))
    return ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_WIDTH_PLUS_LEFT_EXCESS_Y_STRIDE;
  if (w.y < 0) return ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_TOP_MINUS_ZERO;
  if (w.height < 0) return ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_HEIGHT_MINUS_ZERO;
  // The lower bound is known from the width test, so a height of 0 fails here.
  if (w.granularity > w.height) return ERR_IMG_MOSAIC_SELF_INIT_GRANULARITY_EXCESS_WINDOWS_HEIGHT;
  if (!FitsWithin(w.y, w.height, p.height))
    return ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_TOP_PLUS_HEIGHT_EXCESS_IMAGE_HEIGHT;
  return kOk;
}

Status CheckParam(const ImgMosaicParam& p) {
  if (!IsPositiveEven(p.width, kMaxWidth)) return ERR_IMG_MOSAIC_SELF_INIT_IMAGE_WIDTH_ILLEGAL;
  if (!IsPositiveEven(p.height, kMaxHeight)) return ERR_IMG_MOSAIC_SELF_INIT_IMAGE_HEIGHT_ILLEGAL;
  if (p.yStride < p.width) return ERR_IMG_MOSAIC_SELF_INIT_YSTRIDE_ILLEGAL;
  // Process works out the size of all three I420 planes from yStride alone, which holds only if
  // the chroma stride is exactly half: 384 for 768.
  if (p.uvStride != p.yStride / 2) return ERR_IMG_MOSAIC_SELF_INIT_UVSTRIDE_ILLEGAL;
  if (!IsOneOf(p.yuvType, IMG_YUV_I420, IMG_YUV_UYVY)) return ERR_IMG_MOSAIC_SELF_INIT_YUVTYPE_ILLEGAL;
  if (!IsOneOf(p.imageType, IMG_IMAGE_FRAME, IMG_IMAGE_FIELD_PAIR))
    return ERR_IMG_MOSAIC_SELF_INIT_IMAGETYPE_ILLEGAL;
  // Must come before the loop, because Windows builds its span from this count.
  if (!InRange(p.windowCount, 0, IMG_MOSAIC_MAX_WINDOWS)) return ERR_IMG_MOSAIC_SELF_INIT_MOSAIC_NUM_ILLEGAL;
  for (const ImgMosaicWindow& window : Windows(p)) ORMIX_TRY(CheckWindow(window, p));
  return kOk;
}

Status Commit(ImgMosaicHandle& handle, const ImgMosaicParam& p) {
  const ImgMosaicKernelTable& kernels = PatchedKernels<ImgMosaicSelectKernels>();
  // CheckParam leaves two YUV types and two image types, so these tests cover all four kernels.
  const bool fields = p.imageType == IMG_IMAGE_FIELD_PAIR;
  if (p.yuvType == IMG_YUV_UYVY) {
    handle.kernel = fields ? kernels.uyvyFields : kernels.uyvyFrame;
  } else {
    handle.kernel = fields ? kernels.i420Fields : kernels.i420Frame;
  }
  // Reached only with checked parameters, so a refused set-param keeps both the old kernel and the
  // old windows.
  CopyParam(p, &handle.param);
  return kOk;
}

Status ImgMosaicOpen(ImgMosaicHandle** out, const ImgMosaicParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_MOSAIC_SELF_INIT_POINTER;
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgMosaicHandle& handle) { return Commit(handle, *param); });
}

Status ImgMosaicProcess(const ImgMosaicHandle* handle, const ImgBufferPair* buffers, const void* unused) {
  if (!handle || !buffers || !unused) return ERR_IMG_MOSAIC_SELF_INPUT_POINTER;
  if (!buffers->input) return ERR_IMG_MOSAIC_SELF_INPUT_DATA_POINTER;
  if (!buffers->output) return ERR_IMG_MOSAIC_SELF_OUTPUT_DATA_POINTER;

  const ImgMosaicParam& p = handle->param;
  const bool packed = p.yuvType == IMG_YUV_UYVY;
  // Strides and widths are given in pixels, and UYVY takes two bytes for each: a stride of 768
  // becomes 1536 bytes.
  const int32_t pixelBytes = packed ? 2 : 1;
  const Plane picture{buffers->output, ptrdiff_t{p.yStride} * pixelBytes, p.width * pixelBytes, p.height};
  if (buffers->input != buffers->output) {
    const ptrdiff_t planeBytes = picture.stride * p.height;
    // I420 adds two quarter-size chroma planes to the luma: 768 * 576 = 442368 bytes grow to
    // 663552. UYVY has everything in its one plane. Memmove allows the two buffers to overlap.
    std::memmove(buffers->output, buffers->input, packed ? planeBytes : planeBytes * 3 / 2);
  }
  for (const ImgMosaicWindow& window : Windows(p)) handle->kernel(picture, window);
  return kOk;
}

Status ImgMosaicClose(ImgMosaicHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgMosaicSetParam(ImgMosaicHandle* handle, const ImgMosaicParam* param) {
  if (!handle || !param) return ERR_IMG_MOSAIC_SELF_SETPARAM_POINTER;
  ORMIX_TRY(CheckParam(*param));
  return Commit(*handle, *param);
}

Status ImgMosaicGetStatus(const ImgMosaicHandle* handle, ImgMosaicParam* status) {
  if (!handle || !status) return ERR_IMG_MOSAIC_SELF_STATUS_POINTER;
  // The caller's record needs room for as many windows as were last set, not for the maximum.
  CopyParam(handle->param, status);
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgMosaicOpen, ImgMosaicProcess, ImgMosaicClose, ImgMosaicSetParam,
                  ImgMosaicGetStatus, FixedMemSize<kRules.PoolBytes()>>();

}  // namespace

extern constinit const ImgModuleRecord kImgMosaicRecord{IMG_MOSAIC, &kOps, "IMG_MOSAIC"};

}  // namespace ormix
