// What the deblocking filter and the cross filter share: each filters one I420 picture into another of the
// same size, keeps nothing between pictures, and is opened directly by the video decoder unit.
#pragma once

#include "dsp/picture.h"
#include "frame/handle.h"

namespace ormix {

struct PictureFilterParam {
  int32_t width, height, srcYStride, srcUvStride;
  int32_t dstWidth, dstHeight, dstYStride, dstUvStride;
};

struct PictureFilterHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  PictureFilterParam param;

  ConstYuvPlanes Source(const auto& planes) const {
    return View(planes.srcY, planes.srcU, planes.srcV, param.srcYStride, param.srcUvStride);
  }
  YuvPlanes Destination(const auto& planes) const {
    return View(planes.dstY, planes.dstU, planes.dstV, param.dstYStride, param.dstUvStride);
  }

  template <class Byte>
  BasicYuvPlanes<Byte> View(Byte* y, Byte* u, Byte* v, int32_t yStride, int32_t uvStride) const {
    return {{y, yStride, param.width, param.height},
            {u, uvStride, param.width / 2, param.height / 2},
            {v, uvStride, param.width / 2, param.height / 2}};
  }
};

inline constexpr uint32_t kPictureFilterHandleBytes = 64;

template <const HandleRules& kRules, class Handle>
Status OpenPictureFilter(Handle** out, const PictureFilterParam& param, VideoManageHandle* mem,
                         CallSite site = CallSite::Here()) {
  const auto init = [&](Handle& handle) {
    handle.param = param;
    return kOk;
  };
  return TakeHandle<kRules>(out, mem, init, site);
}

}  // namespace ormix
