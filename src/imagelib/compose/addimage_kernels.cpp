// One line copier serves both yuv types and all four pairs of image types.
#include "imagelib/compose/addimage_kernels.h"

#include <cstring>

namespace ormix {
namespace {

struct PlaneShape {
  int32_t pixelBytes;
  int32_t subsampling;  // in both directions
};
constexpr PlaneShape kLuma{1, 1}, kChroma{1, 2}, kPacked{2, 1};

// The lines of one plane from a corner on, in display order.
template <class Byte>
struct Lines {
  Byte* first;
  ptrdiff_t toOdd;   // from an even line to the odd one after it
  ptrdiff_t toNext;  // from a line to the next of the same field

  Byte* operator[](ptrdiff_t line) const { return first + (line >> 1) * toNext + (line & 1) * toOdd; }
};

template <class Byte>
Lines<Byte> LinesFrom(Byte* plane, PlaneShape shape, const ImgAddImagePicture<Byte>& picture, int32_t left,
                      int32_t top) {
  const ptrdiff_t stride = ptrdiff_t{picture.width / shape.subsampling} * shape.pixelBytes;
  Byte* column = plane + ptrdiff_t{left / shape.subsampling} * shape.pixelBytes;
  const int32_t line = top / shape.subsampling;
  if (!picture.fieldPair) return {column + line * stride, stride, 2 * stride};

  // The second field starts after half the bytes, which in a picture of odd size is in mid-line.
  const ptrdiff_t area = ptrdiff_t{picture.width} * picture.height;
  return {column + line / 2 * stride, area * shape.pixelBytes / (2 * shape.subsampling * shape.subsampling),
          stride};
}

// A small window's lines are too short to pay for a call each. Their last block overlaps the one before it.
inline void MoveLine(uint8_t* to, const uint8_t* from, ptrdiff_t bytes) {
  constexpr ptrdiff_t kBlock = 16, kShortLine = 96;
  if (bytes < kBlock || bytes > kShortLine) {
    std::memmove(to, from, bytes);
    return;
  }
  for (ptrdiff_t x = 0; x < kShortLine - kBlock; x += kBlock) {
    if (x + kBlock >= bytes) break;
    std::memmove(to + x, from + x, kBlock);
  }
  std::memmove(to + bytes - kBlock, from + bytes - kBlock, kBlock);
}

struct Paste {
  const PasteSource& source;
  Rect window;
  const PasteTarget& target;
  int32_t left, top;

  void Copy(const uint8_t* sourcePlane, uint8_t* targetPlane, PlaneShape shape) const {
    const Lines<const uint8_t> from = LinesFrom(sourcePlane, shape, source, window.left, window.top);
    const Lines<uint8_t> to = LinesFrom(targetPlane, shape, target, left, top);
    const bool frames = !source.fieldPair && !target.fieldPair;
    const ptrdiff_t bytes = ptrdiff_t{window.width / shape.subsampling} * shape.pixelBytes;
    const int32_t lines = (window.height & ~1) / shape.subsampling & (frames ? ~0 : ~1);
    if (frames && from.toOdd == bytes && to.toOdd == bytes) {
      std::memmove(to[0], from[0], bytes * lines);
      return;
    }
    for (int32_t line = 0; line < lines; ++line) MoveLine(to[line], from[line], bytes);
  }
};

}  // namespace

void ImgAddImageCopyI420(const PasteSource& source, Rect window, const PasteTarget& target, int32_t left,
                         int32_t top) {
  const Paste paste{source, window, target, left, top};
  paste.Copy(source.y, target.y, kLuma);
  paste.Copy(source.u, target.u, kChroma);
  paste.Copy(source.v, target.v, kChroma);
}

void ImgAddImageCopyUyvy(const PasteSource& source, Rect window, const PasteTarget& target, int32_t left,
                         int32_t top) {
  Paste{source, window, target, left, top}.Copy(source.y, target.y, kPacked);
}

}  // namespace ormix
