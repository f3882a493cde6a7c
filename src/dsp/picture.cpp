// The contiguous picture rule.
#include "dsp/picture.h"

#include <utility>

namespace ormix {

// Derives the missing chroma fields from luma. One null pointer is enough to have both replaced.
ImgPicture CompletePicture(ImgPicture picture, uint32_t yuvType, int32_t height) {
  if (IsPacked(yuvType)) return picture;

  if (!picture.u || !picture.v) {
    const ptrdiff_t lumaBytes = ptrdiff_t{picture.yStride} * height;
    picture.u = picture.v = picture.y + lumaBytes;
    picture.uvStride = picture.yStride;
    if (!IsSemiPlanar(yuvType)) {
      // The second chroma plane follows a half or a quarter of the luma bytes later.
      picture.v += lumaBytes >> (yuvType == IMG_YUV_I422 ? 1 : 2);
      picture.uvStride >>= 1;
      if (yuvType == IMG_YUV_YV12) std::swap(picture.u, picture.v);
    }
  }
  // Also overrides a second pointer that the caller supplied.
  if (yuvType == IMG_YUV_NV12) picture.v = picture.u + 1;
  if (yuvType == IMG_YUV_NV21) picture.u = picture.v + 1;
  return picture;
}

}  // namespace ormix
