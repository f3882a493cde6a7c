// The pictures that the overlay modules draw on. Their strides count bytes, packed or not.
#pragma once

#include <cstdint>

#include "dsp/picture.h"
#include "ormix/overlay.h"

namespace ormix {

struct Background {
  int32_t width, height;
  uint32_t imageType, interlaceMode, yuvType;

  constexpr bool HasFields() const {
    return imageType == IMG_IMAGE_FIELD_PAIR || interlaceMode == IMG_INTERLACE_FIELDS;
  }
};

// Of lines without padding. A packed line too long for a stride turns negative, and fails HasPlanes.
constexpr int32_t TightStride(uint32_t yuvType, int32_t width) {
  return static_cast<int32_t>(int64_t{width} * (IsPacked(yuvType) ? 2 : 1));
}

constexpr int32_t TightChromaStride(uint32_t yuvType, int32_t width) {
  return yuvType == IMG_YUV_NV12 ? width : width / 2;
}

// A null buffer gives a picture without planes.
inline ImgPicture ContiguousBackground(uint8_t* buffer, uint32_t yuvType, int32_t width, int32_t height) {
  if (!buffer) return {};
  return CompletePicture({.y = buffer, .yStride = TightStride(yuvType, width)}, yuvType, height);
}

constexpr bool HasPlanes(const ImgPicture& picture, uint32_t yuvType, int32_t width) {
  if (IsPacked(yuvType)) return picture.y && picture.yStride >= int64_t{2} * width;
  return picture.y && picture.u && picture.v && picture.yStride >= width &&
         picture.uvStride >= TightChromaStride(yuvType, width);
}

}  // namespace ormix
