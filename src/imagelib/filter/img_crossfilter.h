// The cross filter of the video decoder unit: softens each sample with its four neighbours.
#pragma once

#include "imagelib/filter/picture_filter.h"
#include "ormix/filter.h"

namespace ormix {

using ImgCrossFilterParam = PictureFilterParam;

// In place, each row sees the row above it already filtered.
struct ImgCrossFilterPlanes {
  const uint8_t *srcY, *srcU, *srcV;
  uint8_t *dstY, *dstU, *dstV;
};

struct ImgCrossFilterHandle;

Status ImgCrossFilterOpen(ImgCrossFilterHandle** out, const ImgCrossFilterParam* param,
                          VideoManageHandle* mem);
// `unused` must not be null.
Status ImgCrossFilterProcess(const ImgCrossFilterHandle* handle, const ImgCrossFilterPlanes* planes,
                             const void* unused);
Status ImgCrossFilterSetParam(ImgCrossFilterHandle* handle, const ImgCrossFilterParam* param);
Status ImgCrossFilterClose(ImgCrossFilterHandle* handle);

}  // namespace ormix
