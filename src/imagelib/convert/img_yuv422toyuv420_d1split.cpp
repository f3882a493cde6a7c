// IMG_YUV422_SPLIT: cuts a UYVY D1 frame into four I420 CIF pictures.
#include <algorithm>

#include "dsp/picture.h"
#include "frame/cpu.h"
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/convert/d1.h"
#include "imagelib/scale/movers.h"
#include "ormix/convert.h"

namespace ormix {
namespace {

// Cuts the two fields of an interlaced UYVY frame into left and right halves, giving four I420
// pictures. Outputs 0 and 1 come from the first field, 2 and 3 from the second. Open and setparam
// check the sizes and store them; process checks the pointers, picks the kernel for the processor
// and runs Split over the stored sizes. No scaling takes place: columns at both sides are left
// out, and so are field lines beyond an output's height.
constexpr int32_t kCifWidth = 352;
// With a line of 720 pixels this is (720 - 704) / 2 = 8. It has to stay even, because UYVY stores
// pixels in pairs that share chroma.
constexpr int32_t kUnusedColumns = (kD1Width - 2 * kCifWidth) / 2;  // on each side

constexpr StatusText kTexts[] = {ORMIX_D1_SPLIT_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ColorSpace Version: imagelib_v300.yuv422toyuv420_d1split.001"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_D1_SPLIT_GETVERSION_INPUT_BUFFER,
    .versionTooShort = ERR_IMG_D1_SPLIT_GETVERSION_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_D1_SPLIT_ANDTF_ANALYZECODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 88,
    .alignment = 8,
    .noMemory = ERR_IMG_D1_SPLIT_OPEN_MALLOC,
    .noScratch = ERR_IMG_D1_SPLIT_FAST_SCRATCH_MEM_MALLOC,
    .noDmaHandle = ERR_IMG_D1_SPLIT_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_D1_SPLIT_CLOSE_INPUT_HANDLE,
    .closeNoManager = ERR_IMG_D1_SPLIT_CLOSE_INPUT_MEMHANDLE,
    .closeFreeFailed = ERR_IMG_D1_SPLIT_CLOSE_FREE,
};

// Open and setparam make the same checks, with codes of their own.
struct CheckCodes {
  Status inputSize, outputWidth, outputHeight;
};
constexpr CheckCodes kOpenCodes{ERR_IMG_D1_SPLIT_OPEN_INPUT_IMG_SIZE, ERR_IMG_D1_SPLIT_OPEN_OUTPUT_IMG_WIDTH,
                                ERR_IMG_D1_SPLIT_OPEN_OUTPUT_IMG_HEIGHT};
constexpr CheckCodes kSetParamCodes{ERR_IMG_D1_SPLIT_SETPARAM_INPUT_IMG_SIZE,
                                    ERR_IMG_D1_SPLIT_SETPARAM_OUTPUT_IMG_WIDTH,
                                    ERR_IMG_D1_SPLIT_SETPARAM_OUTPUT_IMG_HEIGHT};

struct ImgD1SplitHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgD1SplitParam param;
};

// All widths are checked before any height, so a bad width in the last output is reported ahead of
// a bad height in the first.
Status CheckParam(const ImgD1SplitParam& p, const CheckCodes& codes) {
  if (p.inputWidth != kD1Width || !IsD1Height(p.inputHeight)) return codes.inputSize;
  for (const ImgD1SplitSize& output : p.outputs) {
    if (output.width != kCifWidth) return codes.outputWidth;
  }
  for (const ImgD1SplitSize& output : p.outputs) {
    if (!IsOneOf(output.height, kPalLines / 2, kNtscLines / 2)) return codes.outputHeight;
    // An output can't have more lines than a field. A 480-line frame has fields of 240, so 288 is
    // refused; a 576-line frame accepts 240 and loses the last 48 lines of the field.
    if (output.height > p.inputHeight / 2) return codes.outputHeight;
  }
  return kOk;
}

// Stores no kernel, unlike the converters that choose one by bit depth; process looks it up on
// each call.
Status Commit(ImgD1SplitHandle& handle, const ImgD1SplitParam& p) {
  handle.param = p;
  return kOk;
}

// Goes through the input once, from top to bottom.
template <class Movers>
void Split(const ImgD1SplitParam& p, const ImgD1SplitBuffers& buffers) {
  constexpr scale::Packing kUyvy = scale::Packing::kUyvy;
  // Width and stride are in bytes, two for each UYVY pixel.
  const ConstPlane frame{buffers.input, 2 * kD1Width, 2 * kD1Width, static_cast<int32_t>(p.inputHeight)};
  // Counts lines within a field, so each step serves the same line of both fields.
  for (int32_t line = 0; line < frame.height / 2; ++line) {
    for (int32_t i = 0; i < IMG_D1_SPLIT_OUTPUTS; ++i) {
      const YuvPlanes output =
          TightI420(buffers.outputs[i], kCifWidth, static_cast<int32_t>(p.outputs[i].height));
      // Outputs may differ in height; a shorter one is finished while the others go on.
      if (line >= output.y.height) continue;
      // i / 2 selects the field and i % 2 the half. For output 3, with 8 unused columns, that is
      // field 1 at byte 2 * (8 + 352) = 720.
      const uint8_t* packed = frame.Field(i / 2).Row(line) + 2 * (kUnusedColumns + i % 2 * kCifWidth);
      if (line % 2 == 0) {
        Movers::template Unpack<kUyvy>(packed, output.y.Row(line), output.u.Row(line / 2),
                                       output.v.Row(line / 2), kCifWidth);
      } else {
        Movers::template UnpackLuma<kUyvy>(packed, output.y.Row(line), kCifWidth);
      }
    }
  }
}

// Both instances have the same function type, which is what lets auto and the conditional work.
auto SelectKernel(CpuFeatureFlags features) {
  return (features & kCpuSsse3) ? Split<scale::Ssse3Movers> : Split<scale::PlainMovers>;
}

Status ImgD1SplitOpen(ImgD1SplitHandle** out, const ImgD1SplitParam* param, VideoManageHandle* mem) {
  if (!out) return ERR_IMG_D1_SPLIT_OPEN_INPUT_HANDLE;
  if (!param) return ERR_IMG_D1_SPLIT_OPEN_INPUT_PARAM;
  if (!mem) return ERR_IMG_D1_SPLIT_OPEN_INPUT_MEMHANDLE;
  ORMIX_TRY(CheckParam(*param, kOpenCodes));
  return TakeHandle<kRules>(out, mem, [&](ImgD1SplitHandle& handle) { return Commit(handle, *param); });
}

Status ImgD1SplitProcess(const ImgD1SplitHandle* handle, const ImgD1SplitBuffers* buffers,
                         const void* unused) {
  if (!handle) return ERR_IMG_D1_SPLIT_PROCESS_INPUT_HANDLE;
  if (!buffers) return ERR_IMG_D1_SPLIT_PROCESS_INPUT_PARAM;
  // The pointer is never read, but a null one is still refused.
  if (!unused) return ERR_IMG_D1_SPLIT_PROCESS_OUTPUT_PARAM;
  if (!buffers->input) return ERR_IMG_D1_SPLIT_PROCESS_INPUT_BUFF;
  // All four outputs are required. One null pointer fails the call before anything is written.
  if (std::ranges::count(buffers->outputs, nullptr) != 0) return ERR_IMG_D1_SPLIT_PROCESS_OUTPUT_BUFF;
  PatchedKernels<SelectKernel>()(handle->param, *buffers);
  return kOk;
}

Status ImgD1SplitClose(ImgD1SplitHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgD1SplitSetParam(ImgD1SplitHandle* handle, const ImgD1SplitParam* param) {
  if (!handle) return ERR_IMG_D1_SPLIT_SETPARAM_INPUT_HANDLE;
  if (!param) return ERR_IMG_D1_SPLIT_SETPARAM_INPUT_PARAM;
  // A failed check returns before Commit, so the earlier sizes stay in use.
  ORMIX_TRY(CheckParam(*param, kSetParamCodes));
  return Commit(*handle, *param);
}

Status ImgD1SplitGetStatus(const ImgD1SplitHandle* handle, ImgD1SplitParam* status) {
  if (!handle) return ERR_IMG_D1_SPLIT_GETSTATUS_INPUT_HANDLE;
  if (!status) return ERR_IMG_D1_SPLIT_GETSTATUS_INPUT_PARAM;
  *status = handle->param;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgD1SplitOpen, ImgD1SplitProcess, ImgD1SplitClose, ImgD1SplitSetParam,
                  ImgD1SplitGetStatus, FixedMemSize<kRules.PoolBytes()>>();

}  // namespace

extern constinit const ImgModuleRecord kImgYuv422SplitRecord{IMG_YUV422_SPLIT, &kOps, "IMG_YUV422_SPLIT"};

}  // namespace ormix
