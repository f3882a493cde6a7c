// Records and buffers of the bitmap converters and the on-screen display filter.
#include "ormix/bitmap.h"

#include "dsp/plane.h"
#include "fuzz/modules/harness.h"
#include "support/bitmap.h"

namespace ormix::fuzz {
namespace {

// Draws parameter records from fuzz bytes and then gives the bitmap converters and the display
// filter buffers sized from those records. FuzzBitmap pairs a Draw function with a Run function by
// type id and hands both to Exercise. The Run functions take the finished record, strayed fields
// included, and draw what else they need from call.in.
ImgBmpToYuvAlphaParam DrawConverter(Fields& in) {
  ImgBmpToYuvAlphaParam p{};
  p.yuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_I422, IMG_YUV_UYVY, IMG_YUV_YUYV});
  for (uint8_t* value : {&p.keyRed, &p.keyGreen, &p.keyBlue}) *value = in.OneOf({0, 255});
  p.level = in.Byte();
  return p;
}

// The module trusts the header, so the buffer holds all that the header promises.
const uint8_t* MakeBitmap(Call& call, int32_t width, int32_t height) {
  const uint16_t bits = call.in.OneOf({32, 24, 16, 8, 4, 1});
  // Up to 8 bits the palette takes 4 bytes for each of 2^bits colours, 1024 at 8 bits and 8 at 1
  // bit.
  const uint32_t start = test::kBitmapMasks + (bits <= 8 ? 4 << bits : bits == 16 ? 12 : 0);
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, hence 16 bytes.
  uint8_t* bitmap = call.Buffer(start + Area((Area(width, bits) + 31) / 32 * 4, height));
  if (!bitmap) return nullptr;
  StoreWord<uint32_t>(bitmap + 12, start - 2);
  StoreWord(bitmap + test::kBitmapWidth, width);
  StoreWord(bitmap + test::kBitmapHeight, height);
  StoreWord(bitmap + test::kBitmapBitCount, bits);
  StoreWord(bitmap + test::kBitmapCompression, call.in.Between(0, 3));
  return bitmap;
}

void RunConverter(Call& call, const ImgBmpToYuvAlphaParam& p) {
  const int32_t width = call.in.Size(1), height = call.in.Size(1);
  const bool packed = p.yuvType == IMG_YUV_UYVY || p.yuvType == IMG_YUV_YUYV;
  // Planar formats drop an odd last column and row, so 7 x 5 counts as 6 x 4 = 24 pixels, while
  // packed ones keep 35.
  const int64_t area = packed ? Area(width, height) : Area(width & ~1, height & ~1);
  const int64_t weights = packed || p.yuvType == IMG_YUV_I422 ? 2 * area : 5 * area / 4;
  const ImgBmpToYuvAlphaIo io{MakeBitmap(call, width, height), call.Buffer(PictureBytes(p.yuvType, area, 1)),
                              call.Buffer(weights), call.Buffer(weights)};
  call.Process(&io, call.Result<ImgBmpToYuvAlphaInfo>());
}

// The reference points into ownReference: moving an Osd keeps it valid, but a copy would still
// point at the original's pixels. Bytes leaves the vector out of the record's size.
struct Osd : ImgFilterOsdParam {
  std::vector<uint32_t> ownReference;
  size_t Bytes() const { return sizeof(ImgFilterOsdParam); }
};

Osd DrawOsd(Fields& in) {
  constexpr int64_t kMaxReferencePixels = 1 << 17;

  Osd p{};
  p.centreWeight = in.Byte();
  p.brightness = in.Between(-255, 255);
  p.contrast = in.Between(-127, 128);
  p.width = in.Size(1);
  p.height = in.Size(1);
  p.useReference = in.Usually(1);
  // Above 131072 pixels useReference stays set but the pointer stays null.
  if (p.useReference && Area(p.width, p.height) <= kMaxReferencePixels) {
    p.ownReference.assign(Area(p.width, p.height), in.Word());
    p.reference = p.ownReference.data();
  }
  return p;
}

void RunOsd(Call& call, const Osd& p) {
  const int64_t bytes = 4 * Area(p.width, p.height);
  const ImgBufferPair buffers{call.Buffer(bytes), call.Buffer(bytes)};
  call.Process(&buffers);
}

}  // namespace

void FuzzBitmap(uint32_t typeId, Fields& in) {
  switch (typeId) {
    case IMG_BMPTOYUVALPHA:
    case IMG_BMPTOYUVALPHA_WM: return Exercise(typeId, in, DrawConverter, RunConverter);
    case IMG_FILTER_OSD: return Exercise(typeId, in, DrawOsd, RunOsd);
  }
}

}  // namespace ormix::fuzz
