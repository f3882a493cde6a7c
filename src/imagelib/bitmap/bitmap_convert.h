// Reads a bitmap, and converts it into an overlay with weight planes.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "ormix/bitmap.h"

namespace ormix {

struct BitmapHeader {
  explicit BitmapHeader(const uint8_t* buffer);

  int32_t width, height;
  uint32_t bitCount, compression;
  const uint8_t* palette;  // or, at 16 bits, the three colour masks
  const uint8_t* pixels;
};

// Foreground weights; the background gets the rest of 255.
struct KeyWeights {
  uint8_t key, other;
};

// Gives the codes of IMG_BMPTOYUVALPHA.
Status CheckBitmap(const BitmapHeader& bitmap, uint32_t yuvType);

// The bitmap has passed the check.
void ConvertBitmap(const BitmapHeader& bitmap, const ImgBmpToYuvAlphaParam& param, KeyWeights weights,
                   const ImgBmpToYuvAlphaIo& io, ImgBmpToYuvAlphaInfo& info);

}  // namespace ormix
