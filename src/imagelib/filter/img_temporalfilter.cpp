// IMG_TEMPORAL_FILTER: blends each picture in place with the filtered picture before it.
#include <algorithm>

#include "dsp/picture.h"
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/filter/debug_command.h"
#include "imagelib/filter/temporal_kernels.h"
#include "ormix/filter.h"

namespace ormix {
namespace {

// Runs one kernel over the Y, U and V planes of a tightly packed picture, pairing each with the
// same plane of the stored previous picture. Each plane has its own noise level, which goes into
// the kernel, comes back updated and is kept for the next picture. Open takes the stored picture,
// a work buffer and fast scratch, and later parameter changes must fit what was taken. Because of
// this carried state, pictures must be processed in order and one at a time.
struct ImgTemporalFilterHandle {
  VideoManageHandle* mem;
  void* scratch;  // not an ImgKernelWork, because it is taken after the buffers
  // A tight I420 picture of one and a half times the area, laid out like the input.
  uint8_t* previous;
  uint8_t* workBuffer;
  ImgTemporalFilterParam param;
  // Limits for SetParam: the work buffer was sized from the width and the previous picture from
  // the area.
  uint32_t openWidth, openArea;
  int32_t noiseLevels[3];  // Y, U, V

  // Gives things back in the reverse of the order in which open took them, and passes over a
  // scratch that is null.
  Status ReleaseParts() const {
    if (scratch) VideoManageFreeFastScratch(mem, scratch);
    return FreeBlocks(mem, {workBuffer, previous});
  }
};

constexpr int32_t kAlignment = 8;

constexpr StatusText kTexts[] = {ORMIX_TEMPORAL_FILTER_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Version: imagelib_v300.temporalfilter.009"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_TEMPORALFILTER_GETVERSION_HANDLE,
    .versionNoLength = ERR_IMG_TEMPORALFILTER_GETVERSION_POINTER,
    .versionTooShort = ERR_IMG_TEMPORALFILTER_GETVERSION_LENGTH,
    .analyzeNoBuffer = ERR_IMG_TEMPORALFILTER_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 80,
    .alignment = kAlignment,
    .noMemory = ERR_IMG_TEMPORALFILTER_OPEN_MALLOC_HANDLE,
    .closeNoHandle = ERR_IMG_TEMPORALFILTER_CLOSE_HANDLE,
    .closeFreeFailed = ERR_IMG_TEMPORALFILTER_CLOSE_FREE,
};

// Both sides are 32 bits wide, so their 64-bit product cannot wrap.
constexpr uint64_t Area(const ImgTemporalFilterParam& p) { return uint64_t{p.width} * p.height; }

// Counts the handle, the previous picture and the work buffer; the fast scratch is not included.
// It takes plain numbers and not a parameter record, so it can also be evaluated for an empty
// picture.
constexpr uint64_t PoolBytes(uint64_t width, uint64_t area) {
  return kRules.PoolBytes() + PoolCost(area * 3 / 2, kAlignment) +
         PoolCost(TemporalWorkBytes(width), kAlignment);
}
// Fixes the least pool, the figure GetMemSize gives for a refused size. A change in the handle's
// rules or the work size that moves it stops the build.
static_assert(PoolBytes(0, 0) == 968);

bool IsTooLarge(const ImgTemporalFilterParam& p) {
  // The area is bounded first, because tripling an unbounded one inside PoolBytes could wrap 64
  // bits and look small.
  return Area(p) > INT32_MAX || PoolBytes(p.width, Area(p)) > INT32_MAX;
}

constexpr bool IsSide(uint32_t length) { return length > 0 && length % 8 == 0; }

Status CheckParam(const ImgTemporalFilterParam& p) {
  if (!IsSide(p.width)) return ERR_IMG_TEMPORALFILTER_PARAM_WIDTH;
  if (!IsSide(p.height)) return ERR_IMG_TEMPORALFILTER_PARAM_HEIGHT;
  // An odd stride is allowed; the rows merely have to fit, so a width of 720 needs at least 720
  // and 360.
  if (p.width > p.yStride || p.width / 2 > p.uvStride) return ERR_IMG_TEMPORALFILTER_PARAM_STRIDE;
  if (IsTooLarge(p)) return ERR_IMG_TEMPORALFILTER_PARAM_HEIGHT;
  return kOk;
}

Status ImgTemporalFilterOpen(ImgTemporalFilterHandle** out, const ImgTemporalFilterParam* param,
                             VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_TEMPORALFILTER_OPEN_HANDLE;
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgTemporalFilterHandle& handle) -> Status {
    handle.param = *param;
    handle.openWidth = param->width;
    // A 32-bit product is enough, as CheckParam has held the area to INT32_MAX.
    handle.openArea = param->width * param->height;
    const uint64_t pictureBytes = Area(*param) * 3 / 2;
    handle.previous = TakeArray<uint8_t>(mem, pictureBytes, kAlignment);
    if (!handle.previous) return ERR_IMG_TEMPORALFILTER_OPEN_MALLOC_PREFRAME;
    // The first picture is blended with this buffer too, so it must hold defined samples; there is
    // no special case for a first picture in Process.
    std::memset(handle.previous, 0, pictureBytes);
    handle.workBuffer = TakeArray<uint8_t>(mem, TemporalWorkBytes(param->width), kAlignment);
    if (!handle.workBuffer) return ERR_IMG_TEMPORALFILTER_OPEN_MALLOC_TEMP_BUF;
    handle.scratch = VideoManageMallocFastScratch(mem, kFastScratchBytes, kAlignment);
    if (!handle.scratch) return ERR_IMG_TEMPORALFILTER_OPEN_MALLOC_FAST_SCRATCH;
    return kOk;
  });
}

