// IMG_RGBTOYUV against a per-pixel model, and the model against BT.601.
#include <algorithm>
#include <array>

#include "imagelib/convert/rgbtoyuv_kernels.h"
#include "ormix/convert.h"
#include "support/buffer.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

constexpr ImgRgbToYuvParam kGood{32, 16, 32, 24, 32, 16, 32, IMG_YUV_I420, 0, 77};

using Triple = std::array<int, 3>;

// Of the sums of so many pixels.
Triple StudioYuv(int r, int g, int b, int pixels) {
  // Four pixels arrive as a sum four times too large, so two more bits of shift take the mean and
  // scale it in one step, with a single rounding.
  const int shift = pixels == 4 ? 10 : 8;
  // White gives 220 * 255 >> 8 = 219, plus 16 is 235. The chroma weights add up to 0, so grey
  // lands on 128.
  return {((66 * r + 129 * g + 25 * b) >> shift) + 16, ((112 * b - 74 * g - 38 * r) >> shift) + 128,
          ((112 * r - 94 * g - 18 * b) >> shift) + 128};
}

Triple FullYuv(int r, int g, int b) {
  // Adding 128 rounds to nearest. Pure blue would reach 128 + 128 = 256 in the second sample,
  // hence the upper limit; the lowest chroma is 1, so no lower one is needed.
  return {(29 * b + 150 * g + 76 * r + 128) >> 8,
          std::min(255, ((128 * b - 84 * g - 43 * r + 128) >> 8) + 128),
          std::min(255, ((128 * r - 20 * b - 107 * g + 128) >> 8) + 128)};
}

// Lines are padded to four bytes: 15 pixels of 24 bits take 45 bytes and are stored in 48.
int LineBytes(const ImgRgbToYuvParam& p) { return (p.srcStride * p.bitsPerPixel + 31) / 32 * 4; }

void Model(const ImgRgbToYuvParam& p, bool studio, const Buffer& rgb, Buffer& yuv) {
  const auto pixel = [&](int x, int y) -> Triple {
    const uint8_t* at =
        rgb.data() + (p.bottomUp ? p.srcHeight - 1 - y : y) * LineBytes(p) + x * p.bitsPerPixel / 8;
    // Blue comes first in memory, while the triple runs red, green, blue.
    if (p.bitsPerPixel != 16) return {at[2], at[1], at[0]};
    const int word = at[0] + 256 * at[1];
    // The low bits are left at zero, so full red or blue is 248 and full green 252.
    return {word / 2048 * 8, word / 32 % 64 * 4, word % 32 * 8};
  };
  const int area = p.dstStride * p.dstHeight;
  for (int y = 0; y < p.srcHeight; ++y) {
    for (int x = 0; x < p.srcWidth; ++x) {
      const auto [r, g, b] = pixel(x, y);
      Triple samples = studio ? StudioYuv(r, g, b, 1) : FullYuv(r, g, b);
      yuv[y * p.dstStride + x] = samples[0];
      if (x % 2 || y % 2) continue;
      Triple sum{};
      // Twelve steps visit three components of a 2 by 2 block, which is why width and height must
      // be even.
      for (int i = 0; i < 12; ++i) sum[i % 3] += pixel(x + i / 3 % 2, y + i / 6)[i % 3];
      // Studio range takes chroma from the whole block. Full range keeps the value of the top left
      // pixel.
      if (studio) samples = StudioYuv(sum[0], sum[1], sum[2], 4);
      for (const int i : {1, 2})
        yuv[area + (i - 1) * (area / 4) + y / 2 * (p.dstStride / 2) + x / 2] = samples[i];
    }
  }
}

