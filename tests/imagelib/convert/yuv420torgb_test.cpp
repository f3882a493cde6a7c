// IMG_YUV420_TO_RGB against a per-pixel model, and the model against BT.601.
#include <algorithm>
#include <array>

#include "imagelib/convert/yuv420torgb_kernels.h"
#include "ormix/convert.h"
#include "support/buffer.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

constexpr ImgYuv420ToRgbParam kGood{32, 16, 2, 4, 10, 6, 24};

// The results are not limited to a byte, because the 16-bit path adds its carry before it clamps.
// White gives 298 * 219 >> 8 = 254.
std::array<int, 3> BlueGreenRed(int y, int u, int v) {
  const int luma = 298 * (y - 16);
  return {(luma + 517 * (u - 128)) >> 8, (luma - 100 * (u - 128) - 208 * (v - 128)) >> 8,
          (luma + 409 * (v - 128)) >> 8};
}

void Model(const ImgYuv420ToRgbParam& p, bool topDown, const Buffer& yuv, Buffer& rgb) {
  const int area = p.width * p.height, pixelBytes = p.bitsPerPixel / 8;
  for (int y = 0; y < p.windowHeight; ++y) {
    const int line = p.windowTop + y;
    // The carry starts from zero on each line of the window, so it depends on where the window
    // begins.
    std::array<int, 3> carry{};
    for (int x = 0; x < p.windowWidth; ++x) {
      const int chroma = area + std::min(p.windowTop / 2 + y / 2, p.height / 2 - 1) * (p.width / 2) +
                         std::min(p.windowLeft / 2 + x / 2, p.width / 2 - 1);
      // A picture one pixel wide or high has no chroma samples to read, so the index worked out
      // above is not used.
      const bool grey = p.width == 1 || p.height == 1;
      auto c = BlueGreenRed(yuv[line * p.width + p.windowLeft + x], grey ? 128 : yuv[chroma],
                            grey ? 128 : yuv[chroma + area / 4]);
      for (int i = 0; i < 3; ++i) {
        // For 16 bits the low three bits of each sum go on to the next pixel. Blue 13 stores 13 /
        // 8 = 1 and carries 5, so a second 13 becomes 18 and stores 2. Green carries three bits as
        // well, though it keeps six.
        if (pixelBytes == 2) carry[i] = (c[i] += carry[i]) & 7;
        c[i] = std::clamp(c[i], 0, 255);
      }
      const uint32_t pixel =
          pixelBytes == 2 ? c[0] / 8 + c[1] / 4 * 32 + c[2] / 8 * 2048 : c[0] | c[1] << 8 | c[2] << 16;
      std::memcpy(&rgb[((topDown ? line : p.height - 1 - line) * p.width + p.windowLeft + x) * pixelBytes],
                  &pixel, pixelBytes);
    }
  }
}

TEST(Yuv420ToRgb, WindowsOfAnySizeEqualTheModel) {
  Random random;
  Unit unit(IMG_YUV420_TO_RGB, kGood);
  for (int round = 0; round < 1500; ++round) {
    SCOPED_TRACE(round);
    ImgYuv420ToRgbParam p{random.OneOf({1, 2, 3, 16, 17, 18, 33, 64, 360}),
                          random.Between(1, 9),
                          0,
                          0,
                          0,
                          0,
                          random.OneOf({16U, 24U, 32U})};
    p.windowTop = random.OneOf({0, random.Between(0, p.height - 1)});
    p.windowLeft = random.OneOf({0, random.Between(0, p.width - 1)});
    p.windowWidth = random.OneOf({p.width - p.windowLeft, random.Between(1, p.width - p.windowLeft)});
    p.windowHeight = random.OneOf({p.height - p.windowTop, random.Between(1, p.height - p.windowTop)});
    ASSERT_EQ(unit.SetParam(&p), kOk);

    const int area = p.width * p.height;
    const Buffer yuv = Buffer::Random(area + area / 4 * 2, round);
    // The filler shows any write outside the window.
    Buffer rgb(area * p.bitsPerPixel / 8, 0x55), expected = rgb;
    const ImgYuv420ToRgbOption choices[] = {{1, 7}, {1, 0}, {2, 1}};
    // Of the four choices, {1, 7} alone is expected to turn the output top-down. A value of 0,
    // another first member and no option at all leave it bottom-up.
    const ImgYuv420ToRgbOptions options{0, round % 4 < 3 ? &choices[round % 4] : nullptr};
    const ImgYuv420ToRgbBuffers buffers{yuv.data(), rgb.data()};
    ASSERT_EQ(unit.Process(&buffers, &options), kOk);
    Model(p, round % 4 == 0, yuv, expected);
    ASSERT_SAME_BYTES(rgb, expected);
  }
}

