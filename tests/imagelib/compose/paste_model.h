// The paste, byte by byte.
#pragma once

#include "ormix/compose.h"
#include "support/buffer.h"

namespace ormix::test {

// The sizes need not be multiples of 8, nor even.
inline void ModelPaste(const ImgAddImageParam& p, const Buffer& foreground, Buffer& background) {
  const bool packed = p.bgYuvType == IMG_YUV_UYVY;
  const bool frames = p.fgImageType != IMG_IMAGE_FIELD_PAIR && p.bgImageType != IMG_IMAGE_FIELD_PAIR;
  const int width = p.fgWidth - p.cutLeft - p.cutRight, height = p.fgHeight - p.cutTop - p.cutBottom;
  for (int plane = 0; plane < (packed ? 1 : 3); ++plane) {
    const int shift = plane > 0, pixelBytes = packed ? 2 : 1;
    const auto at = [&](int w, int h, uint32_t imageType, int left, int top, int x, int y) {
      // The chroma planes start at w * h and at w * h * 5 / 4. The x passed in counts bytes, while
      // left counts pixels.
      const int start = (plane == 0 ? 0 : w * h * (3 + plane) / 4) + (left >> shift) * pixelBytes + x;
      const int stride = (w >> shift) * pixelBytes;
      if (imageType != IMG_IMAGE_FIELD_PAIR) return start + ((top >> shift) + y) * stride;
      // Odd lines go to the second field, half a plane further on: for 16 by 8 that is byte 64 in
      // planar luma and 16 in chroma.
      return start + y % 2 * (w * h * pixelBytes / (shift ? 8 : 2)) + ((top >> shift) / 2 + y / 2) * stride;
    };
    // Unless both pictures are frames, the chroma lines are rounded down to an even count so that
    // both fields get as many. A height of 10 gives 5 lines between frames, otherwise 4.
    const int lines = plane == 0 ? height / 2 * 2 : frames ? height / 2 : height / 4 * 2;
    for (int y = 0; y < lines; ++y) {
      for (int x = 0; x < (width >> shift) * pixelBytes; ++x) {
        background[at(p.bgWidth, p.bgHeight, p.bgImageType, p.left, p.top, x, y)] =
            foreground[at(p.fgWidth, p.fgHeight, p.fgImageType, p.cutLeft, p.cutTop, x, y)];
      }
    }
  }
}

}  // namespace ormix::test
