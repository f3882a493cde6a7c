// IMG_RGBTOYUV: converts a 16-, 24- or 32-bit RGB picture into I420.
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/convert/rgbtoyuv_kernels.h"
#include "ormix/convert.h"

namespace ormix {
namespace {

// Converts a whole RGB picture to I420 at the same size, through a handle taken from the caller's
// memory manager. Open checks the parameters, builds the lookup table for 16-bit pixels and ends
// in Commit, which picks the kernel by bit depth and keeps a copy of the parameters. Setparam
// repeats the check and Commit on an open handle. Process works from that stored state: it turns
// strides and line order into a start pointer and a signed step, lays out the planes and calls the
// kernel.
constexpr StatusText kTexts[] = {ORMIX_RGBTOYUV_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImageRGB Version: imagelib_v300.ImageRGBtoYUV.005"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_RGBTOYUV_GETVERSION_INPUT_BUFFER,
    .versionTooShort = ERR_IMG_RGBTOYUV_GETVERSION_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_RGBTOYUV_ANDTF_ANALYZECODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 96,
    .alignment = 8,
    .noMemory = ERR_IMG_RGBTOYUV_OPEN_MALLOC,
    .noScratch = ERR_IMG_RGBTOYUV_OPEN_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_RGBTOYUV_OPEN_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_RGBTOYUV_CLOSE_INPUT_HANDLE,
    .closeNoManager = ERR_IMG_RGBTOYUV_CLOSE_INPUT_MEMHANDLE,
    .closeFreeFailed = ERR_IMG_RGBTOYUV_CLOSE_FREE,
};

constexpr int32_t kTableAlignment = 8;
// The table is counted whatever the bit depth, because the size is fixed at compile time. It has
// 65,536 entries of at least 4 bytes, so it adds 262,144 bytes or more to the handle's own share.
constexpr uint32_t kMemSize = kRules.PoolBytes() + PoolCost(sizeof(Rgb565Table), kTableAlignment);

// Open and setparam make the same checks, with codes and a limit of their own.
struct Checks {
  // Open passes INT32_MAX, which is no real limit, while setparam stops at 12288. A width of 12290
  // can therefore pass in open and be refused in setparam.
  int32_t maxWidth;
  Status srcSize, srcStride, dstSize, dstStride, bitsPerPixel, yuvType;
};
constexpr Checks kOpenChecks{
    .maxWidth = INT32_MAX,
    .srcSize = ERR_IMG_RGBTOYUV_OPEN_INPUT_IMG_SIZE,
    .srcStride = ERR_IMG_RGBTOYUV_OPEN_INPUT_IMG_SRCSTRIDE,
    .dstSize = ERR_IMG_RGBTOYUV_OPEN_DST_IMG_SIZE,
    .dstStride = ERR_IMG_RGBTOYUV_OPEN_INPUT_IMG_DSTSTRIDE,
    .bitsPerPixel = ERR_IMG_RGBTOYUV_OPEN_SRCRGB_TYPE,
    .yuvType = ERR_IMG_RGBTOYUV_OPEN_DSTRGB_TYPE,
};
constexpr Checks kSetParamChecks{
    .maxWidth = 12288,
    .srcSize = ERR_IMG_RGBTOYUV_SETPARAM_INPUT_IMG_SIZE,
    .srcStride = ERR_IMG_RGBTOYUV_SETPARAM_INPUT_IMG_STRIDE,
    .dstSize = ERR_IMG_RGBTOYUV_SETPARAM_OUTPUT_IMG_SIZE,
    .dstStride = ERR_IMG_RGBTOYUV_SETPARAM_OUTPUT_IMG_STRIDE,
    .bitsPerPixel = ERR_IMG_RGBTOYUV_SETPARAM_SRCRGB_TYPE,
    .yuvType = ERR_IMG_RGBTOYUV_SETPARAM_DSTRGB_TYPE,
};

struct ImgRgbToYuvHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgRgbToYuvKernel kernel;
  ImgRgbToYuvParam param;
  // Taken from mem in open and kept for the handle's life, so setparam can switch to 16 bits
  // without allocating.
  Rgb565Table* table;

