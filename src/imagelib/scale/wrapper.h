// What the five modules that wrap a resizer share.
#pragma once

#include "frame/handle.h"
#include "imagelib/scale/img_resizer.h"
#include "imagelib/scale/picture.h"

namespace ormix::scale {

inline constexpr int32_t kMaxZoomWidth = 12288;

template <class Param>
struct Wrapper {
  VideoManageHandle* mem;
  ImgResizerHandle* resizer;
  Param param;

  Status ReleaseParts() const { return resizer ? ImgResizerClose(resizer) : kOk; }
};

// A contiguous I420 or UYVY picture. The resizer only reads its source.
inline ImgPicture Describe(const uint8_t* buffer, uint32_t yuvType, int32_t stride, int32_t height) {
  ImgPicture picture{.y = const_cast<uint8_t*>(buffer), .yStride = stride};
  if (yuvType == IMG_YUV_I420) {
    picture.uvStride = stride / 2;
    picture.u = picture.y + ptrdiff_t{stride} * height;
    picture.v = picture.u + ptrdiff_t{picture.uvStride} * (height / 2);
  }
  return picture;
}

// The operations, from where a module has tested its pointers. Check holds a module's own rules for its
// record, and Inner makes the resizer's record of it.
template <class Param, const HandleRules& kRules, Status (*Check)(const Param&),
          ImgResizerParam (*Inner)(const Param&)>
struct WrapperOps {
  using Handle = Wrapper<Param>;

  static Status Open(Handle** out, const Param& p, VideoManageHandle* mem, CallSite site = CallSite::Here()) {
    ORMIX_TRY(Check(p));
    const auto init = [&](Handle& handle) {
      handle.param = p;
      const ImgResizerParam inner = Inner(p);
      return ImgResizerOpen(&handle.resizer, &inner, mem);
    };
    return TakeHandle<kRules>(out, mem, init, site);
  }

  // Strides count pixels.
  static Status Process(const Handle& handle, const ImgBufferPair& buffers, int32_t srcStride,
                        int32_t dstStride, uint32_t* sceneFlag = nullptr) {
    const ImgResizerParam p = Inner(handle.param);
    const ImgPicture src = Describe(buffers.input, p.srcYuvType, srcStride, p.srcHeight);
    ImgPicture dst = Describe(buffers.output, p.dstYuvType, dstStride, p.dstHeight);
    const Status status = ImgResizerProcess(handle.resizer, &src, &dst);
    if (sceneFlag) *sceneFlag = dst.sceneFlag;
    return status;
  }

  static Status Close(Handle* handle) { return ReleaseHandle<kRules>(handle); }

  static Status SetParam(Handle& handle, const Param& p) {
    ORMIX_TRY(Check(p));
    const ImgResizerParam inner = Inner(p);
    ORMIX_TRY(ImgResizerSetParam(handle.resizer, &inner));
    handle.param = p;
    return kOk;
  }

  template <Status kNoRecord>
  static Status GetMemSize(const Param* param, uint32_t* bytes) {
    if (!param) return kNoRecord;
    ORMIX_TRY(Check(*param));
    *bytes = kRules.PoolBytes() + kResizerMemSize;
    return kOk;
  }
};

// The resizer's record for a whole picture into a whole picture.
template <class Param>
ImgResizerParam WholePictures(const Param& p, uint32_t srcYuvType, uint32_t dstYuvType) {
  return {.srcWidth = p.srcWidth,
          .srcHeight = p.srcHeight,
          .srcYuvType = srcYuvType,
          .srcImageType = static_cast<uint32_t>(p.srcImageType),
          .dstWidth = p.dstWidth,
          .dstHeight = p.dstHeight,
          .dstYuvType = dstYuvType,
          .dstImageType = static_cast<uint32_t>(p.dstImageType)};
}

// This black is below that of studio range; hosts compare against it.
inline ImgResizerParam WithBlackBands(ImgResizerParam p, Border bands) {
  p.fillTop = bands.top;
  p.fillBottom = bands.bottom;
  p.fillLeft = bands.left;
  p.fillRight = bands.right;
  p.fillY = 1;
  p.fillU = p.fillV = 128;
  return p;
}

}  // namespace ormix::scale
