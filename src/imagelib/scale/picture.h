// A view of a picture of any yuv type, as planes of bytes and as components.
#pragma once

#include <array>

#include "dsp/picture.h"

namespace ormix::scale {

// The Y, U or V samples of a picture, wherever they lie in its planes.
struct Component {
  uint8_t* data;
  ptrdiff_t stride;  // bytes between lines
  int32_t pitch;     // bytes between samples: 1, 2 or 4
  int32_t width;     // samples
  int32_t height;

  uint8_t* Row(ptrdiff_t y) const { return data + y * stride; }
};

// Lines and pixels around a rectangle.
struct Border {
  int32_t top, bottom, left, right;
};

// A packed picture has only y. A semi-planar one has y and, in u, its plane of pairs. Missing planes are
// empty.
struct Picture {
  // Starts where a completed descriptor points. A packed stride counts pixels.
  static Picture Of(const ImgPicture& planes, uint32_t yuvType, int32_t width, int32_t height);

  int32_t Width() const { return IsPacked(yuvType) ? y.width / 2 : y.width; }
  int32_t Height() const { return y.height; }
  bool Is420() const { return !IsPacked(yuvType) && yuvType != IMG_YUV_I422; }

  // The chroma lines that go with the luma lines. The first field of a 4:2:0 frame of 4n + 2 lines has one
  // more in its planes.
  int32_t ChromaLines() const { return Is420() ? y.height / 2 : y.height; }

  // In pixels and luma lines.
  Picture Crop(Rect rect) const;
  Picture Inside(Border border) const;

  // The even (parity 0) or odd lines of each plane.
  Picture Field(int32_t parity) const;
  // The upper (parity 0) or lower half of each plane.
  Picture StackedField(int32_t parity) const;

  std::array<Component, 3> Components() const;

  // For y, u and v: the four bytes whose repetition paints the plane in a colour.
  std::array<uint32_t, 3> FillPatterns(YuvColour colour) const;

  uint32_t yuvType;
  Plane y, u, v;
};

}  // namespace ormix::scale
