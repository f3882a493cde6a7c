// Pastes a window of one picture into another. Each may be a frame or a field pair.
#pragma once

#include <cstdint>

#include "dsp/picture.h"

namespace ormix {

// A whole picture without padding.
template <class Byte>
struct ImgAddImagePicture {
  Byte *y, *u, *v;  // of a packed picture, only y is used
  int32_t width, height;
  bool fieldPair;
};
using PasteSource = ImgAddImagePicture<const uint8_t>;
using PasteTarget = ImgAddImagePicture<uint8_t>;

template <class Byte>
ImgAddImagePicture<Byte> ContiguousPastePicture(Byte* data, int32_t width, int32_t height,
                                                uint32_t imageType) {
  const BasicYuvPlanes<Byte> planes = TightI420(data, width, height);
  return {data, planes.u.data, planes.v.data, width, height, imageType == IMG_IMAGE_FIELD_PAIR};
}

// The window's corner and (left, top) are even, and all count frame lines. A last line without a partner is
// not copied, and neither is such a chroma line unless both pictures are frames.
void ImgAddImageCopyI420(const PasteSource& source, Rect window, const PasteTarget& target, int32_t left,
                         int32_t top);
void ImgAddImageCopyUyvy(const PasteSource& source, Rect window, const PasteTarget& target, int32_t left,
                         int32_t top);

}  // namespace ormix