// The 16-bit lanes are nearest to overflow at the ends of the ranges.
TEST(Yuv420ToRgb, EveryMemberIsExactForEveryChromaPair) {
  // 512 by 512 pixels have 65536 chroma samples, one for each pair of U and V.
  constexpr int kSide = 512, kArea = kSide * kSide;
  Buffer yuv = Buffer::Random(kArea * 3 / 2);
  for (int i = 0; i < kArea / 4; ++i) {
    uint8_t* block = &yuv[i / 256 * 2 * kSide + i % 256 * 2];
    // Each 2 by 2 block has luma 0 and 255 side by side on its first line, so both extremes meet
    // each chroma pair; its second line stays random.
    block[0] = 0, block[1] = 255;
    yuv[kArea + i] = i % 256, yuv[kArea * 5 / 4 + i] = i / 256;
  }
  for (const uint32_t bits : {16, 24, 32}) {
    Buffer expected(kArea * bits / 8);
    Model({kSide, kSide, 0, 0, kSide, kSide, bits}, true, yuv, expected);
    for (const CpuFeatureFlags features : FeatureLevels()) {
      const ImgYuv420ToRgbKernelTable table = ImgYuv420ToRgbSelectKernels(features);
      const ImgYuv420ToRgbKernel kernel = bits == 16 ? table.rgb565 : bits == 24 ? table.rgb24 : table.rgb32;
      Buffer rgb(expected.size(), 0x55);
      kernel(TightI420<const uint8_t>(yuv.data(), kSide, kSide), rgb.data(), kSide * bits / 8);
      EXPECT_SAME_BYTES(rgb, expected) << bits << " bits, features " << features;
    }
  }
}

TEST(Yuv420ToRgb, TheModelIsBt601RoundedDown) {
  EXPECT_EQ(BlueGreenRed(235, 128, 128), (std::array{254, 254, 254}));
  Random random;
  for (int round = 0; round < 2000; ++round) {
    // The values keep to the studio ranges, for which the exact formula is meant. Green is solved
    // from luma, red and blue.
    const int y = random.Between(16, 235), u = random.Between(16, 240), v = random.Between(16, 240);
    const double luma = (y - 16) * 255.0 / 219;
    const double blue = luma + 1.772 * (u - 128) * 255 / 224, red = luma + 1.402 * (v - 128) * 255 / 224;
    const double exact[] = {blue, (luma - 0.299 * red - 0.114 * blue) / 0.587, red};
    for (int i = 0; i < 3; ++i) ASSERT_NEAR(BlueGreenRed(y, u, v)[i] + 0.5, exact[i], 1);
  }
}

TEST(Yuv420ToRgb, RefusesBadRecords) {
  ExpectRefusals(IMG_YUV420_TO_RGB, kGood,
                 {
                     {0xC1000066, [](auto& p) { p.height = INT32_MIN; }, 0xC1000071},
                     {0xC1000067, [](auto& p) { p.windowTop = 16, p.windowLeft = 32; }, 0xC1000072},
                     {0xC1000068, [](auto& p) { p.windowLeft = -1; }, 0xC1000073},
                     {0xC100006A, [](auto& p) { p.windowWidth = 29, p.windowHeight = 0; }, 0xC1000075},
                     {0xC1000069, [](auto& p) { p.windowHeight = 15; }, 0xC1000074},
                     {0xC100006B, [](auto& p) { p.bitsPerPixel = 8; }, 0xC1000076},
                 });
}

}  // namespace
}  // namespace ormix::test
