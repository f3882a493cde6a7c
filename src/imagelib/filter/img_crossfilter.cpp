// The operations of the cross filter.
#include "imagelib/filter/img_crossfilter.h"

#include "imagelib/filter/cross_kernels.h"

namespace ormix {

// Runs one filter kernel over the three planes of a picture, with sizes and strides kept in a
// handle. Opening and changing parameters pass through the same check, so a handle takes on only
// parameters that passed it. Processing takes the plane pointers per call and combines them with
// the handle to describe source and destination.
struct ImgCrossFilterHandle : PictureFilterHandle {};

namespace {

constexpr HandleRules kRules{
    .bytes = kPictureFilterHandleBytes,
    .alignment = 8,
    .noMemory = ERR_IMG_CROSS_FILTER_OPEN_MALLOC,
    .noScratch = ERR_IMG_CROSS_FILTER_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_CROSS_FILTER_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_CROSS_FILTER_CLOSE_HANDLE,
    .closeFreeFailed = ERR_IMG_CROSS_FILTER_CLOSE_FREE,
};

Status CheckParam(const ImgCrossFilterParam& p) {
  // Source and destination sizes must agree. This test comes first, so a width of 0 on both sides
  // passes it and is reported as a source error below.
  if (p.dstHeight != p.height || p.dstWidth != p.width) return ERR_IMG_CROSS_FILTER_PARAM_WIDTH_HEIGHT;
  if (p.width < 1 || p.height < 1 || p.srcYStride < 1 || p.srcUvStride < 1)
    return ERR_IMG_CROSS_FILTER_PARAM_SRC;
  if (p.dstYStride < 1 || p.dstUvStride < 1) return ERR_IMG_CROSS_FILTER_PARAM_DST;
  return kOk;
}

}  // namespace

Status ImgCrossFilterOpen(ImgCrossFilterHandle** out, const ImgCrossFilterParam* param,
                          VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_CROSS_FILTER_OPEN_HANDLE;
  ORMIX_TRY(CheckParam(*param));
  return OpenPictureFilter<kRules>(out, *param, mem);
}

Status ImgCrossFilterProcess(const ImgCrossFilterHandle* handle, const ImgCrossFilterPlanes* planes,
                             const void* unused) {
  // The third argument is never read, yet a null there is refused like a missing handle.
  if (!handle || !planes || !unused) return ERR_IMG_CROSS_FILTER_PROCESS_HANDLE;
  if (!planes->srcY || !planes->srcU || !planes->srcV) return ERR_IMG_CROSS_FILTER_PROCESS_INPUT_POINTER;
  if (!planes->dstY || !planes->dstU || !planes->dstV) return ERR_IMG_CROSS_FILTER_PROCESS_OUTPUT_POINTER;

  const ImgCrossFilterKernel filter = PatchedKernels<ImgCrossFilterSelectKernel>();
  const ConstYuvPlanes src = handle->Source(*planes);
  const YuvPlanes dst = handle->Destination(*planes);
  // Each plane is filtered on its own by the same kernel; no state passes from one to the next
  // here.
  filter(src.y, dst.y);
  filter(src.u, dst.u);
  filter(src.v, dst.v);
  return kOk;
}

Status ImgCrossFilterSetParam(ImgCrossFilterHandle* handle, const ImgCrossFilterParam* param) {
  if (!handle || !param) return ERR_IMG_CROSS_FILTER_SETPARAM_HANDLE;
  // Checked before the copy, so refused parameters leave the handle's present ones in force.
  ORMIX_TRY(CheckParam(*param));
  handle->param = *param;
  return kOk;
}

Status ImgCrossFilterClose(ImgCrossFilterHandle* handle) { return ReleaseHandle<kRules>(handle); }

}  // namespace ormix