  // Gives back what open took besides the handle itself. A null table, as a failed allocation
  // leaves it, is skipped.
  Status ReleaseParts() const {
    if (table) VideoManageFree(mem, table);
    return kOk;
  }
};

// The first failed check decides the code, so the order is part of the behaviour. Strides are
// compared with widths and so count pixels, not bytes. The target must have the source's size, as
// nothing here scales.
Status CheckParam(const ImgRgbToYuvParam& p, const Checks& checks) {
  if (!IsPositiveEven(p.srcWidth, checks.maxWidth) || !IsPositiveEven(p.srcHeight)) return checks.srcSize;
  if (p.srcStride < p.srcWidth) return checks.srcStride;
  if (p.dstWidth != p.srcWidth || p.dstHeight != p.srcHeight) return checks.dstSize;
  if (p.dstStride < p.dstWidth) return checks.dstStride;
  if (!IsOneOf(p.bitsPerPixel, 16, 24, 32)) return checks.bitsPerPixel;
  if (p.dstYuvType != IMG_YUV_I420) return checks.yuvType;
  return kOk;
}

Status Commit(ImgRgbToYuvHandle& handle, const ImgRgbToYuvParam& p) {
  const ImgRgbToYuvKernelTable& kernels = PatchedKernels<ImgRgbToYuvSelectKernels>();
  // Only 16 and 24 are tested; whatever else arrives gets the 32-bit kernel, so CheckParam must
  // have passed first.
  handle.kernel = p.bitsPerPixel == 16   ? kernels.rgb565
                  : p.bitsPerPixel == 24 ? kernels.rgb24
                                         : kernels.rgb32;
  handle.param = p;
  return kOk;
}

Status ImgRgbToYuvOpen(ImgRgbToYuvHandle** out, const ImgRgbToYuvParam* param, VideoManageHandle* mem) {
  if (!out) return ERR_IMG_RGBTOYUV_OPEN_INPUT_HANDLE;
  if (!param) return ERR_IMG_RGBTOYUV_OPEN_INPUT_PARAM;
  if (!mem) return ERR_IMG_RGBTOYUV_OPEN_INPUT_MEMHANDLE;
  ORMIX_TRY(CheckParam(*param, kOpenChecks));
  return TakeHandle<kRules>(out, mem, [&](ImgRgbToYuvHandle& handle) {
    // Built even for 24 and 32 bits, since a later setparam may choose 16.
    handle.table = TakeArray<Rgb565Table>(mem, 1, kTableAlignment);
    if (!handle.table) return ERR_IMG_RGBTOYUV_OPEN_MALLOC;
    BuildRgb565Table(*handle.table);
    return Commit(handle, *param);
  });
}

Status ImgRgbToYuvProcess(const ImgRgbToYuvHandle* handle, const ImgRgbToYuvInput* input,
                          ImgRgbToYuvOutput* output) {
  if (!handle) return ERR_IMG_RGBTOYUV_PROCESS_INPUT_HANDLE;
  if (!input) return ERR_IMG_RGBTOYUV_PROCESS_INPUT_PARAM;
  if (!output) return ERR_IMG_RGBTOYUV_PROCESS_OUTPUT_PARAM;
  if (!input->picture) return ERR_IMG_RGBTOYUV_PROCESS_INPUT_BUFF;
  if (!output->y) return ERR_IMG_RGBTOYUV_PROCESS_OUTPUT_BUFF;

  const ImgRgbToYuvParam& p = handle->param;
  const ImgPicture yuv = CompletePicture(
      {output->y, output->u, output->v, p.dstStride, p.dstStride / 2, 0, 0}, IMG_YUV_I420, p.dstHeight);
  // When the caller leaves u or v null, the completed plane pointers are written back over the
  // whole output struct, so the caller can find the chroma.
  if (!output->u || !output->v) *output = {yuv.y, yuv.u, yuv.v};

  // Source lines are padded to a multiple of 4 bytes. A stride of 722 pixels at 24 bits is 2166
  // bytes, rounded up to 2168.
  const ptrdiff_t lineBytes = RoundUp(ptrdiff_t{p.srcStride} * (p.bitsPerPixel / 8), 4);
  // A bottom-up picture starts at its last line in memory and steps backwards. With 4 lines of
  // 2168 bytes, the kernel begins at offset 6504 and moves by -2168.
  const RgbSource rgb{input->picture + (p.bottomUp ? (p.srcHeight - 1) * lineBytes : 0),
                      p.bottomUp ? -lineBytes : lineBytes, handle->table};
  // The halves are exact, because CheckParam lets only even sizes through.
  const auto chroma = [&](uint8_t* data) {
    return Plane{data, yuv.uvStride, p.dstWidth / 2, p.dstHeight / 2};
  };
  handle->kernel(rgb, {{yuv.y, yuv.yStride, p.dstWidth, p.dstHeight}, chroma(yuv.u), chroma(yuv.v)});
  return kOk;
}

Status ImgRgbToYuvClose(ImgRgbToYuvHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgRgbToYuvSetParam(ImgRgbToYuvHandle* handle, const ImgRgbToYuvParam* param) {
  if (!handle) return ERR_IMG_RGBTOYUV_SETPARAM_INPUT_HANDLE;
  if (!param) return ERR_IMG_RGBTOYUV_SETPARAM_INPUT_PARAM;
  // A refused parameter set returns here, before Commit, and leaves the old kernel and parameters
  // in force.
  ORMIX_TRY(CheckParam(*param, kSetParamChecks));
  return Commit(*handle, *param);
}

Status ImgRgbToYuvGetStatus(const ImgRgbToYuvHandle* handle, ImgRgbToYuvParam* status) {
  if (!handle) return ERR_IMG_RGBTOYUV_GETSTATUS_INPUT_HANDLE;
  if (!status) return ERR_IMG_RGBTOYUV_GETSTATUS_INPUT_PARAM;
  *status = handle->param;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgRgbToYuvOpen, ImgRgbToYuvProcess, ImgRgbToYuvClose, ImgRgbToYuvSetParam,
                  ImgRgbToYuvGetStatus, FixedMemSize<kMemSize>>();

}  // namespace

extern constinit const ImgModuleRecord kImgRgbToYuvRecord{IMG_RGBTOYUV, &kOps, "IMG_RGBTOYUV"};

}  // namespace ormix
