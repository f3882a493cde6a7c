// The members of the colour converters' table against per-sample formulas.
#include "dsp/color_conv.h"

#include <gtest/gtest.h>

#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

// Runs the converter table of each processor feature level on generated pictures and compares the
// bytes with formulas worked out per sample. One I420 picture goes to RGB24 and UYVY, then both
// packed pictures come back to I420. The comb repair is tested apart, on three chosen members
// whose answers differ.
constexpr int kHeight = 6;

TEST(ColorConv, PackedPicturesComeFromI420AndGoBack) {
  for (const CpuFeatureFlags features : FeatureLevels()) {
    const ColorConvKernelTable table = ColorConvSelectKernels(features);
    for (int width = 2; width < 44; width += 2) {
      const Buffer i420 = Buffer::Random(width * kHeight * 3 / 2, width);
      const ConstYuvPlanes yuv = TightI420(i420.data(), width, kHeight);
      Buffer rgb(3 * width * kHeight), uyvy(2 * width * kHeight), back(i420.size());
      // The negative stride starts at the last row, so picture row 0 lands in row 5, and the check
      // below indexes kHeight - 1 - row.
      table.i420ToRgb24(rgb.end() - 3 * width, -3 * width, yuv);
      table.i420ToUyvy(uyvy.data(), 2 * width, yuv);
      for (int i = 0; i < width * kHeight; ++i) {
        const int x = i % width, row = i / width;
        const int y = yuv.y.data[i] - 16, u = yuv.u.Row(row / 2)[x / 2] - 128,
                  v = yuv.v.Row(row / 2)[x / 2] - 128;
        // The plain member works with 13 fraction bits, the others with 6. For y = 219 and neutral
        // chroma that gives 254 against 253.
        const int fine[] = {9535 * y + 16531 * u, 9535 * y - 3203 * u - 6660 * v, 9535 * y + 13074 * v};
        const int coarse[] = {74 * y + 129 * u, 74 * y - 25 * u - 52 * v, 74 * y + 102 * v};
        for (int c = 0; c < 3; ++c) {
          ASSERT_EQ(rgb[3 * ((kHeight - 1 - row) * width + x) + c],
                    ClampToByte(features == kPlainFeatures ? fine[c] >> 13 : coarse[c] >> 6));
        }
        ASSERT_EQ(uyvy[2 * i], (x % 2 ? v : u) + 128);
        ASSERT_EQ(uyvy[2 * i + 1], y + 16);
      }

      // The mean of a chroma sample and one less is the sample.
      for (int i = 0; i < width * kHeight; ++i) uyvy[2 * i] -= i / width % 2 == i % 2 && uyvy[2 * i] > 0;
      // U was lowered on even rows and V on odd ones, so pairs such as 99 and 100 arrive in either
      // order. Only a mean rounded up gives 100 back.
      table.uyvyToI420(uyvy.data(), 2 * width, TightI420(back.data(), width, kHeight));
      ASSERT_SAME_BYTES(back, i420);

      Buffer byPlain(i420.size());
      table.rgb24ToI420(rgb.data(), 3 * width, TightI420(back.data(), width, kHeight));
      ColorConvSelectKernels(kPlainFeatures)
          .rgb24ToI420(rgb.data(), 3 * width, TightI420(byPlain.data(), width, kHeight));
      ASSERT_SAME_BYTES(back, byPlain);
    }
  }
}

TEST(ColorConv, CombRepairsDifferInTestAndRounding) {
  constexpr CpuFeatureFlags kMembers[] = {kPlainFeatures, kCpuValid | kCpuMmx, kSse2Features};
  constexpr int kKept = -1;
  const struct {
    uint8_t lines[4];
    int repaired[3];
  } cases[] = {
      {{10, 200, 13, 200}, {12, 11, 12}},        {{50, 50, 50, 50}, {kKept, 50, 50}},
      {{50, 52, 50, 52}, {kKept, 50, 50}},       {{10, 20, 30, 40}, {kKept, kKept, kKept}},
      {{10, 20, 10, 60}, {kKept, kKept, kKept}},
  };
  for (const auto& c : cases) {
    for (int member = 0; member < 3; ++member) {
      Buffer lines(32);
      for (int i = 0; i < 32; ++i) lines[i] = c.lines[i / 8];
      Buffer expected = lines;
      if (c.repaired[member] != kKept) std::memset(&expected[8], c.repaired[member], 8);
      // The result tells whether the second line was rewritten, even with equal bytes: four lines
      // of 50 give true from the last two members. The mean of 10 and 13 is 11 for the MMX member
      // and 12 for the others.
      EXPECT_EQ(ColorConvSelectKernels(kMembers[member]).fixComb8(&lines[8], 8), c.repaired[member] != kKept);
      EXPECT_SAME_BYTES(lines, expected);
    }
  }
}

}  // namespace
}  // namespace ormix::test
