// IMG_ADAPT_16vs9: stretches or squeezes a D1 picture between the aspects 4:3 and 16:9.
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/convert/adapt_kernels.h"
#include "imagelib/convert/d1.h"
#include "ormix/convert.h"

namespace ormix {
namespace {

// Converts a D1 picture in place, with the pixel format deciding the direction: I420 is squeezed
// between black side bars, and UYVY is stretched in height. Open and SetParam both pass the record
// through CheckParam and then Commit, which stores a copy and the matching kernel in the handle.
// Process then needs just the picture pointer, as the height comes from the stored record. The
// operations reach the rest of the program through the module record at the end.
constexpr StatusText kTexts[] = {ORMIX_ADAPT_16VS9_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImageAdapt16vs9 Version: imagelib_v300.Adapt.16vs9.001"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_ADAPT_16VS9_SELF_GET_VERSION_POINTER,
    .versionNoLength = ERR_IMG_ADAPT_16VS9_SELF_GET_VERSION_VERLEN_POINTER,
    .versionTooShort = ERR_IMG_ADAPT_16VS9_SELF_VERSION_BUFLEN_TOO_SHORT,
    .analyzeNoBuffer = ERR_IMG_ADAPT_16VS9_ANALYZE_ERROR_CODE_HANDLE,
};

// Opening, closing and the memory size query all take these same rules, so the size reported and
// the size used stay in step.
constexpr HandleRules kRules{
    .bytes = 96,
    .alignment = 8,
    .noMemory = ERR_IMG_ADAPT_16VS9_SELF_HANDLE_MEM_MALLOC,
    .noScratch = ERR_IMG_ADAPT_16VS9_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_ADAPT_16VS9_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_ADAPT_16VS9_SELF_CLOSE_POINTER,
    .closeNoManager = ERR_IMG_ADAPT_16VS9_SELF_CLOSE_MEM_POINTER,
};

struct ImgAdapt16vs9Handle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgAdapt16vs9Kernel kernel;
  ImgAdapt16vs9Param param;
};

Status CheckParam(const ImgAdapt16vs9Param& p) {
  const bool planar = p.yuvType == IMG_YUV_I420;
  if (p.width != kD1Width) return ERR_IMG_ADAPT_16VS9_SELF_WIDTH_ILLEGAL;
  if (!IsD1Height(p.height)) return ERR_IMG_ADAPT_16VS9_SELF_HEIGHT_ILLEGAL;
  if (!IsOneOf(p.yuvType, IMG_YUV_I420, IMG_YUV_UYVY)) return ERR_IMG_ADAPT_16VS9_SELF_YUVTYPE_ILLEGAL;
  if (!IsOneOf(p.imageType, IMG_IMAGE_FRAME, IMG_IMAGE_FIELD_PAIR))
    return ERR_IMG_ADAPT_16VS9_SELF_IMAGETYPE_ILLEGAL;
  // I420 has to be a field pair and UYVY a frame, so the pixel format alone is enough for Commit
  // to choose the kernel.
  if (!planar && p.imageType != IMG_IMAGE_FRAME) return ERR_IMG_ADAPT_16VS9_SELF_YUV422_MISMATCH_FRAMEFORMAT;
  if (planar && p.imageType != IMG_IMAGE_FIELD_PAIR)
    return ERR_IMG_ADAPT_16VS9_SELF_YUV420_MISMATCH_FIELDFORMAT;
  if (!IsTvFormat(p.tvFormat)) return ERR_IMG_ADAPT_16VS9_SELF_TVFORMAT_ILLEGAL;
  // Comes after the check of tvFormat because LinesOf would read an unknown value as NTSC. An I420
  // picture of 576 lines marked NTSC is refused here, while for UYVY the height need not match the
  // format.
  if (planar && p.height != LinesOf(p.tvFormat)) return ERR_IMG_ADAPT_16VS9_SELF_HEIGHT_ILLEGAL;
  return kOk;
}

// Expects a record that CheckParam has passed. Kernel and record are replaced together, so Process
// cannot run one kernel with the height meant for another.
Status Commit(ImgAdapt16vs9Handle& handle, const ImgAdapt16vs9Param& p) {
  const ImgAdapt16vs9KernelTable& kernels = PatchedKernels<ImgAdapt16vs9SelectKernels>();
  handle.kernel = p.yuvType == IMG_YUV_I420 ? kernels.squeezeI420 : kernels.stretchUyvy;
  handle.param = p;
  return kOk;
}

Status ImgAdapt16vs9Open(ImgAdapt16vs9Handle** out, const ImgAdapt16vs9Param* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_ADAPT_16VS9_SELF_INIT_POINTER;
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgAdapt16vs9Handle& handle) { return Commit(handle, *param); });
}

Status ImgAdapt16vs9Process(const ImgAdapt16vs9Handle* handle, const ImgAdapt16vs9Buffers* buffers,
                            const void* unused) {
  // The third argument is not read, but it must still be non-null.
  if (!handle || !buffers || !unused) return ERR_IMG_ADAPT_16VS9_SELF_INPUT_POINTER;
  if (!buffers->picture) return ERR_IMG_ADAPT_16VS9_SELF_INPUT_DATA_POINTER;
  // The kernel trusts the buffer to hold the whole picture without gaps: at 576 lines, 622080
  // bytes for I420 or 829440 for UYVY.
  handle->kernel(buffers->picture, handle->param.height);
  return kOk;
}

Status ImgAdapt16vs9Close(ImgAdapt16vs9Handle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgAdapt16vs9SetParam(ImgAdapt16vs9Handle* handle, const ImgAdapt16vs9Param* param) {
  if (!handle || !param) return ERR_IMG_ADAPT_16VS9_SELF_SETPARAM_POINTER;
  // A refused record returns before Commit, so the handle keeps its earlier settings.
  ORMIX_TRY(CheckParam(*param));
  return Commit(*handle, *param);
}

Status ImgAdapt16vs9GetStatus(const ImgAdapt16vs9Handle* handle, ImgAdapt16vs9Param* status) {
  if (!handle || !status) return ERR_IMG_ADAPT_16VS9_SELF_STATUS_POINTER;
  *status = handle->param;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgAdapt16vs9Open, ImgAdapt16vs9Process, ImgAdapt16vs9Close, ImgAdapt16vs9SetParam,
                  ImgAdapt16vs9GetStatus, FixedMemSize<kRules.PoolBytes()>>();

}  // namespace

// A const object at namespace scope has internal linkage by default; extern lets other files refer
// to it.
extern constinit const ImgModuleRecord kImgAdapt16vs9Record{IMG_ADAPT_16vs9, &kOps, "IMG_ADAPT_16vs9"};

}  // namespace ormix
