// The pixelation kernels. The plain and the SSE2 member of a slot give the same bytes.
#pragma once

#include <algorithm>
#include <cstring>

#include "dsp/plane.h"
#include "frame/cpu.h"
#include "ormix/compose.h"

namespace ormix {

// Pixelates one window of a luma plane or a UYVY picture in place.
using ImgMosaicKernel = void (*)(Plane picture, const ImgMosaicWindow& window);

struct ImgMosaicKernelTable {
  ImgMosaicKernel i420Fields, i420Frame, uyvyFields, uyvyFrame;
};

ImgMosaicKernelTable ImgMosaicSelectKernels(CpuFeatureFlags features);
ImgMosaicKernelTable ImgMosaicKernelsSse2();

// One walk for all members. Run::Flatten<kPixelBytes>(start, pixels) gives a run of pixels the luma of its
// first.
template <class Run, int32_t kPixelBytes>
void PixelateFrame(Plane picture, const ImgMosaicWindow& window) {
  const int32_t side = window.granularity;
  for (int64_t top = 0; top < window.height; top += side) {
    uint8_t* first = picture.Row(window.y + top) + ptrdiff_t{window.x} * kPixelBytes;
    for (int64_t left = 0; left < window.width; left += side) {
      Run::template Flatten<kPixelBytes>(first + left * kPixelBytes,
                                         std::min<int64_t>(side, window.width - left));
    }
    const int64_t lines = std::min<int64_t>(side, window.height - top);
    for (int64_t y = 1; y < lines; ++y) {
      std::memcpy(first + y * picture.stride, first, size_t{kPixelBytes} * window.width);
    }
  }
}

// The window counts frame lines, but its blocks are as high in field lines as they are wide.
template <class Run, int32_t kPixelBytes>
void PixelateFields(Plane picture, const ImgMosaicWindow& window) {
  const ImgMosaicWindow inField{window.x, window.y / 2, window.width, window.height / 2, window.granularity};
  for (const int32_t parity : {0, 1}) PixelateFrame<Run, kPixelBytes>(picture.StackedField(parity), inField);
}

template <class Run>
constexpr ImgMosaicKernelTable MakeMosaicKernels() {
  return {PixelateFields<Run, 1>, PixelateFrame<Run, 1>, PixelateFields<Run, 2>, PixelateFrame<Run, 2>};
}

}  // namespace ormix
