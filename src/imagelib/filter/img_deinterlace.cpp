// IMG_DEINTERLACE: rebuilds the second field of an I420 picture in place, by one of four methods.
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/filter/comb_kernels.h"
#include "imagelib/filter/deinterlacers.h"
#include "ormix/filter.h"

namespace ormix {
namespace {

// Runs either the comb kernel or a function from the decoders' deinterlace table on the Y, U and V
// planes in turn. Open takes a previous-field buffer and a line buffer from the host's pool, and
// Commit stores the parameters with the chroma stride filled in. The table functions receive those
// two buffers for all three planes, so calls on one handle must not overlap. A later parameter
// change is measured against the size given at open, because the buffers are not taken again.
constexpr int32_t kBufferAlignment = 16;

constexpr StatusText kTexts[] = {ORMIX_DEINTERLACE_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Deinterlace Version: imagelib_v300.deinterlace.009"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_DEINTERLACE_GETVERSION_HANDLE,
    .versionNoLength = ERR_IMG_DEINTERLACE_GETVERSION_POINTER,
    .versionTooShort = ERR_IMG_DEINTERLACE_GETVERSION_LENGTH,
    .analyzeNoBuffer = ERR_IMG_DEINTERLACE_ANALYZE_ERROR_CODE_HANDLE,
};

// The codes for a missing scratch or DMA handle are absent here, since open makes both requests
// itself and returns those codes directly.
constexpr HandleRules kRules{
    .bytes = 88,
    .alignment = 8,
    .noMemory = ERR_IMG_DEINTERLACE_OPEN_MALLOC,
    .closeNoHandle = ERR_IMG_DEINTERLACE_CLOSE_HANDLE,
    .closeFreeFailed = ERR_IMG_DEINTERLACE_CLOSE_FREE,
};

struct ImgDeinterlaceHandle {
  VideoManageHandle* mem;
  // Both blocks belong to the handle and keep the size they got at open.
  uint8_t *lineBuffer, *previousField;
  ImgDeinterlaceParam param;
  // The size at open, which tells SetParam how much the buffers hold. Commit leaves it alone.
  int32_t openWidth, openHeight;