TEST(RgbToYuv, EveryDepthStrideAndLineOrderEqualsTheModel) {
  Random random;
  Unit unit(IMG_RGBTOYUV, kGood);
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    const int width = random.OneOf({2, 14, 16, 18, 48, 360}), height = 2 * random.Between(1, 4);
    const ImgRgbToYuvParam p{width,
                             height,
                             width + random.OneOf({0, 0, 1, 7}),
                             random.OneOf({16U, 24U, 32U}),
                             width,
                             height,
                             width + random.OneOf({0, 0, 1, 6}),
                             IMG_YUV_I420,
                             random.OneOf({0U, 5U}),
                             0};
    ASSERT_EQ(unit.SetParam(&p), kOk);
    Buffer rgb = Buffer::Random(LineBytes(p) * height, round);
    // A quarter of the rounds use just 0 and 255, to drive the sums to their extremes.
    if (round % 4 == 0)
      std::for_each(rgb.begin(), rgb.end(), [](uint8_t& byte) { byte = byte < 100 ? 0 : 255; });
    const int area = p.dstStride * height;
    // The filler makes a write into the padding of a line show up, as expected starts with the
    // same bytes.
    Buffer yuv(area + area / 4 * 2, 0x55), expected = yuv, stray(1);
    const ImgRgbToYuvInput input{rgb.data()};
    // In odd rounds u already holds a pointer; the asserts below want it replaced by the place
    // behind the luma, just as a null one is.
    ImgRgbToYuvOutput output{yuv.data(), round % 2 ? stray.data() : nullptr, nullptr};
    ASSERT_EQ(unit.Process(&input, &output), kOk);
    // The unit is expected to give full range for 16 bits and studio range for the other depths.
    Model(p, p.bitsPerPixel != 16, rgb, expected);
    ASSERT_SAME_BYTES(yuv, expected);
    ASSERT_EQ(output.u, yuv.data() + area);
    ASSERT_EQ(output.v, output.u + area / 4);
  }
}

TEST(RgbToYuv, OnlyAProcessorWithoutSseGivesFullRange) {
  for (const uint32_t bits : {24, 32}) {
    const ImgRgbToYuvParam p{34, 4, 36, bits, 34, 4, 34, IMG_YUV_I420, 0, 0};
    const Buffer rgb = Buffer::Random(LineBytes(p) * 4);
    for (const CpuFeatureFlags features : FeatureLevels()) {
      const ImgRgbToYuvKernelTable table = ImgRgbToYuvSelectKernels(features);
      Buffer yuv(34 * 6), expected = yuv;
      (bits == 24 ? table.rgb24 : table.rgb32)({rgb.data(), LineBytes(p), nullptr},
                                               TightI420(yuv.data(), 34, 4));
      // This is the one place where 24 and 32 bits are compared with the full-range formulas, for
      // the plain kernels.
      Model(p, features != kPlainFeatures, rgb, expected);
      EXPECT_SAME_BYTES(yuv, expected) << bits << " bits, features " << features;
    }
  }
}

TEST(RgbToYuv, TheModelIsBt601RoundedDown) {
  EXPECT_EQ(StudioYuv(255, 255, 255, 1), (Triple{235, 128, 128}));
  EXPECT_EQ(FullYuv(248, 0, 0), (Triple{74, 86, 252}));
  Random random;
  for (int round = 0; round < 2000; ++round) {
    const int r = random.Between(0, 255), g = random.Between(0, 255), b = random.Between(0, 255);
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    const double exact[] = {16 + luma * 219 / 255, 128 + (b - luma) / 1.772 * 224 / 255,
                            128 + (r - luma) / 1.402 * 224 / 255};
    // The model rounds down and so lies half a step low on average; the 0.5 centres the error
    // before it is bounded.
    for (int i = 0; i < 3; ++i) ASSERT_NEAR(StudioYuv(r, g, b, 1)[i] + 0.5, exact[i], 1.1);
  }
}

// Strides of 31 are below the width of 32, and a target height of 18 does not match the source's
// 16. The width of 12290 is the one case whose first code is kOk.
TEST(RgbToYuv, RefusesBadRecords) {
  ExpectRefusals(
      IMG_RGBTOYUV, kGood,
      {
          {0xC8C00004, [](auto& p) { p.srcHeight = 15; }, 0xC8C00010},
          {0xC8C00005, [](auto& p) { p.srcStride = 31; }, 0xC8C00011},
          {0xC8C00006, [](auto& p) { p.dstHeight = 18; }, 0xC8C00012},
          {0xC8C00007, [](auto& p) { p.dstStride = 31; }, 0xC8C00013},
          {0xC8C0000B, [](auto& p) { p.bitsPerPixel = 8; }, 0xC8C00014},
          {0xC8C0000C, [](auto& p) { p.dstYuvType = IMG_YUV_YV12; }, 0xC8C00015},
          {kOk, [](auto& p) { p.srcWidth = p.srcStride = p.dstWidth = p.dstStride = 12290; }, 0xC8C00010},
      });
}

}  // namespace
}  // namespace ormix::test
