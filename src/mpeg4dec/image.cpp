// Lays frames out and fills their borders.
#include "mpeg4dec/image.h"

namespace ormix::mpeg4 {
namespace {

// Rows are widened sideways first and only then copied up and down. The copied rows therefore
// already carry their side borders, and the corners fill with the corner samples.
void PadPlane(Plane plane, int32_t border, FillKernel fill, RowCopyKernel copyRow) {
  for (int32_t y = 0; y < plane.height; ++y) {
    uint8_t* row = plane.Row(y);
    fill(row - border, row[0], border);
    fill(row + plane.width, row[plane.width - 1], border);
  }
  // Starts at the left border. A copy of one stride from here must span exactly the plane and both
  // borders, which is why the planes come from a tight layout.
  const auto wholeRow = [&](int32_t y) { return plane.Row(y) - border; };
  for (int32_t i = 1; i <= border; ++i) {
    copyRow(wholeRow(-i), wholeRow(0), plane.stride);
    copyRow(wholeRow(plane.height - 1 + i), wholeRow(plane.height - 1), plane.stride);
  }
}

}  // namespace

void Mpeg4DecLayoutFrame(Mpeg4DecFrame& frame, int32_t columns, int32_t rows) {
  // For 2 columns and 1 row, luma is 32 + 64 = 96 by 16 + 64 = 80, and each chroma plane is 48 by
  // 40.
  const YuvPlanes whole = TightI420(frame.block, 16 * columns + 2 * kLumaBorder, 16 * rows + 2 * kLumaBorder);
  const Rect chroma{kChromaBorder, kChromaBorder, 8 * columns, 8 * rows};
  frame.planes = {whole.y.Crop({kLumaBorder, kLumaBorder, 16 * columns, 16 * rows}), whole.u.Crop(chroma),
                  whole.v.Crop(chroma)};
}

void Mpeg4DecPadFrame(const Mpeg4DecKernelTable& kernels, const Mpeg4DecFrame& frame) {
  PadPlane(frame.planes.y, kLumaBorder, kernels.fillLumaBorder, kernels.copyLumaRow);
  PadPlane(frame.planes.u, kChromaBorder, kernels.fillChromaBorder, kernels.copyChromaRow);
  PadPlane(frame.planes.v, kChromaBorder, kernels.fillChromaBorder, kernels.copyChromaRow);
}

}  // namespace ormix::mpeg4
