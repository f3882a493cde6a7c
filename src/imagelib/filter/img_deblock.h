// The post-processing deblocking filter of the video decoder unit.
#pragma once

#include "imagelib/filter/picture_filter.h"
#include "ormix/filter.h"

namespace ormix {

// Sizes are multiples of 8.
using ImgDeblockParam = PictureFilterParam;

// A destination plane is its source plane or apart from it.
struct ImgDeblockPlanes {
  const uint8_t *srcY, *srcU, *srcV;
  uint8_t *dstY, *dstU, *dstV;
  int32_t quantiser;  // only its low byte counts
};

struct ImgDeblockHandle;

Status ImgDeblockOpen(ImgDeblockHandle** out, const ImgDeblockParam* param, VideoManageHandle* mem);
// `unused` must not be null.
Status ImgDeblockProcess(const ImgDeblockHandle* handle, const ImgDeblockPlanes* planes, const void* unused);
Status ImgDeblockSetParam(ImgDeblockHandle* handle, const ImgDeblockParam* param);
Status ImgDeblockClose(ImgDeblockHandle* handle);

}  // namespace ormix
