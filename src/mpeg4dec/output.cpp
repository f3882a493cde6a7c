// Output and post-deblocking, a macroblock at a time while it is in the cache. In each plane the horizontal
// edges of a macroblock are filtered first, then the vertical ones.
#include "mpeg4dec/output.h"

#include <algorithm>

#include "mpeg4dec/picture_kernels.h"

namespace ormix::mpeg4 {
namespace {

// As much of a square as lies inside the plane. Of an odd size, chroma may have nothing left.
Plane Inside(const Plane& plane, int32_t x, int32_t y, int32_t side) {
  if (x >= plane.width || y >= plane.height) return {};
  return plane.Crop({x, y, std::min(side, plane.width - x), std::min(side, plane.height - y)});
}

// For a macroblock that the picture cuts. An edge too near the cut for all its taps is left alone.
void DeblockPart(Plane part, int32_t quantiser) {
  for (int32_t y = 0; y + kDeblockReach <= part.height; y += 8) {
    for (int32_t x = 0; x < part.width; ++x) DeblockLine(part.Row(y) + x, part.stride, quantiser);
  }
  for (int32_t x = 0; x + kDeblockReach <= part.width; x += 8) {
    for (int32_t y = 0; y < part.height; ++y) DeblockLine(part.Row(y) + x, 1, quantiser);
  }
}

}  // namespace

template <int32_t kSide>
[[gnu::always_inline]] inline void PictureWriter::Copy(const Plane& plane, int32_t x, int32_t y,
                                                       const uint8_t* src, ptrdiff_t srcStride) const {
  const MoveKernel whole = kSide == 16 ? kernels_.output16x16 : kernels_.output8x8;
  const MoveKernel upperHalf = kSide == 16 ? kernels_.output16x8 : kernels_.output8x4;
  const int32_t width = plane.width - x, height = plane.height - y;
  if (width >= kSide && (height >= kSide || height == kSide / 2)) [[likely]] {
    return (height >= kSide ? whole : upperHalf)(plane.Row(y) + x, plane.stride, src, srcStride);
  }
  CopyPlane({src, srcStride, kSide, kSide}, Inside(plane, x, y, kSide));
}

template <int32_t kSide>
void PictureWriter::Deblock(const Plane& plane, int32_t x, int32_t y, int32_t quantiser) const {
  const Plane block = Inside(plane, x, y, kSide);
  if (block.width < kSide || block.height < kSide) return DeblockPart(block, quantiser);

  const auto filterRows = [&](uint8_t* first, ptrdiff_t stride) {
    for (int32_t row = 0; row < kSide; row += 8) {
      for (int32_t column = 0; column < kSide; column += 8) {
        kernels_.deblockEdge(first + row * stride + column, stride, quantiser);
      }
    }
  };
  filterRows(block.data, block.stride);

  // A square that starts this far to the left holds all taps of the vertical edges.
  constexpr int32_t kLead = 4;
  const MoveKernel transpose = kSide == 16 ? kernels_.transpose16x16 : kernels_.transpose8x8;
  alignas(16) uint8_t columns[kSide * kSide];
  transpose(columns, kSide, block.data - kLead, block.stride);
  filterRows(columns + kLead * kSide, kSide);
  transpose(block.data - kLead, block.stride, columns, kSide);
}

void PictureWriter::WriteMacroblock(const Mpeg4DecMbContext& mb) const {
  const int32_t x = 8 * mb.column, y = 8 * mb.row;  // in chroma
  const MbSamples& src = mb.samples;
  Copy<16>(picture_.y, 2 * x, 2 * y, src.y, src.stride);
  Copy<8>(picture_.u, x, y, src.u, src.stride / 2);
  Copy<8>(picture_.v, x, y, src.v, src.stride / 2);

  // The first row and the first column are not filtered at all, not even inside.
  const int32_t quantiser = mb.info->quantiser;
  if (quantiser <= deblockThreshold_ || x == 0 || y == 0) return;
  Deblock<16>(picture_.y, 2 * x, 2 * y, quantiser);
  Deblock<8>(picture_.u, x, y, quantiser);
  Deblock<8>(picture_.v, x, y, quantiser);
}

void PictureWriter::Mpeg4DecOutputFrame(const Mpeg4DecFrame& frame) const {
  CopyPlane(frame.planes.y, picture_.y);
  CopyPlane(frame.planes.u, picture_.u);
  CopyPlane(frame.planes.v, picture_.v);
}

}  // namespace ormix::mpeg4
