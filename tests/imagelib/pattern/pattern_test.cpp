// The test patterns.
#include "ormix/pattern.h"

#include "support/buffer.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// The prefill lets a caller tell bytes that were written from bytes that were left alone.
Buffer Generate(Unit& unit, size_t bytes, uint8_t prefill) {
  Buffer picture(bytes, prefill);
  uint8_t* data = picture.data();
  EXPECT_EQ(unit.Process(&data, &data), kOk);
  return picture;
}

TEST(TestCard, CoversThePictureAsAFieldPair) {
  Unit unit(IMG_GENERATE_IMAGE, ImgGenerateImageParam{IMG_PATTERN_TEST_CARD, 720, 576});
  const Buffer card = Generate(unit, 720 * 576 * 3 / 2, 0);
  // A byte that the unit skipped would be 0 in one picture and 255 in the other, so equality shows
  // that all of them are written.
  EXPECT_SAME_BYTES(Generate(unit, card.size(), 255), card);

  const auto luma = [&](int x, int y) { return card[(y % 2 * 288 + y / 2) * 720 + x]; };
  const auto u = [&](int x, int y) { return card[720 * 576 + (y % 2 * 144 + y / 4) * 360 + x / 2]; };
  EXPECT_EQ(luma(0, 0), 16);
  EXPECT_EQ(luma(350, 288), 16);
  EXPECT_EQ(luma(360, 300), 235);
  EXPECT_EQ(luma(400, 281), 235);
  EXPECT_EQ(u(370, 500), 240);
  EXPECT_EQ(u(330, 500), 16);
  EXPECT_EQ(u(30, 30), 240);
  // A line of the grid, inside and outside the circle.
  EXPECT_EQ(luma(121, 301), 16);
  EXPECT_EQ(luma(119, 301), 235);
}

TEST(Renovation, BarsAndSolidColoursFollowTheStrides) {
  constexpr int kWidth = 48, kHeight = 4, kStride = 52;
  const struct {
    uint32_t pattern;
    int x;
    uint8_t y, u, v;
  } samples[] = {{IMG_PATTERN_BARS, 4, 254, 129, 129},
                 {IMG_PATTERN_BARS, 24, 38, 107, 192},
                 {IMG_PATTERN_BARS, 46, 0, 128, 128},
                 {IMG_PATTERN_BARS_2, 18, 127, 57, 38},
                 {IMG_PATTERN_SOLID, 46, 76, 85, 255}};
  for (const auto& s : samples) {
    for (const uint32_t type : {IMG_YUV_I420, IMG_YUV_UYVY}) {
      Unit unit(IMG_RENOVATION, ImgRenovationParam{s.pattern, kWidth, kHeight, type, 2, 255, 0, 0});
      // This is the number of bytes for two pixels: four when packed, three for 4:2:0.
      const int halfBytes = type == IMG_YUV_UYVY ? 4 : 3;
      Buffer buffer(kStride * kHeight * halfBytes / 2, 3);
      ImgPicture picture{.y = buffer.data(), .yStride = kStride};
      ASSERT_EQ(unit.Process(&picture, &picture), kOk);
      // The bytes still holding 3 must be exactly the padding, 4 * 4 * 3 / 2 = 24 for I420 and 32
      // for UYVY. A pattern that itself wrote a 3 would upset the count.
      EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 3), (kStride - kWidth) * kHeight * halfBytes / 2);
      if (type == IMG_YUV_UYVY) {
        // Two pixels share one group of four bytes, so a sample's x has to be even for the span to
        // start at U.
        EXPECT_SAME_BYTES(std::span(&buffer[2 * (3 * kStride + s.x)], 4), (Bytes{s.u, s.y, s.v, s.y}));
      } else {
        ASSERT_EQ(picture.u, buffer.data() + kStride * kHeight);
        const int chroma = picture.uvStride + s.x / 2;
        EXPECT_SAME_BYTES((Bytes{picture.y[3 * kStride + s.x + 1], picture.u[chroma], picture.v[chroma]}),
                          (Bytes{s.y, s.u, s.v}));
      }
      // A stride two below the width must be refused.
      picture.yStride = kWidth - 2;
      EXPECT_EQ(unit.Process(&picture, &picture), 0xC8000015);
    }
  }
}

TEST(Renovation, RefusesBadRecords) {
  ExpectRefusals(IMG_RENOVATION, ImgRenovationParam{IMG_PATTERN_BARS, 704, 576, IMG_YUV_I420, 1},
                 {
                     {0xC8000007, [](auto& p) { p.width = 12304; }},
                     {0xC8000007, [](auto& p) { p.width = 712; }},
                     {0xC8000008, [](auto& p) { p.height = 0x80000000; }},
                     {0xC8000009, [](auto& p) { p.pattern = 5; }},
                     {0xC800000A, [](auto& p) { p.yuvType = IMG_YUV_NV12; }},
                     {0xC800000B, [](auto& p) { p.interlace = 3; }},
                     {0xC800000C, [](auto& p) { p.green = 256; }},
                     {0xC800000D, [](auto& p) { p.pattern = IMG_PATTERN_TEST_CARD; }},
                 });
}

TEST(GenerateImage, ARefusedRecordLeavesTheOldLayout) {
  EXPECT_EQ(Unit(IMG_GENERATE_IMAGE, ImgGenerateImageParam{IMG_PATTERN_SOLID, 32, 2}).OpenStatus(),
            0xC3400004);
  EXPECT_EQ(Unit(IMG_GENERATE_IMAGE, ImgGenerateImageParam{IMG_PATTERN_BARS, 31, 2}).OpenStatus(),
            0xC0400017);

  ImgGenerateImageParam param{IMG_PATTERN_BARS, 32, 2};
  Unit unit(IMG_GENERATE_IMAGE, param);
  const Buffer before = Generate(unit, 96, 0);
  // Had this size been taken over, the next drawing would not fit its 96 bytes. The different
  // prefill shows that the old layout is still drawn in full, and since param now holds 1000,
  // reading back 32 shows that the status comes from the unit.
  param = {IMG_PATTERN_BARS, 1000, 1000};
  EXPECT_EQ(unit.SetParam(&param), 0xC8000007);
  EXPECT_SAME_BYTES(Generate(unit, 96, 1), before);
  ASSERT_EQ(unit.GetStatus(&param), kOk);
  EXPECT_EQ(param.width, 32U);
}

}  // namespace
}  // namespace ormix::test
