// The decoder's two frames: I420 pictures of whole macroblocks, with a border around each plane.
#pragma once

#include <cstdint>

#include "dsp/picture.h"
#include "frame/status.h"
#include "mpeg4dec/kernels.h"

namespace ormix::mpeg4 {

inline constexpr int32_t kLumaBorder = 32, kChromaBorder = kLumaBorder / 2;

struct Mpeg4DecFrame {
  YuvPlanes planes;  // without the border
  uint8_t* block;

  MbSamples Macroblock(int32_t column, int32_t row) const {
    const ptrdiff_t chroma = 8 * (row * planes.u.stride + column);
    return {planes.y.Row(16 * row) + 16 * column, planes.u.data + chroma, planes.v.data + chroma,
            planes.y.stride};
  }
};

// The size of a frame's block, in the arithmetic of Word.
template <class Word>
constexpr Word FrameBytes(Word width, Word height) {
  return (RoundUp(width, 16) + 2 * kLumaBorder) / 2 * 3 * (RoundUp(height, 16) + 2 * kLumaBorder);
}

// Places the planes in the block, whose bytes stay as they are.
void Mpeg4DecLayoutFrame(Mpeg4DecFrame& frame, int32_t columns, int32_t rows);

// Fills the border with the nearest samples of the planes.
void Mpeg4DecPadFrame(const Mpeg4DecKernelTable& kernels, const Mpeg4DecFrame& frame);

}  // namespace ormix::mpeg4
