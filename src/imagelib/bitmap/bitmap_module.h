// The operations of the two bitmap converters. A Variant gives kVersion, kTexts, AcceptsYuvType,
// AcceptsBitCount and Weights.
#pragma once

#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/bitmap/bitmap_convert.h"

namespace ormix {

// Holds the checks and the error codes that both converters share, and leaves the pixels to
// ConvertBitmap. The settings live in the handle: Open and SetParam store them, Process only reads
// them.
template <class Variant>
class BitmapModule {
  // Both modules number their codes alike; this turns one of IMG_BMPTOYUVALPHA into the variant's.
  static constexpr Status Own(Status code) {
    // Keeps a code's distance from the first one, so kTexts[0] has to be the counterpart of the
    // open-handle code. A code three above the base becomes the one three above kTexts[0]. kOk
    // would be shifted too, so it must not be passed in.
    return code - ERR_IMG_BMPTOYUV_ALPHA_OPEN_HANDLE + Variant::kTexts[0].code;
  }

  static constexpr ModuleInfo kInfo{
      .version = Variant::kVersion,
      .texts = Variant::kTexts,
      .versionNoBuffer = Own(ERR_IMG_BMPTOYUV_ALPHA_GETVERSION_HANDLE),
      .versionNoLength = Own(ERR_IMG_BMPTOYUV_ALPHA_GETVERSION_POINTER),
      .versionTooShort = Own(ERR_IMG_BMPTOYUV_ALPHA_GETVERSION_LENGTH),
      .analyzeNoBuffer = Own(ERR_IMG_BMPTOYUV_ALPHA_ANALYZE_ERROR_CODE_HANDLE),
  };

  // Open, Close and the memory size in kOps all draw on these rules, which keeps the reported size
  // in step with what is taken.
  static constexpr HandleRules kRules{
      .bytes = 40,
      .alignment = 8,
      .noMemory = Own(ERR_IMG_BMPTOYUV_ALPHA_OPEN_MALLOC),
      .noScratch = Own(ERR_IMG_BMPTOYUV_MALLOC_FAST_SCRATCH),
      .noDmaHandle = Own(ERR_IMG_BMPTOYUV_GET_DMA_HANDLE),
      .closeNoHandle = Own(ERR_IMG_BMPTOYUV_ALPHA_CLOSE_HANDLE),
      .closeFreeFailed = Own(ERR_IMG_BMPTOYUV_ALPHA_CLOSE_FREE),
  };

  struct Handle {
    VideoManageHandle* mem;
    ImgKernelWork work;
    // A copy, whose yuv type has passed AcceptsYuvType, since SetParam is the only writer.
    ImgBmpToYuvAlphaParam param;
  };

  static Status Open(Handle** out, const ImgBmpToYuvAlphaParam* param, VideoManageHandle* mem) {
    if (!out || !param || !mem) return Own(ERR_IMG_BMPTOYUV_ALPHA_OPEN_HANDLE);
    // Tested before any memory is taken, and with the code for opening; the same test in SetParam
    // would give the code for setting.
    if (!Variant::AcceptsYuvType(param->yuvType)) return Own(ERR_IMG_BMPTOYUV_ALPHA_OPEN_YUVTYPE);
    return TakeHandle<kRules>(out, mem, [&](Handle& handle) { return SetParam(&handle, param); });
  }

  static Status Process(const Handle* handle, const ImgBmpToYuvAlphaIo* io, ImgBmpToYuvAlphaInfo* info) {
    if (!handle || !io || !info) return Own(ERR_IMG_BMPTOYUV_ALPHA_PROCESS_HANDLE);
    if (!io->bitmap) return Own(ERR_IMG_BMPTOYUV_ALPHA_PROCESS_INPUT_POINTER);
    if (!io->picture || !io->fgWeights || !io->bgWeights)
      return Own(ERR_IMG_BMPTOYUV_ALPHA_PROCESS_OUTPUT_POINTER);

    const BitmapHeader bitmap(io->bitmap);
    // Runs before the variant's own depth test, so the more specific code wins: a 16-bit bitmap
    // with 5-5-5 masks is reported as such even by a variant that takes only 32 bits.
    if (const Status status = CheckBitmap(bitmap, handle->param.yuvType); status != kOk) return Own(status);
    if (!Variant::AcceptsBitCount(bitmap.bitCount)) return Own(ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE);
    // The weights are worked out on each call, so a level changed by SetParam takes effect with
    // the next bitmap.
    ConvertBitmap(bitmap, handle->param, Variant::Weights(handle->param.level), *io, *info);
    return kOk;
  }

  static Status Close(Handle* handle) { return ReleaseHandle<kRules>(handle); }

  // A refused parameter leaves the earlier settings in force.
  static Status SetParam(Handle* handle, const ImgBmpToYuvAlphaParam* param) {
    if (!handle || !param) return Own(ERR_IMG_BMPTOYUV_ALPHA_SETPARAM_HANDLE);
    if (!Variant::AcceptsYuvType(param->yuvType)) return Own(ERR_IMG_BMPTOYUV_ALPHA_SETPARAM_YUVTYPE);
    handle->param = *param;
    return kOk;
  }

  static Status GetStatus(const Handle* handle, ImgBmpToYuvAlphaParam* status) {
    if (!handle || !status) return Own(ERR_IMG_BMPTOYUV_ALPHA_GETSTATUS_HANDLE);
    *status = handle->param;
    return kOk;
  }

 public:
  static constexpr ImgModuleOps kOps =
      MakeModuleOps<kInfo, Open, Process, Close, SetParam, GetStatus, FixedMemSize<kRules.PoolBytes()>>();
};

}  // namespace ormix
