// The MPEG-4 kernels that whole pictures do not pin down.
#include "mpeg4dec/kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::mpeg4 {
namespace {

using namespace test;

// The plain set comes first, and each later one has more instruction sets to choose kernels from.
constexpr CpuFeatureFlags kFeatureSets[] = {kPlainFeatures, kCpuValid | kCpuMmx,
                                            kCpuValid | kCpuMmx | kCpuSse, kSse2Features};

// Positions may repeat, and then the later value stays, so count is an upper limit on the nonzero
// coefficients. The lowest value is -limit - 1, so INT16_MAX covers the whole int16_t range.
Block RandomBlock(Random& random, int count, int32_t limit) {
  Block block{};
  for (int i = 0; i < count; ++i) block.values[random.Between(0, 63)] = random.Between(-limit - 1, limit);
  return block;
}

// The defining double sum in floating point, with coefficients stored row by row. A DC coefficient
// of 8 alone gives 8 * 0.125 = 1 at every sample.
double ExactIdct(const Block& block, int x, int y) {
  const auto basis = [](int frequency, int at) {
    return std::cos((2 * at + 1) * frequency * std::numbers::pi / 16) * (frequency ? 0.5 : std::sqrt(0.125));
  };
  double sum = 0;
  for (int i = 0; i < 64; ++i) {
    if (block.values[i] != 0) sum += block.values[i] * basis(i % 8, x) * basis(i / 8, y);
  }
  return sum;
}

TEST(Mpeg4Kernels, TheInverseDctsStayNearTheExactOne) {
  for (const CpuFeatureFlags features : kFeatureSets) {
    const Mpeg4DecKernelTable kernels = Mpeg4DecSelectKernels(features);
    Random random;
    for (int round = 0; round < 300; ++round) {
      // Every twelfth block is empty. The input is kept because the transform works in place.
      const Block input = RandomBlock(random, round % 12, 150);
      Block block = input;
      kernels.idct(block);
      for (int i = 0; i < 64; ++i)
        ASSERT_NEAR(block.values[i], ExactIdct(input, i % 8, i / 8), 0.62) << features;
    }
    // Only the SIMD transform rounds a half down, and only in rows 3 and 4.
    Block half{{4}};
    // A DC coefficient of 4 gives 4 / 8 = 0.5 everywhere, so 1 means rounded up and 0 rounded
    // down.
    kernels.idct(half);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(half.values[i], !((features & kCpuSse) && IsOneOf(i / 8, 3, 4)));
  }
}

TEST(Mpeg4Kernels, ThePlainInverseDctClampsHugeResults) {
  // Compares the listed columns with the exact result held to -256 to 255, and allows an error of
  // 1.
  const auto expectClamped = [](const Block& input, std::initializer_list<int> columns) {
    Block block = input;
    Mpeg4DecSelectKernels(kPlainFeatures).idct(block);
    for (const int x : columns) {
      for (int y = 0; y < 8; ++y)
        EXPECT_NEAR(block.values[8 * y + x], std::clamp(ExactIdct(input, x, y), -256.0, 255.0), 1);
    }
  };
  Block tall{};
  // Three vertical frequencies and no horizontal one, so all columns are alike. The top row would
  // be about 857 and must come out near 255.
  tall.values[8] = tall.values[24] = tall.values[40] = 2047;
  expectClamped(tall, {0, 7});
  // This row needs more than 32 bits inside. Columns 1 and 6 outgrow the 16 bits between the passes, and
  // wrap.
  expectClamped({{0, 2047, 0, -2047, 0, -2047, 0, -2047}}, {0, 2, 3, 4, 5, 7});
}

TEST(Mpeg4Kernels, DequantisersRoundAndSaturate) {
  const Mpeg4DecKernelTable kernels = Mpeg4DecSelectKernels(kPlainFeatures);
  const uint8_t matrix[64] = {16, 17, 17, 255, 255};
  const auto head = [](const Block& block) { return std::vector<int>(block.values, block.values + 5); };
  Block block{{100, 3, -2, 1000, -1000}};
  // The quantiser is 4 and the DC scaler 46. 100 * 46 saturates, 3 gives 4 * (2 * 3 + 1) - 1 = 27,
  // where the 1 is taken off for an even quantiser, and -2 gives -19.
  kernels.dequantH263Intra(block, 4, 46);
  EXPECT_EQ(head(block), (std::vector{2047, 27, -19, 2047, -2048}));
  block = {{-100, 1, -1, 1000, -1000}};
  // The level 1 with matrix entry 17 gives 2 * 17 * 3 / 16 = 6.4, cut to 6, and -1 is cut towards
  // zero as well. The sum of the results, -2049, is odd, so mismatch control leaves the last
  // coefficient at 0.
  kernels.dequantMpegIntra(block, 3, 46, matrix);
  EXPECT_EQ(head(block), (std::vector{-2048, 6, -6, 2047, -2048}));
  EXPECT_EQ(block.values[63], 0);

  // The level -1 gives -3 * 16 * quantiser / 16. An even sum, -6, flips the last coefficient to 1,
  // while the odd -3 leaves it.
  for (const auto& [quantiser, value, mismatch] : {std::tuple(2, -6, 1), std::tuple(1, -3, 0)}) {
    block = {{-1}};
    kernels.dequantMpegInter(block, quantiser, matrix);
    EXPECT_EQ(block.values[0], value);
    EXPECT_EQ(block.values[63], mismatch);
  }
}

TEST(Mpeg4Kernels, BlockMembersAgreeOnAnyLevels) {
  const auto run = [](CpuFeatureFlags features, int round) {
    const Mpeg4DecKernelTable kernels = Mpeg4DecSelectKernels(features);
    Random random(round);
    Block blocks[4];
    for (Block& block : blocks) block = RandomBlock(random, 100, random.OneOf({3, 300, 1100, INT16_MAX}));
    kernels.dequantH263Intra(blocks[0], 1 + round % 31, 8 + round % 39);
    kernels.dequantH263Inter(blocks[1], 1 + round % 31);
    // The random tail is a 16 x 8 area, the same for every feature set. putBlock fills its left
    // half and addBlock adds to its right half.
    Buffer result = Buffer::Random(sizeof blocks + 128, round);
    kernels.putBlock(blocks[2], result.end() - 128, 16);
    kernels.addBlock(blocks[3], result.end() - 120, 16);
    // The blocks are compared too, so members must also agree on what they leave in the
    // coefficients.
    std::memcpy(result.data(), blocks, sizeof blocks);
    return result;
  };
  // 124 rounds use each quantiser from 1 to 31 four times.
  for (int round = 0; round < 124; ++round) {
    for (const CpuFeatureFlags features : kFeatureSets)
      ASSERT_SAME_BYTES(run(features, round), run(kPlainFeatures, round));
  }
}

TEST(Mpeg4Kernels, DeinterlacingCopiesReplaceOnlyCombedLines) {
  // A vertical ramp 32 wide, whose first eight columns are combed. Chroma is taken from beside them.
  Buffer src(32 * 18);
  // There is a spare line above and below the macroblock, as a repair reads both neighbours. The
  // ramp ends at 17 * 17 * 2 / 3 = 192, so it fits a byte and stays clear of 250.
  for (size_t i = 0; i < src.size(); ++i)
    src[i] = i % 32 < 8 && i / 32 % 2 == 1 ? 250 : (i / 32) * (i / 32) * 2 / 3;
  const auto macroblock = [](uint8_t* first) { return MbSamples{first, first + 8, first + 8, 32}; };
  for (const CpuFeatureFlags features : {kPlainFeatures, kSse2Features}) {
    const Mpeg4DecKernelTable kernels = Mpeg4DecSelectKernels(features);
    for (const int firstRepaired : {0, 2}) {
      Buffer luma(256), u(64), v(64);
      (firstRepaired ? kernels.deinterlaceMbFirstRow : kernels.deinterlaceMb)(
          macroblock(src.data() + 32), {luma.data(), u.data(), v.data(), 16});
      for (int i = 0; i < 256; ++i) {
        const int x = i % 16, y = i / 16, at = 32 * (y + 1) + x;
        const bool repaired = x < 8 && y % 2 == 0 && y >= firstRepaired;
        ASSERT_EQ(luma[i], repaired ? (src[at - 32] + src[at + 32] + 1) / 2 : src[at]) << i;
      }
    }
  }
}

}  // namespace
}  // namespace ormix::mpeg4
