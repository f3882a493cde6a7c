// IMG_RESIZER: cuts, scales, pads and converts a picture in one pass.
#include "imagelib/scale/img_resizer.h"

#include <cstring>

#include "frame/handle.h"
#include "imagelib/scale/planner.h"

namespace ormix {

// The kernel and the parameters it was chosen for are stored as a pair by PlanAndCommit, so
// Process runs one without planning again. The scratch memory and the last mean are lent to each
// Job by address.
struct ImgResizerHandle {
  VideoManageHandle* mem;
  scale::ImgResizerKernel kernel;
  ImgKernelWork work;
  ImgResizerParam param;
  YuvColour lastMean;  // of the last picture that a statistics kernel saw; setparam keeps it
};

namespace {

constexpr StatusText kTexts[] = {ORMIX_RESIZER_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImageResizer Version: imagelib_v300.ImageResizer.034"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_RESIZER_SELF_GET_VERSION_POINTER,
    .versionNoLength = ERR_IMG_RESIZER_SELF_GET_VERSION_VERLEN_POINTER,
    .versionTooShort = ERR_IMG_RESIZER_SELF_VERSION_BUFLEN_TOO_SHORT,
    .analyzeNoBuffer = ERR_IMG_RESIZER_SELF_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 168,
    .alignment = 8,
    .noMemory = ERR_IMG_RESIZER_SELF_HANDLE_MEM_MALLOC,
    .noScratch = ERR_IMG_RESIZER_FAST_SCRATCH_MEM_MALLOC,
    .noDmaHandle = ERR_IMG_RESIZER_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_RESIZER_SELF_CLOSE_POINTER,
    .closeNoManager = ERR_IMG_RESIZER_SELF_CLOSE_MEM_POINTER,
};
// The 168 bytes and alignment of 8 above must come to the 176 bytes that the header publishes as
// pool size; changing one side alone stops the build.
static_assert(kRules.PoolBytes() == kResizerMemSize);

// Open and SetParam both end here. The handle is written only after the plan has succeeded, so a
// refused SetParam leaves the earlier kernel and parameters working together.
Status PlanAndCommit(ImgResizerHandle& handle, const ImgResizerParam& p) {
  const scale::Plan plan = scale::ImgResizerSelectKernel(p);
  ORMIX_TRY(plan.status);
  handle.kernel = PatchedKernels<scale::ImgResizerSelectKernels>()[plan.slot];
  handle.param = p;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgResizerOpen, ImgResizerProcess, ImgResizerClose, ImgResizerSetParam,
                  ImgResizerGetStatus, FixedMemSize<kResizerMemSize>>();

}  // namespace

Status ImgResizerOpen(ImgResizerHandle** out, const ImgResizerParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_RESIZER_SELF_INIT_POINTER;
  // Checked before TakeHandle, so that refused parameters take nothing from the pool.
  ORMIX_TRY(scale::ImgResizerCheckParam(*param));
  return TakeHandle<kRules>(out, mem,
                            [&](ImgResizerHandle& handle) { return PlanAndCommit(handle, *param); });
}

Status ImgResizerProcess(ImgResizerHandle* handle, const ImgPicture* src, ImgPicture* dst) {
  if (!handle || !src || !dst) return ERR_IMG_RESIZER_SELF_INPUT_POINTER;
  // Strides count pixels, also for packed types: a UYVY source 720 wide passes with a stride of
  // 720, and the view doubles it to 1440 bytes.
  if (src->yStride < handle->param.srcWidth) return ERR_IMG_RESIZER_SELF_SRCSTRIDE_ILLEGAL;
  if (dst->yStride < handle->param.dstWidth) return ERR_IMG_RESIZER_SELF_DSTSTRIDE_ILLEGAL;
  if (!src->y) return ERR_IMG_RESIZER_SELF_INPUT_DATA_POINTER;
  if (!dst->y) return ERR_IMG_RESIZER_SELF_OUTPUT_DATA_POINTER;

  const scale::Job job(handle->param, *src, *dst, handle->lastMean, handle->work.scratch);
  // The Job has already applied cuts and margins, so this compares the first luma byte to be read
  // with the first to be written, not the caller's two pointers.
  if (job.src.y.data == job.box.y.data) return ERR_IMG_RESIZER_SELF_INPUT_OUTPUT_POINTER_SAME;
  handle->kernel(job);
  return kOk;
}

Status ImgResizerClose(ImgResizerHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgResizerSetParam(ImgResizerHandle* handle, const ImgResizerParam* param) {
  if (!handle || !param) return ERR_IMG_RESIZER_SELF_SETPARAM_POINTER;
  ORMIX_TRY(scale::ImgResizerCheckParam(*param));
  return PlanAndCommit(*handle, *param);
}

Status ImgResizerGetStatus(const ImgResizerHandle* handle, ImgResizerParam* status) {
  if (!handle || !status) return ERR_IMG_RESIZER_SELF_STATUS_POINTER;
  ImgResizerParam p = handle->param;
  // The caller's own reserved fields go into the local copy first, so that assigning the whole
  // struct hands them back unchanged.
  std::memcpy(p.reserved1, status->reserved1, sizeof p.reserved1);
  std::memcpy(p.reserved2, status->reserved2, sizeof p.reserved2);
  *status = p;
  return kOk;
}

Status ImgResizerAnalyzeErrorCode(Status code, int32_t length, char* buffer) {
  return ModuleAnalyzeErrorCode(kInfo, code, length, buffer);
}

// A const object at namespace scope is local to its file by default; extern makes this record
// visible to others, and constinit rules out any initialization at run time.
extern constinit const ImgModuleRecord kImgResizerRecord{IMG_RESIZER, &kOps, "IMG_RESIZER"};

}  // namespace ormix
