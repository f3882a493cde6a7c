// Makes bitmap buffers as the converters take them: a BMP file with two bytes of padding behind its type.
#pragma once

#include <functional>

#include "dsp/colour.h"
#include "support/buffer.h"

namespace ormix::test {

// Buffer offsets of header fields.
enum BitmapField {
  kBitmapWidth = 20,
  kBitmapHeight = 24,
  kBitmapBitCount = 30,
  kBitmapCompression = 32,
  kBitmapMasks = 56
};

// The pixel at (x, y) from the top left has the colour palette[index(x, y)]. Only those entries are stored.
Buffer MakeBitmap(int width, int height, int bitCount, std::span<const RgbColour> palette,
                  const std::function<int(int x, int y)>& index);

}  // namespace ormix::test
