// The yuv types as planes.
#pragma once

#include <cstdint>

#include "dsp/plane.h"
#include "ormix/picture.h"

namespace ormix {

constexpr bool IsImageType(uint32_t type) { return type >= IMG_IMAGE_FRAME && type <= IMG_IMAGE_INTERLEAVED; }

constexpr bool IsPacked(uint32_t yuvType) { return yuvType == IMG_YUV_UYVY || yuvType == IMG_YUV_YUYV; }

constexpr bool IsSemiPlanar(uint32_t yuvType) { return yuvType == IMG_YUV_NV12 || yuvType == IMG_YUV_NV21; }

struct YuvColour {
  uint8_t y, u, v;
};

inline constexpr YuvColour kStudioBlack{16, 128, 128};
// Of the bars beside a picture whose aspect is kept.
inline constexpr YuvColour kBarBlack{1, 128, 128};

// The three planes of a planar picture.
template <class Byte>
struct BasicYuvPlanes {
  BasicPlane<Byte> y, u, v;
};
using YuvPlanes = BasicYuvPlanes<uint8_t>;
using ConstYuvPlanes = BasicYuvPlanes<const uint8_t>;

// An I420 picture of even size in one buffer, without padding.
template <class Byte>
constexpr BasicYuvPlanes<Byte> TightI420(Byte* data, int32_t width, int32_t height) {
  const ptrdiff_t lumaBytes = ptrdiff_t{width} * height;
  const auto chroma = [&](ptrdiff_t offset) {
    return BasicPlane<Byte>{data + offset, width / 2, width / 2, height / 2};
  };
  return {{data, width, width, height}, chroma(lumaBytes), chroma(lumaBytes + lumaBytes / 4)};
}

// The descriptor with its chroma fields completed. If u or v is null, the picture is contiguous and height
// lines high, and u, v and uvStride all follow from y and yStride. Packed pictures come back as they are.
ImgPicture CompletePicture(ImgPicture picture, uint32_t yuvType, int32_t height);

}  // namespace ormix
