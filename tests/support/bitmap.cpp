/*
 * Builds a bitmap from a palette and a function that picks an entry for each pixel. The header
 * comes first, then the colour masks or the palette, then the rows from bottom to top. At up to 8
 * bits the pixels hold the index; at higher depths they hold the colour itself.
 */
#include "support/bitmap.h"

namespace ormix::test {

Buffer MakeBitmap(int width, int height, int bitCount, std::span<const RgbColour> palette,
                  const std::function<int(int x, int y)>& index) {
  const auto bgr = [](RgbColour c) -> uint32_t { return c.red << 16 | c.green << 8 | c.blue; };
  std::vector<uint32_t> table;
  if (bitCount == 16) table = {0xF800, 0x7E0, 0x1F};
  if (bitCount <= 8) {
    for (const RgbColour colour : palette) table.push_back(bgr(colour));
  }

  // Rows are padded to four bytes: five pixels of 24 bits take 15 bytes and get 16.
  const size_t start = kBitmapMasks + 4 * table.size(), rowBytes = (width * bitCount + 31) / 32 * 4;
  Buffer bitmap(start + rowBytes * height);
  // The offset stored in the file does not count the two bytes of padding.
  StoreWord<uint32_t>(&bitmap[12], start - 2);
  StoreWord<int32_t>(&bitmap[kBitmapWidth], width);
  StoreWord<int32_t>(&bitmap[kBitmapHeight], height);
  StoreWord<uint16_t>(&bitmap[kBitmapBitCount], bitCount);
  StoreWord<uint32_t>(&bitmap[kBitmapCompression], bitCount == 16 ? 3 : 0);
  for (size_t i = 0; i < table.size(); ++i) StoreWord(&bitmap[kBitmapMasks + 4 * i], table[i]);

  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* at = &bitmap[start + (height - 1 - y) * rowBytes + x * bitCount / 8];
      const RgbColour c = palette[index(x, y)];
      // The fourth byte of a 32-bit pixel is deliberately not zero; with 24 bits it is not copied.
      const uint32_t word =
          bitCount == 16 ? c.red / 8 << 11 | c.green / 4 << 5 | c.blue / 8 : bgr(c) | 0x5A000000;
      // The leftmost pixel has the highest bits: with 4 bits, x = 0 shifts by 4 and x = 1 by 0.
      if (bitCount <= 8) {
        *at |= index(x, y) << (8 - bitCount - x * bitCount % 8);
      } else {
        std::memcpy(at, &word, bitCount / 8);
      }
    }
  }
  return bitmap;
}

}  // namespace ormix::test