Status ImgTemporalFilterProcess(ImgTemporalFilterHandle* handle, const ImgTemporalFilterInput* input,
                                const void* unused) {
  if (!handle || !input || !unused) return ERR_IMG_TEMPORALFILTER_PROCESS_HANDLE;
  if (!input->picture) return ERR_IMG_TEMPORALFILTER_PROCESS_INPUT_POINTER;

  // Chosen once, so the three planes of a picture go through the same kernel.
  const ImgTemporalFilterKernel kernel = PatchedKernels<ImgTemporalFilterSelectKernel>();
  const ImgTemporalFilterParam& p = handle->param;
  // The level is taken by reference, so the kernel's result lands in the handle.
  const auto filter = [&](Plane plane, Plane previous, int32_t& level) {
    // The step is read as signed and can lower the level. Adding in 64 bits keeps an extreme step
    // from overflowing before the clamp.
    const int64_t raised = int64_t{level} + static_cast<int32_t>(p.strengthStep);
    level = static_cast<int32_t>(std::clamp<int64_t>(raised, 0, kMaxNoiseLevel));
    // The returned level is the starting point for the next picture, where the step is added
    // again.
    level = kernel(plane, previous, level, handle->workBuffer);
  };
  // The casts lose nothing: both sides are nonzero and their product is at most INT32_MAX.
  const auto width = static_cast<int32_t>(p.width), height = static_cast<int32_t>(p.height);
  const YuvPlanes picture = TightI420(input->picture, width, height);
  const YuvPlanes previous = TightI420(handle->previous, width, height);
  filter(picture.y, previous.y, handle->noiseLevels[0]);
  filter(picture.u, previous.u, handle->noiseLevels[1]);
  filter(picture.v, previous.v, handle->noiseLevels[2]);
  return kOk;
}

Status ImgTemporalFilterClose(ImgTemporalFilterHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgTemporalFilterSetParam(ImgTemporalFilterHandle* handle, const ImgTemporalFilterParam* param) {
  if (!handle || !param) return ERR_IMG_TEMPORALFILTER_SET_PARAM_HANDLE;
  ORMIX_TRY(CheckParam(*param));
  // After opening at 704 by 576, 352 by 1152 passes with the same area of 405504, while a width of
  // 712 is refused at any height.
  if (param->width > handle->openWidth) return ERR_IMG_TEMPORALFILTER_PARAM_WIDTH;
  if (Area(*param) > handle->openArea) return ERR_IMG_TEMPORALFILTER_PARAM_HEIGHT;
  // The noise levels are left alone, so the filter carries on from where it had settled.
  handle->param = *param;
  return kOk;
}

Status ImgTemporalFilterGetStatus(const ImgTemporalFilterHandle* handle, ImgTemporalFilterParam* status) {
  if (!handle || !status) return ERR_IMG_TEMPORALFILTER_GETSTATUS_HANDLE;
  *status = handle->param;
  return kOk;
}

Status ImgTemporalFilterDebug(ImgTemporalFilterHandle* handle, const char* command) {
  if (!handle || !command) return ERR_IMG_TEMPORALFILTER_DEBUG_HANDLE;
  if (!std::strstr(command, "h=vid/enc/temfilter")) return ERR_IMG_TEMPORALFILTER_DEBUG_MODULE;
  // Writes into the stored parameters, so GetStatus shows the new step and the next SetParam
  // replaces it. A command without the setting changes nothing and still succeeds.
  if (const auto step = DebugSetting(command, "addnoise=")) handle->param.strengthStep = *step;
  return kOk;
}

// A size that open refuses gets the least pool, so that the host sees open's code.
Status ImgTemporalFilterGetMemSize(const ImgTemporalFilterParam* param, uint32_t* bytes) {
  if (!param) return ERR_IMG_TEMPORALFILTER_GETMEMSIZE_PARAM_POINTER;
  // Strides are not checked here; open refuses bad ones with their own code. IsTooLarge comes
  // last, once the sides are known to be valid.
  const bool accepted = IsSide(param->width) && IsSide(param->height) && !IsTooLarge(*param);
  *bytes = accepted ? PoolBytes(param->width, Area(*param)) : PoolBytes(0, 0);
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgTemporalFilterOpen, ImgTemporalFilterProcess, ImgTemporalFilterClose,
                  ImgTemporalFilterSetParam, ImgTemporalFilterGetStatus, ImgTemporalFilterGetMemSize,
                  ImgTemporalFilterDebug>();

}  // namespace

// Gives the table of operations external linkage through this record, while everything it points
// to stays private to the unit.
extern constinit const ImgModuleRecord kImgTemporalFilterRecord{IMG_TEMPORAL_FILTER, &kOps,
                                                                "IMG_TEMPORAL_FILTER"};

}  // namespace ormix
