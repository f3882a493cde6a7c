// IMG_HQ3DIIR_FILTER: recursive low-pass filters along rows and columns, and over time where nothing moves.
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/filter/hq3diir_kernels.h"
#include "imagelib/filter/samples.h"
#include "ormix/filter.h"

namespace ormix {
namespace {

// Open places the history, the work area and the previous motion map in one frame buffer and the
// lookup tables in a second block. Commit builds the tables from the three strengths and marks the
// history as absent. The next picture is then copied through unfiltered and becomes the history;
// the pictures after it go to the kernel together with that memory. A handle therefore serves one
// sequence, in order and one picture at a time.
struct ImgHq3dIirFilterHandle {
  VideoManageHandle* mem;
  Hq3dMemory memory;  // history is the start of the frame buffer
  ImgHq3dIirFilterParam param;
  // Width and area at open are kept apart because the work area is sized from both; SetParam
  // checks a new size against each.
  int32_t openWidth;
  uint64_t openArea;
  // False from each Commit until the next picture has been copied into the history.
  bool hasHistory;

  Status ReleaseParts() const { return FreeBlocks(mem, {memory.tables, memory.history}); }
};

constexpr int32_t kMaxStrength = 50;
constexpr int32_t kAlignment = 8;
constexpr uint32_t kTableBlockBytes = 33792;
constexpr uint32_t kFrameBufferSlack = 64;
// The part of the pool that does not depend on the picture. It leaves 232 bytes beyond the table
// block for the handle, the frame buffer's slack and the pool's own costs; the assertion below
// checks that they fit.
constexpr uint32_t kFixedPoolBytes = 34024;

constexpr StatusText kTexts[] = {ORMIX_HQ3DIIR_FILTER_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Version: imagelib_v300.HQ3dIIRfilter.004"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_HQ3DIIRFILTER_GETVERSION_HANDLE,
    .versionNoLength = ERR_IMG_HQ3DIIRFILTER_GETVERSION_POINTER,
    .versionTooShort = ERR_IMG_HQ3DIIRFILTER_GETVERSION_LENGTH,
    .analyzeNoBuffer = ERR_IMG_HQ3DIIRFILTER_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 128,
    .alignment = kAlignment,
    .noMemory = ERR_IMG_HQ3DIIRFILTER_OPEN_MALLOC_HANDLE,
    .closeNoHandle = ERR_IMG_HQ3DIIRFILTER_CLOSE_HANDLE,
    .closeFreeFailed = ERR_IMG_HQ3DIIRFILTER_CLOSE_FREE,
};

// The table block has a fixed size, so a growing Hq3dTables must fail here and not write past its
// end.
static_assert(sizeof(Hq3dTables) <= kTableBlockBytes);
static_assert(kRules.PoolBytes() + PoolCost(kFrameBufferSlack, kAlignment) +
                  PoolCost(kTableBlockBytes, kAlignment) <=
              kFixedPoolBytes);

// With both sides multiples of 8, the halves and quarters taken of the area below are exact.
constexpr bool IsSide(int32_t length) { return length > 0 && length % 8 == 0; }

// Widened before multiplying so that large sides do not overflow. The sides must be known to be
// positive, since a negative product would turn into a huge unsigned value.
constexpr uint64_t Area(const ImgHq3dIirFilterParam& p) { return int64_t{p.width} * p.height; }

// The history, the work area and the previous motion map.
constexpr uint64_t FrameBytes(const ImgHq3dIirFilterParam& p) {
  // For 720 by 576 the area is 414720: the history takes 622080 bytes and the motion map 103680,
  // with the work area between them. Open cuts up the buffer in this same order.
  return Area(p) * 3 / 2 + Hq3dWorkBytes(p.width, Area(p)) + Area(p) / 4;
}

constexpr bool IsTooLarge(const ImgHq3dIirFilterParam& p) {
  // Keeps the whole pool within a signed 32-bit size, so the figure also fits the result of
  // GetMemSize.
  return FrameBytes(p) + kFixedPoolBytes > INT32_MAX;
}

Status CheckParam(const ImgHq3dIirFilterParam& p) {
  if (!IsSide(p.width)) return ERR_IMG_HQ3DIIRFILTER_PARAM_WIDTH;
  if (!IsSide(p.height)) return ERR_IMG_HQ3DIIRFILTER_PARAM_HEIGHT;
  // The three strengths share one range, 0 to 50 with both ends included, and one error code.
  for (const int32_t strength : {p.lumaStrength, p.chromaStrength, p.temporalStrength}) {
    if (strength < 0 || strength > kMaxStrength) return ERR_IMG_HQ3DIIRFILTER_PARAM_FILTER_INTENS;
  }
  // Comes after the side checks, which Area depends on. An oversized picture is reported as a bad
  // height.
  if (IsTooLarge(p)) return ERR_IMG_HQ3DIIRFILTER_PARAM_HEIGHT;
  return kOk;
}

// The previous motion map stays.
void Commit(ImgHq3dIirFilterHandle& handle, const ImgHq3dIirFilterParam& p) {
  handle.param = p;
  // The stored picture may have another size than the new parameters, so the next picture must
  // start the history again.
  handle.hasHistory = false;
  Hq3dTables& tables = *handle.memory.tables;
  ImgHq3dIirFilterBuildDiffTable(p.lumaStrength, tables.luma);
  ImgHq3dIirFilterBuildDiffTable(p.chromaStrength, tables.chroma);
  ImgHq3dIirFilterBuildWeightTable(p.temporalStrength, tables.weights);
}

// Fills in what the host left empty, and says whether the strides pass. Only y is used afterwards: a host
// that reuses a record and changes y alone holds stale chroma pointers.
bool CompleteRecord(ImgPicture& picture, const ImgHq3dIirFilterParam& p) {
  // The defaults are written into the caller's own record, where they remain after the call. A
  // width of 720 gives strides of 720 and 360.
  if (picture.yStride == 0) picture.yStride = p.width;
  if (picture.uvStride == 0) picture.uvStride = p.width / 2;
  if (picture.yStride < p.width || picture.yStride % 8 != 0) return false;
  if (picture.uvStride < p.width / 2 || picture.uvStride % 8 != 0) return false;
  // If either pointer is missing both are replaced, so U and V come from the same layout. At 720
  // by 576 they lie 414720 and 518400 bytes after Y.
  if (!picture.u || !picture.v) {
    const YuvPlanes planes = TightI420(picture.y, p.width, p.height);
    picture.u = planes.u.data;
    picture.v = planes.v.data;
  }
  return true;
}

Status ImgHq3dIirFilterOpen(ImgHq3dIirFilterHandle** out, const ImgHq3dIirFilterParam* param,
                            VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_HQ3DIIRFILTER_OPEN_HANDLE;
  const ImgHq3dIirFilterParam& p = *param;
  ORMIX_TRY(CheckParam(p));
  return TakeHandle<kRules>(out, mem, [&](ImgHq3dIirFilterHandle& handle) -> Status {
    handle.openWidth = p.width;
    handle.openArea = Area(p);
    Hq3dMemory& memory = handle.memory;
    // The slack lies behind the three areas and is not cleared with them.
    memory.history = TakeArray<uint8_t>(mem, FrameBytes(p) + kFrameBufferSlack, kAlignment);
    if (!memory.history) return ERR_IMG_HQ3DIIRFILTER_OPEN_MALLOC_PREFRAME;
    // This is the one place that clears the motion map, because Commit leaves it alone.
    std::memset(memory.history, 0, FrameBytes(p));
    // These offsets are fixed at open. A smaller picture set later uses the front of each area,
    // and the pointers do not move.
    memory.work = memory.history + Area(p) * 3 / 2;
    memory.previousMotion = memory.work + Hq3dWorkBytes(p.width, Area(p));
    // Must be in place before Commit, which writes the tables straight into this block.
    memory.tables = static_cast<Hq3dTables*>(VideoManageMalloc(mem, kTableBlockBytes, kAlignment));
    if (!memory.tables) return ERR_IMG_HQ3DIIRFILTER_OPEN_MALLOC_COEFS_BUF;
    Commit(handle, p);
    return kOk;
  });
}

Status ImgHq3dIirFilterProcess(ImgHq3dIirFilterHandle* handle, ImgPicture* input, ImgPicture* output) {
  if (!handle || !input || !output) return ERR_IMG_HQ3DIIRFILTER_PROCESS_HANDLE;
  const ImgHq3dIirFilterParam& p = handle->param;
  if (!input->y) return ERR_IMG_HQ3DIIRFILTER_PROCESS_INPUT_POINTER;
  if (!CompleteRecord(*input, p)) return ERR_IMG_HQ3DIIRFILTER_PROCESS_INPUT_STRIDE;
  if (!output->y) return ERR_IMG_HQ3DIIRFILTER_PROCESS_OUTPUT_POINTER;
  // If this fails, the input record has already been completed; neither picture has been touched.
  if (!CompleteRecord(*output, p)) return ERR_IMG_HQ3DIIRFILTER_PROCESS_OUTPUT_STRIDE;

  if (handle->hasHistory) {
    PatchedKernels<ImgHq3dIirFilterSelectKernel>()(TightI420<const uint8_t>(input->y, p.width, p.height),
                                                   TightI420(output->y, p.width, p.height), handle->memory);
  } else {
    // Y, U and V are copied as one tight run, 622080 bytes at 720 by 576.
    const size_t bytes = Area(p) * 3 / 2;
    // The history is saved before the output is written, so it holds the input even where both
    // records name the same buffer.
    std::memcpy(handle->memory.history, input->y, bytes);
    MoveRow(output->y, input->y, bytes);
    handle->hasHistory = true;
  }
  return kOk;
}

Status ImgHq3dIirFilterClose(ImgHq3dIirFilterHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgHq3dIirFilterSetParam(ImgHq3dIirFilterHandle* handle, const ImgHq3dIirFilterParam* param) {
  if (!handle || !param) return ERR_IMG_HQ3DIIRFILTER_SET_PARAM_HANDLE;
  ORMIX_TRY(CheckParam(*param));
  // Either limit alone can refuse. After opening at 720 by 576, 640 by 640 passes with an area of
  // 409600, but a width of 728 fails at any height.
  if (param->width > handle->openWidth || Area(*param) > handle->openArea)
    return ERR_IMG_HQ3DIIRFILTER_SET_PARAM_WRONG;
  // Runs even when nothing differs, so repeating the same parameters also costs one unfiltered
  // picture.
  Commit(*handle, *param);
  return kOk;
}

Status ImgHq3dIirFilterGetStatus(const ImgHq3dIirFilterHandle* handle, ImgHq3dIirFilterParam* status) {
  if (!handle || !status) return ERR_IMG_HQ3DIIRFILTER_GETSTATUS_HANDLE;
  *status = handle->param;
  return kOk;
}

// A size that open refuses gets the least pool, so that the host sees open's code.
Status ImgHq3dIirFilterGetMemSize(const ImgHq3dIirFilterParam* param, uint32_t* bytes) {
  if (!param) return ERR_IMG_HQ3DIIRFILTER_GETMEMSIZE_PARAM_POINTER;
  // The strengths are not examined, so a bad one still gets the full size here and its own code
  // from open. The sides come first because IsTooLarge needs them positive.
  const bool accepted = IsSide(param->width) && IsSide(param->height) && !IsTooLarge(*param);
  *bytes = kFixedPoolBytes + (accepted ? FrameBytes(*param) : 0);
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgHq3dIirFilterOpen, ImgHq3dIirFilterProcess, ImgHq3dIirFilterClose,
                  ImgHq3dIirFilterSetParam, ImgHq3dIirFilterGetStatus, ImgHq3dIirFilterGetMemSize>();

}  // namespace

extern constinit const ImgModuleRecord kImgHq3dIirFilterRecord{IMG_HQ3DIIR_FILTER, &kOps,
                                                               "IMG_HQ3DIIR_FILTER"};

}  // namespace ormix
