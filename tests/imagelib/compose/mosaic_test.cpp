// IMG_MOSAIC against a per-byte model.
#include "imagelib/compose/mosaic_kernels.h"
#include "support/buffer.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// Draws the same mosaic windows in three ways and demands equal bytes. A model works each window
// out byte by byte, the plain kernels draw them one after another, and a unit processes the whole
// picture, first into a second buffer and then in place. Random records feed that comparison. This
// fixed record, a 32 by 16 picture with one 10 by 10 window at 2, 2 and blocks of 4, opens the
// unit and is the valid base that the refusal cases spoil.
constexpr ImgMosaicParam kGood{32, 16, 40, 20, IMG_YUV_I420, IMG_IMAGE_FRAME, 1, {{2, 2, 10, 10, 4}}};

// Luma comes from the block's corner; packed chroma from the block's first line.
void ModelWindow(const ImgMosaicParam& p, const ImgMosaicWindow& w, Buffer& picture) {
  // The copy is taken anew on each call, so a window that overlaps an earlier one reads what that
  // one left behind.
  const Buffer before = picture;
  const int pixelBytes = p.yuvType == IMG_YUV_UYVY ? 2 : 1;
  const int fields = p.imageType == IMG_IMAGE_FIELD_PAIR ? 2 : 1;
  for (int field = 0; field < fields; ++field) {
    const auto at = [&](int x, int y) {
      return ((field * p.height / 2 + w.y / fields + y) * p.yStride + w.x + x) * pixelBytes;
    };
    for (int y = 0; y < w.height / fields; ++y) {
      for (int x = 0; x < w.width; ++x) {
        const int cornerX = x - x % w.granularity, cornerY = y - y % w.granularity;
        picture[at(x, y)] = before[at(x, cornerY)];
        // For UYVY this is the luma byte behind the chroma byte. For I420 the extra offset is 0,
        // so it replaces what the line above has just written. With granularity 4, the sample at
        // 6, 5 takes its luma from 4, 4.
        picture[at(x, y) + pixelBytes - 1] = before[at(cornerX, cornerY) + pixelBytes - 1];
      }
    }
  }
}

ImgMosaicParam RandomParam(Random& random) {
  ImgMosaicParam p{};
  p.width = 2 * random.Between(1, 40);
  p.height = 2 * random.Between(1, 30);
  p.yStride = p.width + random.Between(0, 5);
  p.uvStride = p.yStride / 2;
  p.yuvType = random.OneOf({IMG_YUV_I420, IMG_YUV_UYVY});
  p.imageType = random.OneOf({IMG_IMAGE_FRAME, IMG_IMAGE_FIELD_PAIR});
  p.windowCount = random.OneOf({0, 1, 3, 32});
  // Windows stay within the stride rather than the width, so they may cover padding. The slots
  // past windowCount are filled too, and the unit has to leave those undrawn.
  for (ImgMosaicWindow& w : p.windows) {
    w.width = random.Between(1, p.yStride);
    w.height = random.Between(1, p.height);
    w.x = random.Between(0, p.yStride - w.width);
    w.y = random.Between(0, p.height - w.height);
    w.granularity = random.Between(1, std::min(w.width, w.height));
  }
  return p;
}

TEST(Mosaic, EqualsTheModelInPlaceAndIntoAnotherBuffer) {
  Random random;
  Unit unit(IMG_MOSAIC, kGood);
  const ImgMosaicKernelTable plain = ImgMosaicSelectKernels(kPlainFeatures);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const ImgMosaicParam p = RandomParam(random);
    ASSERT_EQ(unit.SetParam(&p), kOk);
    const bool packed = p.yuvType == IMG_YUV_UYVY, fields = p.imageType == IMG_IMAGE_FIELD_PAIR;
    const int stride = p.yStride * (packed ? 2 : 1);
    Buffer input = Buffer::Random(p.yStride * p.height * (packed ? 4 : 3) / 2, round);

    Buffer expected = input, byPlain = input, output(input.size());
    const ImgMosaicKernel kernel = packed ? (fields ? plain.uyvyFields : plain.uyvyFrame)
                                          : (fields ? plain.i420Fields : plain.i420Frame);
    for (int i = 0; i < p.windowCount; ++i) {
      ModelWindow(p, p.windows[i], expected);
      kernel({byPlain.data(), stride, stride, p.height}, p.windows[i]);
    }
    ASSERT_SAME_BYTES(byPlain, expected);

    // The separate target has to come first, because the second pass overwrites the input.
    for (Buffer* target : {&output, &input}) {
      const ImgBufferPair buffers{input.data(), target->data()};
      ASSERT_EQ(unit.Process(&buffers, &buffers), kOk);
      ASSERT_SAME_BYTES(*target, expected);
    }
  }
}

TEST(Mosaic, TouchesOnlyTheWindowsThatARecordHas) {
  std::vector<int32_t> record{32, 16, 32, 16, IMG_YUV_I420, IMG_IMAGE_FRAME, 1, 2, 2, 10, 10, 4};
  Unit unit(IMG_MOSAIC, record[0]);
  // Seven integers come before the windows and one window takes five, so twelve are all there is
  // room for; a status that wrote a second window would run past the end.
  std::vector<int32_t> status(record.size());
  ASSERT_EQ(unit.GetStatus(status.data()), kOk);
  EXPECT_EQ(status, record);
}

// An x of 0x7FFFFFFE would overflow a 32-bit int once the width of 10 is added. A height of 3
// fails because it is below the granularity of 4, as does a granularity of 11 in a window of 10.
TEST(Mosaic, RefusesBadRecords) {
  ExpectRefusals(IMG_MOSAIC, kGood,
                 {
                     {0xC220000A, [](auto& p) { p.width = 31; }},
                     {0xC220000B, [](auto& p) { p.height = 6146; }},
                     {0xC220000C, [](auto& p) { p.yStride = 30; }},
                     {0xC220000D, [](auto& p) { p.uvStride = 16; }},
                     {0xC220000E, [](auto& p) { p.yuvType = IMG_YUV_NV12; }},
                     {0xC2200010, [](auto& p) { p.imageType = IMG_IMAGE_INTERLEAVED; }},
                     {0xC2200011, [](auto& p) { p.windowCount = 33; }},
                     {0xC2200011, [](auto& p) { p.windowCount = -1; }},
                     {0xC2200002, [](auto& p) { p.windows[0].x = -1; }},
                     {0xC2200003, [](auto& p) { p.windows[0].width = -1; }},
                     {0xC2200004, [](auto& p) { p.windows[0].granularity = 11; }},
                     {0xC2200004, [](auto& p) { p.windows[0] = {}; }},
                     {0xC2200005, [](auto& p) { p.windows[0].x = 0x7FFFFFFE; }},
                     {0xC2200006, [](auto& p) { p.windows[0].y = -1; }},
                     {0xC2200007, [](auto& p) { p.windows[0].height = -1; }},
                     {0xC2200008, [](auto& p) { p.windows[0].height = 3; }},
                     {0xC2200009, [](auto& p) { p.windows[0].y = 0x7FFFFFFE; }},
                 });
}

}  // namespace
}  // namespace ormix::test