  Status ReleaseParts() const { return FreeBlocks(mem, {lineBuffer, previousField}); }
};

// The 64-bit width keeps the product from overflowing before CheckSize has bounded it.
int64_t LineBufferBytes(int64_t width) { return kDeinterlaceWorkRows * width + kBufferAlignment; }
// One field of the luma plane: 720 by 576 gives 207360 bytes.
int64_t FieldBytes(int64_t width, int64_t height) { return width * height / 2; }

// Adds up the handle, the previous field and the line buffer, the blocks that open takes. A change
// to an allocation in open must be matched here, or the host's pool comes out at the wrong size.
uint64_t MemSize(int32_t width, int32_t height) {
  return kRules.PoolBytes() + PoolCost(FieldBytes(width, height), kBufferAlignment) +
         PoolCost(LineBufferBytes(width), kBufferAlignment);
}

Status CheckSize(const ImgDeinterlaceParam& p) {
  if (p.width < 1 || !IsMultipleOf(p.width, 8)) return ERR_IMG_DEINTERLACE_PARAM_WIDTH;
  // MemSize is reached after both sides have passed their own tests. The limit keeps the total
  // within the 32 bits that GetMemSize returns, and a picture that is too large is reported as a
  // bad height.
  if (p.height < 1 || !IsMultipleOf(p.height, 8) || MemSize(p.width, p.height) > INT32_MAX)
    return ERR_IMG_DEINTERLACE_PARAM_HEIGHT;
  return kOk;
}

Status CheckParam(const ImgDeinterlaceParam& p) {
  ORMIX_TRY(CheckSize(p));
  // A chroma stride of 0 is accepted and means half the luma stride, which Commit fills in.
  if (p.yStride < p.width || (p.uvStride != 0 && p.uvStride < p.width / 2))
    return ERR_IMG_DEINTERLACE_PARAM_STRIDE;
  if (!InRange(p.method, IMG_DEINTERLACE_COMB_AVERAGE, IMG_DEINTERLACE_PREVIOUS_FIELD))
    return ERR_IMG_DEINTERLACE_PARAM_MODE;
  if (!InRange(p.frameType, IMG_IMAGE_FRAME, IMG_IMAGE_INTERLEAVED)) return ERR_IMG_DEINTERLACE_FRAME_TYPE;
  // The comb kernel is given the plane without any word on its field layout, so it cannot be told
  // that the fields are stacked.
  if (p.method == IMG_DEINTERLACE_COMB_AVERAGE && p.frameType == IMG_IMAGE_FIELD_PAIR)
    return ERR_IMG_DEINTERLACE_FRAME_TYPE;
  return kOk;
}

// Relies on the order of the method values: the motion-adaptive ones come last in the accepted
// range.
bool IsMotionAdaptive(const ImgDeinterlaceParam& p) { return p.method >= IMG_DEINTERLACE_MOTION_ADAPTIVE; }

Status Commit(ImgDeinterlaceHandle& handle, const ImgDeinterlaceParam& p) {
  handle.param = p;
  // A luma stride of 768 gives 384. The result is stored, so GetStatus reports 384 and not the
  // caller's 0.
  if (p.uvStride == 0) handle.param.uvStride = p.yStride / 2;
  return kOk;
}

// Methods 1 to 3 are the decoders' modes of the same numbers; the motion-adaptive ones serve only luma.
void DeinterlacePlane(const ImgDeinterlaceHandle& handle, Plane plane, bool chroma) {
  const ImgDeinterlaceParam& p = handle.param;
  if (p.method == IMG_DEINTERLACE_COMB_AVERAGE)
    return PatchedKernels<ImgDeinterlaceSelectCombKernel>()(plane);

  // For a field pair the fields are taken as two stacked blocks, otherwise as alternate rows. Both
  // forms end up as a pointer and a stride, so one call below serves either layout.
  const bool stacked = p.frameType == IMG_IMAGE_FIELD_PAIR, median = chroma && IsMotionAdaptive(p);
  const Plane a = stacked ? plane.StackedField(0) : plane.Field(0);
  const Plane b = stacked ? plane.StackedField(1) : plane.Field(1);
  // The same two fields are passed as source and as destination, which is what makes the work in
  // place.
  VidDecDeinterlaceTable()[median ? kDeinterlaceMedian : static_cast<DeinterlaceMode>(p.method)](
      a.data, b.data, a.stride, a.data, b.data, a.stride, plane.width, plane.height, handle.lineBuffer,
      handle.previousField, 0);
  // The last row has no row of the first field below it; the row above counts twice, and is the median.
  if (median) CopyPlane(a.Rows(a.height - 1, 1), b.Rows(b.height - 1, 1));
}

Status ImgDeinterlaceOpen(ImgDeinterlaceHandle** out, const ImgDeinterlaceParam* param,
                          VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_DEINTERLACE_OPEN_HANDLE;
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgDeinterlaceHandle& handle) {
    const int64_t fieldBytes = FieldBytes(param->width, param->height);
    handle.previousField = TakeArray<uint8_t>(mem, fieldBytes, kBufferAlignment);
    if (!handle.previousField) return ERR_IMG_DEINTERLACE_OPEN_MALLOC_PRE_FIELD_BUF;
    // The first picture has no field before it, so the history starts as zeros and not as whatever
    // the pool held.
    std::memset(handle.previousField, 0, fieldBytes);
    handle.lineBuffer = static_cast<uint8_t*>(
        VideoManageMalloc(mem, LineBufferBytes(param->width), kBufferAlignment, kTagLineBuffer));
    if (!handle.lineBuffer) return ERR_IMG_DEINTERLACE_MALLOC_FAST_SCRATCH;
    // The DMA handle is not kept; open merely fails if the manager has none to give.
    if (!VideoManageGetDmaHandle(mem)) return ERR_IMG_DEINTERLACE_GET_DMA_HANDLE;
    handle.openWidth = param->width;
    handle.openHeight = param->height;
    return Commit(handle, *param);
  });
}

