// The operations of the deblocking filter.
#include "imagelib/filter/img_deblock.h"

#include "imagelib/filter/deblock_kernels.h"

namespace ormix {

// Checks sizes and strides before they enter the handle, at open and at each parameter change, so
// that processing has pointers alone left to check. Process pairs the caller's planes with the
// geometry kept in the handle and passes them, with the quantiser, to the selected kernel. A
// refused parameter record leaves the handle as it was.
struct ImgDeblockHandle : PictureFilterHandle {};

namespace {

constexpr HandleRules kRules{
    .bytes = kPictureFilterHandleBytes,
    .alignment = 8,
    .noMemory = ERR_IMG_DEBLOCK_OPEN_MALLOC,
    .noScratch = ERR_IMG_DEBLOCK_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_DEBLOCK_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_DEBLOCK_CLOSE_HANDLE,
    .closeFreeFailed = ERR_IMG_DEBLOCK_CLOSE_FREE,
};

Status CheckParam(const ImgDeblockParam& p) {
  // Zero is a multiple of 8 too, so the lower bound has to be tested separately.
  if (p.width < 1 || !IsMultipleOf(p.width, 8)) return ERR_IMG_DEBLOCK_PARAM_WIDTH;
  if (p.height < 1 || !IsMultipleOf(p.height, 8)) return ERR_IMG_DEBLOCK_PARAM_HEIGHT;
  if (p.dstHeight != p.height || p.dstWidth != p.width) return ERR_IMG_DEBLOCK_PARAM_WIDTH_HEIGHT;
  // Chroma rows are half as long as luma rows: a width of 720 needs strides of at least 720 and
  // 360.
  if (p.srcYStride < p.width || p.srcUvStride < p.width / 2) return ERR_IMG_DEBLOCK_PARAM_SRC_STRIDE;
  if (p.dstYStride < p.width || p.dstUvStride < p.width / 2) return ERR_IMG_DEBLOCK_PARAM_DST_STRIDE;
  return kOk;
}

}  // namespace

Status ImgDeblockOpen(ImgDeblockHandle** out, const ImgDeblockParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_DEBLOCK_OPEN_HANDLE;
  ORMIX_TRY(CheckParam(*param));
  return OpenPictureFilter<kRules>(out, *param, mem);
}

Status ImgDeblockProcess(const ImgDeblockHandle* handle, const ImgDeblockPlanes* planes, const void* unused) {
  if (!handle || !planes || !unused) return ERR_IMG_DEBLOCK_PROCESS_HANDLE;
  if (!planes->srcY || !planes->srcU || !planes->srcV) return ERR_IMG_DEBLOCK_PROCESS_INPUT_POINTER;
  if (!planes->dstY || !planes->dstU || !planes->dstV) return ERR_IMG_DEBLOCK_PROCESS_OUTPUT_POINTER;
  // The cast wraps instead of clamping: a quantiser of 300 reaches the kernel as 44.
  PatchedKernels<ImgDeblockSelectKernel>()(handle->Source(*planes), handle->Destination(*planes),
                                           static_cast<uint8_t>(planes->quantiser));
  return kOk;
}

Status ImgDeblockSetParam(ImgDeblockHandle* handle, const ImgDeblockParam* param) {
  if (!handle || !param) return ERR_IMG_DEBLOCK_SET_PARAM_HANDLE;
  ORMIX_TRY(CheckParam(*param));
  handle->param = *param;
  return kOk;
}

Status ImgDeblockClose(ImgDeblockHandle* handle) { return ReleaseHandle<kRules>(handle); }

}  // namespace ormix
