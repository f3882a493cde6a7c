// One walk over 2 x 2 blocks serves every bit depth, yuv type and weight rule.
#include "imagelib/bitmap/bitmap_convert.h"

#include <initializer_list>

#include "dsp/colour.h"

namespace ormix {
namespace {

// biCompression.
enum Compression : uint32_t { kUncompressed = 0, kRunLength8 = 1, kRunLength4 = 2, kBitFields = 3 };

// What the two bytes of padding behind the type add to every file offset.
constexpr ptrdiff_t kPadding = 2;

// Takes the words at `palette` as colour masks, which they are only at 16 bits, so CheckBitmap
// tests the depth first.
bool HasMasks555(const BitmapHeader& bitmap) {
  const auto mask = [&](int i) { return LoadWord<uint32_t>(bitmap.palette + 4 * i); };
  return mask(0) == 0x7C00 && mask(1) == 0x3E0 && mask(2) == 0x1F;
}

template <int kBits>
RgbColour ReadPixel(const uint8_t* row, ptrdiff_t x, const uint8_t* palette) {
  const uint8_t* at = row + x * kBits / 8;
  if constexpr (kBits == 16) return UnpackRgb565(LoadWord<uint16_t>(at));
  // The leftmost pixel sits in the high bits: at 4 bits, x = 3 gives byte 1 and shift 8 - 4 - 12 %
  // 8 = 0, the low nibble. Palette entries are stored blue, green, red like direct pixels, so one
  // return serves both.
  if constexpr (kBits <= 8) at = palette + 4 * (*at >> (8 - kBits - x * kBits % 8) & ((1 << kBits) - 1));
  return {at[2], at[1], at[0]};
}

// Where the samples of one kind lie in a buffer.
struct Grid {
  ptrdiff_t start, stride, step;

  ptrdiff_t At(ptrdiff_t x, ptrdiff_t y) const { return start + y * stride + x * step; }
};

// Luma has the same place in the picture and in the weight planes.
struct Layout {
  // The weight grids index the two weight planes, not the picture.
  Grid y, u, v, uWeight, vWeight;
  bool chromaPerBlock;
};

// Sizes are even unless the type is packed, so the chroma planes come out whole: 6 x 4 in I420
// puts u at 24 and v at 30, in rows of 3.
Layout LayOut(uint32_t yuvType, ptrdiff_t width, ptrdiff_t height) {
  if (IsPacked(yuvType)) {
    const ptrdiff_t luma = yuvType == IMG_YUV_UYVY ? 1 : 0;
    // UYVY has luma at 1, which gives u at 0 and v at 2; in YUYV they are at 1 and 3.
    const Grid u{1 - luma, 2 * width, 4}, v{3 - luma, 2 * width, 4};
    return {{luma, 2 * width, 2}, u, v, u, v, false};
  }
  const ptrdiff_t area = width * height;
  const Grid y{0, width, 1}, u{area, width / 2, 1};
  if (yuvType == IMG_YUV_I422) {
    const Grid v{area + area / 2, width / 2, 1};
    return {y, u, v, u, v, false};
  }
  // With one chroma sample per block, u and v share a weight plane a quarter of the luma's size,
  // even though NV12 interleaves the samples themselves.
  if (yuvType == IMG_YUV_NV12) return {y, {area, width, 2}, {area + 1, width, 2}, u, u, true};
  return {y, u, {area + area / 4, width / 2, 1}, u, u, true};
}

// Writes the picture and both weight planes block by block. No position is kept between calls, so
// a block depends only on its own four pixels.
class OverlayWriter {
 public:
  OverlayWriter(const ImgBmpToYuvAlphaParam& param, KeyWeights weights, const ImgBmpToYuvAlphaIo& io,
                Layout layout)
      : key_{param.keyRed, param.keyGreen, param.keyBlue}, weights_(weights), io_(io), layout_(layout) {}

  // Chroma is picked from one pixel, if possible one that is not keyed out.
  void PutBlock(ptrdiff_t x, ptrdiff_t y, const RgbColour (&pixels)[4], bool lastPixelMayLead) const {
    bool keyed[4];
    for (int i = 0; i < 4; ++i) {
      keyed[i] = pixels[i] == key_;
      const ptrdiff_t at = layout_.y.At(x + i % 2, y + i / 2);
      io_.picture[at] = RgbToYuv(pixels[i]).y;
      PutWeights(at, keyed[i]);
    }
    if (!layout_.chromaPerBlock) {
      // Each row stands alone: the left pixel gives the chroma, or the right one if the left is
      // keyed. The weight is the key's only if both are.
      for (const int i : {0, 2}) PutChroma(x / 2, y + i / 2, pixels[i + keyed[i]], keyed[i] && keyed[i + 1]);
    } else if (keyed[0] + keyed[1] + keyed[2] + keyed[3] >= 3) {
      // Three keyed pixels are enough to give the block's chroma the key's weight, even if the
      // fourth is visible.
      PutChroma(x / 2, y / 2, lastPixelMayLead ? pixels[3] : key_, true);
    } else {
      // At most two pixels are keyed here, so if 0 and 1 both are, 2 is not.
      PutChroma(x / 2, y / 2, pixels[!keyed[0] ? 0 : !keyed[1] ? 1 : 2], false);
    }
  }

