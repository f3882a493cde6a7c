// IMG_FILTER_OSD against the direct 3 x 3 formula and points of its curve.
#include <gtest/gtest.h>

#include "ormix/bitmap.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

// A grey reference picture has its own value as mean luma.
ImgFilterOsdParam WithReference(const std::vector<uint32_t>& reference, uint32_t width) {
  // The record keeps a bare pointer into reference, so the vector has to outlive every use of the
  // record.
  return {.width = width,
          .height = static_cast<uint32_t>(reference.size() / width),
          .reference = reference.data(),
          .useReference = 1};
}

TEST(FilterOsd, SmoothsByTheDirectFormula) {
  // At 1 x 5 and 5 x 1 there is no inner pixel, so the output must be a plain copy of the input.
  for (const auto& [width, height] : {std::pair(1, 5), {5, 1}, {3, 3}, {261, 4}}) {
    for (const int k : {0, 8, 11, 12, 255}) {
      const std::vector<uint32_t> grey(width * height, 0x808080);
      ImgFilterOsdParam param = WithReference(grey, width);
      param.centreWeight = k;
      Unit unit(IMG_FILTER_OSD, param);
      // All bytes at 255 with weight 11 make the sum 19 * 255, which divided by 19 is exactly 255.
      // A division by an approximate reciprocal that falls short would show as 254.
      const Buffer in = k == 11 ? Buffer(4 * width * height, 255) : Buffer::Random(4 * width * height);
      // The border is expected to be copied from the input, fourth bytes included, whereas the
      // fourth byte of an inner pixel must keep the 7 that was there.
      Buffer out(in.size(), 7), expected = in;
      const ImgBufferPair pair{in.data(), out.data()};
      ASSERT_EQ(unit.Process(&pair, &pair), kOk);

      for (int y = 1; y < height - 1; ++y) {
        for (int x = 4; x < 4 * (width - 1); ++x) {
          int sum = 0;
          // n walks the 3 x 3 square row by row and 4 is its centre. x counts bytes, so a
          // neighbouring column is 4 away.
          for (int n = 0; n < 9; ++n)
            sum += (n == 4 ? k : 1) * in[4 * width * (y + n / 3 - 1) + x + 4 * (n % 3 - 1)];
          expected[4 * width * y + x] = x % 4 == 3 ? 7 : sum / (k + 8);
        }
      }
      EXPECT_SAME_BYTES(out, expected) << width << " x " << height << ", weight " << k;
    }
  }
}

TEST(FilterOsd, TheCurvePivotsOnTheKeptMean) {
  // The points turn about 128. Positive contrasts other than 128 fit a whole-number slope of 128 /
  // (128 - contrast): 64 gives 2, so 100 becomes 128 - 2 * 28 = 72, and 63 gives 1, so only the
  // brightness counts.
  const struct {
    int16_t brightness, contrast;
    uint8_t in, out;
  } points[] = {{20, 0, 240, 255},  {-20, 63, 30, 10},  {-20, 0, 10, 0}, {0, 128, 127, 0},
                {0, 128, 128, 255}, {0, 64, 100, 72},   {0, -64, 0, 64}, {0, -64, 255, 192},
                {5, -128, 9, 133},  {0, 200, 100, 156}, {0, 300, 3, 128}};
  const std::vector<uint32_t> grey(9, 0x808080);
  Unit unit(IMG_FILTER_OSD, WithReference(grey, 3));
  for (const auto& point : points) {
    // No reference is given here, so the mean of 128 has to survive from the opening.
    const ImgFilterOsdParam param{1, point.brightness, point.contrast, 3, 3};
    ASSERT_EQ(unit.SetParam(&param), kOk);
    Buffer in(36, point.in), out(36);
    const ImgBufferPair pair{in.data(), out.data()};
    ASSERT_EQ(unit.Process(&pair, &pair), kOk);
    // Byte 16 starts the only inner pixel of a 3 x 3 picture. The flat input makes smoothing
    // neutral, leaving the curve alone to be tested.
    EXPECT_EQ(out[16], point.out) << "point " << &point - points;
  }
}

TEST(FilterOsd, NeedsAReferenceThatIsNotBlack) {
  Buffer in(36), out(36);
  const ImgBufferPair pair{in.data(), out.data()}, noOutput{in.data(), nullptr};
  const std::vector<uint32_t> black(9), red(9, 0xFF0000);
  Unit unit(IMG_FILTER_OSD, WithReference(black, 3));
  EXPECT_EQ(unit.Process(&pair, &pair), 0xC480000A);

  ImgFilterOsdParam param = WithReference(red, 3);
  ASSERT_EQ(unit.SetParam(&param), kOk);
  param.height = 0;
  EXPECT_EQ(unit.SetParam(&param), 0xC480000E);
  param.reference = nullptr;
  EXPECT_EQ(Unit(IMG_FILTER_OSD, param).OpenStatus(), 0xC480000A);
  EXPECT_EQ(unit.Process(&noOutput, &pair), 0xC4800005);
  // The refused calls before this must leave the unit running with its last accepted record.
  EXPECT_EQ(unit.Process(&pair, &pair), kOk);
  EXPECT_EQ(unit.GetStatus(&param), 0xC4800009);
}

}  // namespace
}  // namespace ormix::test