Status ImgDeinterlaceProcess(const ImgDeinterlaceHandle* handle, const ImgDeinterlacePlanes* planes,
                             const void* unused) {
  if (!handle || !planes || !unused) return ERR_IMG_DEINTERLACE_PROCESS_HANDLE;
  if (!planes->y) return ERR_IMG_DEINTERLACE_PROCESS_INPUT_POINTER;

  const ImgDeinterlaceParam& p = handle->param;
  const Plane y{planes->y, p.yStride, p.width, p.height};
  // One missing chroma pointer discards the other as well. Chroma is then taken from directly
  // behind luma: with strides 720 and 360 and a height of 576, U starts at byte 414720 and V at
  // 518400.
  const bool contiguous = !planes->u || !planes->v;
  const Plane u{contiguous ? y.Row(y.height) : planes->u, p.uvStride, p.width / 2, p.height / 2};
  const Plane v{contiguous ? u.Row(u.height) : planes->v, u.stride, u.width, u.height};
  DeinterlacePlane(*handle, y, false);
  DeinterlacePlane(*handle, u, true);
  DeinterlacePlane(*handle, v, true);
  return kOk;
}

Status ImgDeinterlaceClose(ImgDeinterlaceHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgDeinterlaceSetParam(ImgDeinterlaceHandle* handle, const ImgDeinterlaceParam* param) {
  if (!handle || !param) return ERR_IMG_DEINTERLACE_SET_PARAM_HANDLE;
  ORMIX_TRY(CheckParam(*param));
  // The motion-adaptive methods are held to the width and the field bytes of open, not to its
  // height. After opening at 720 by 576, 640 by 640 passes, as its field takes 204800 bytes of the
  // 207360.
  if (IsMotionAdaptive(*param)) {
    if (param->width > handle->openWidth) return ERR_IMG_DEINTERLACE_PARAM_WIDTH;
    if (FieldBytes(param->width, param->height) > FieldBytes(handle->openWidth, handle->openHeight))
      return ERR_IMG_DEINTERLACE_PARAM_HEIGHT;
  }
  return Commit(*handle, *param);
}

Status ImgDeinterlaceGetStatus(const ImgDeinterlaceHandle* handle, ImgDeinterlaceParam* status) {
  if (!handle || !status) return ERR_IMG_DEINTERLACE_GETSTATUS_HANDLE;
  *status = handle->param;
  return kOk;
}

// A bad size is left for open to name.
Status ImgDeinterlaceGetMemSize(const ImgDeinterlaceParam* param, uint32_t* bytes) {
  // Just the size is looked at here; a bad stride, method or frame type still yields the full
  // figure and is refused by open.
  if (!param || !bytes) return ERR_IMG_DEINTERLACE_SELF_GETMEMSIZE_PARAM_POINTER;
  *bytes = CheckSize(*param) == kOk ? MemSize(param->width, param->height) : MemSize(0, 0);
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgDeinterlaceOpen, ImgDeinterlaceProcess, ImgDeinterlaceClose,
                  ImgDeinterlaceSetParam, ImgDeinterlaceGetStatus, ImgDeinterlaceGetMemSize>();

}  // namespace

// A const object at namespace scope has internal linkage by default, so `extern` is needed for
// other units to reach the record. `constinit` makes it ready before any dynamic initialisation
// runs.
extern constinit const ImgModuleRecord kImgDeinterlaceRecord{IMG_DEINTERLACE, &kOps, "IMG_DEINTERLACE"};

}  // namespace ormix