 private:
  void PutWeights(ptrdiff_t at, bool keyed) const {
    const uint8_t weight = keyed ? weights_.key : weights_.other;
    io_.fgWeights[at] = weight;
    io_.bgWeights[at] = 255 - weight;
  }

  void PutChroma(ptrdiff_t x, ptrdiff_t y, RgbColour from, bool keyed) const {
    const YuvColour colour = RgbToYuv(from);
    io_.picture[layout_.u.At(x, y)] = colour.u;
    io_.picture[layout_.v.At(x, y)] = colour.v;
    PutWeights(layout_.uWeight.At(x, y), keyed);
    PutWeights(layout_.vWeight.At(x, y), keyed);
  }

  RgbColour key_;
  KeyWeights weights_;
  ImgBmpToYuvAlphaIo io_;
  Layout layout_;
};

template <int kBits>
void ConvertBlocks(const BitmapHeader& bitmap, ptrdiff_t width, ptrdiff_t height, OverlayWriter writer) {
  // Uses the bitmap's own width, not the trimmed one, because the file pads whole rows to 32 bits:
  // 5 pixels of 24 bits take 120 bits, padded to 128, or 16 bytes.
  const ptrdiff_t rowBytes = RoundUp(ptrdiff_t{bitmap.width} * kBits, 32) / 8;
  const auto read = [palette = bitmap.palette](const uint8_t* row, ptrdiff_t x) {
    return ReadPixel<kBits>(row, x, palette);
  };
  for (ptrdiff_t y = 0; y + 1 < height; y += 2) {
    // Rows are stored from the bottom up, so the next row down lies before this one in memory.
    const uint8_t* upper = bitmap.pixels + (height - 1 - y) * rowBytes;
    const uint8_t* lower = upper - rowBytes;
    for (ptrdiff_t x = 0; x + 1 < width; x += 2) {
      writer.PutBlock(x, y, {read(upper, x), read(upper, x + 1), read(lower, x), read(lower, x + 1)},
                      kBits < 8);
    }
  }
}

}  // namespace

// The numbers are the fields' offsets in a BMP file.
BitmapHeader::BitmapHeader(const uint8_t* buffer)
    : width(LoadWord<int32_t>(buffer + kPadding + 18)),
      height(LoadWord<int32_t>(buffer + kPadding + 22)),
      bitCount(LoadWord<uint16_t>(buffer + kPadding + 28)),
      compression(LoadWord<uint32_t>(buffer + kPadding + 30)),
      palette(buffer + kPadding + 54),
      pixels(buffer + kPadding + LoadWord<uint32_t>(buffer + kPadding + 10)) {}

// The first test that applies decides the code, so their order matters: a 4-bit run-length bitmap
// for YUYV is refused for its yuv type. A size of zero passes, and the walk then does nothing.
Status CheckBitmap(const BitmapHeader& bitmap, uint32_t yuvType) {
  const uint32_t bits = bitmap.bitCount;
  if (bits == 32 && bitmap.compression == kBitFields)
    return ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE_DEFINED_32BMP;
  // Without masks, 16-bit BMP pixels are 5-5-5, whereas ReadPixel unpacks 5-6-5.
  if (bits == 16 && bitmap.compression == kUncompressed)
    return ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE_DEFINED_16BMP_BI_RGB;
  if (IsOneOf(bits, 1, 4) && yuvType == IMG_YUV_YUYV) return ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE_TO_YUYV;
  if (bits == 16 && HasMasks555(bitmap)) return ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE_DEFINED_16BMP_555;
  if (!IsOneOf(bits, 1, 4, 8, 16, 24, 32)) return ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE;
  // Run-length rows vary in length, so ConvertBlocks could not find a row by multiplying.
  if (IsOneOf(bits, 4, 8) && IsOneOf(bitmap.compression, kRunLength8, kRunLength4))
    return ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE;
  // A negative height means rows from the top down in a BMP, the reverse of what ConvertBlocks
  // expects.
  if (bitmap.width < 0 || bitmap.height < 0) return ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE;
  return kOk;
}

void ConvertBitmap(const BitmapHeader& bitmap, const ImgBmpToYuvAlphaParam& param, KeyWeights weights,
                   const ImgBmpToYuvAlphaIo& io, ImgBmpToYuvAlphaInfo& info) {
  // Planar types lose an odd last column and row, so 7 becomes 6; chroma planes of half the width
  // need this.
  const int32_t sizeMask = IsPacked(param.yuvType) ? ~0 : ~1;
  const int32_t width = bitmap.width & sizeMask, height = bitmap.height & sizeMask;
  const OverlayWriter writer(param, weights, io, LayOut(param.yuvType, width, height));
  switch (bitmap.bitCount) {
    case 1: ConvertBlocks<1>(bitmap, width, height, writer); break;
    case 4: ConvertBlocks<4>(bitmap, width, height, writer); break;
    case 8: ConvertBlocks<8>(bitmap, width, height, writer); break;
    case 16: ConvertBlocks<16>(bitmap, width, height, writer); break;
    case 24: ConvertBlocks<24>(bitmap, width, height, writer); break;
    default: ConvertBlocks<32>(bitmap, width, height, writer); break;
  }
  info.height = height;
  info.width = width;
  info.yuvType = param.yuvType;
  info.level = param.level;
}

}  // namespace ormix
