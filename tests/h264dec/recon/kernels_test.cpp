// Every SSSE3 member against its plain one, on random and extreme input.
#include "h264dec/recon/kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "support/buffer.h"

namespace ormix::h264 {
namespace {

using test::Buffer;
using test::Random;

// Odd, so that successive rows start at different alignments; 16 rows in a row meet every offset
// modulo 16.
constexpr ptrdiff_t kStride = 53;

class H264Kernels : public ::testing::Test {
 protected:
  void SetUp() override {
    if ((CpuGetFeatures() & kCpuSsse3) == 0) GTEST_SKIP() << "no SSSE3";
  }

  // Noise; only black and white; or a nearly flat area, which passes the deblocking thresholds.
  Buffer Samples(size_t size) {
    Buffer samples(size);
    // Kinds 2 and 3 both give the nearly flat area, so half of the buffers can pass the deblocking
    // thresholds.
    const int kind = random_.Between(0, 3);
    const int level = random_.OneOf({0, 255, random_.Between(0, 255)});
    const int swing = random_.OneOf({1, 3, 8, 20});
    for (uint8_t& sample : samples) {
      const int value = kind == 0   ? random_.Between(0, 255)
                        : kind == 1 ? random_.OneOf({0, 255})
                                    : level + random_.Between(-swing, swing);
      sample = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
    return samples;
  }

  // Where call(table, block) leaves other samples with the SSSE3 table than with the plain one. The luma
  // block has four rows above it, and Cb and Cr lie to its right.
  template <class Call>
  std::string Mismatch(Call call, const Buffer& before) {
    // Both tables start from the same samples, and whole buffers are compared, so a write outside
    // the block shows as well.
    Buffer results[2] = {before, before};
    for (int i = 0; i < 2; ++i) {
      uint8_t* y = results[i].data() + 4 * kStride + 4;
      // The call runs once per table. Random values must be drawn before it, or the two runs would
      // get different input.
      call(tables_[i], BlockSamples{y, kStride, y + 20, kStride, y + 36});
    }
    return test::Difference(results[1], results[0]);
  }
  template <class Call>
  std::string Mismatch(Call call) {
    // Four rows above the block, its 16 rows and one below.
    return Mismatch(call, Samples(21 * kStride));
  }

  Random random_;
  // The first entry is the plain table, the second the one for this machine; Mismatch relies on
  // that order.
  const H264DecKernelTable tables_[2] = {H264DecSelectKernels(kCpuValid),
                                         H264DecSelectKernels(CpuGetFeatures())};
};

// The sources end with the last byte that a kernel may read.
TEST_F(H264Kernels, Interpolation) {
  // Eight rounds for each combination of 64 fractions, two blends and three slots. Chroma uses all
  // six bits of the fraction, luma the low four.
  for (int round = 0; round < 64 * 6 * 8; ++round) {
    const int fraction = round % 64;
    const int blend = round / 64 % 2;
    const int slot = round / 128 % 3;
    const int height = random_.OneOf({4, 8, 16});
    // The block starts at row 2 and column 2, because the six taps reach two samples back and
    // three ahead. That makes height + 5 rows, the last one cut after 24 bytes.
    const Buffer luma = Samples((height + 4) * kStride + 24);
    // Chroma interpolates between two rows, so one row follows the height / 2 rows of the block.
    const Buffer cb = Samples(height / 2 * kStride + 16);
    const Buffer cr = Samples(cb.size());
    ASSERT_EQ(Mismatch([&](const H264DecKernelTable& table, const BlockSamples& dst) {
                table.lumaMc[blend][slot][fraction % 16](dst.y, kStride, luma.data() + 2 * kStride + 2,
                                                         kStride, height);
                table.chromaMc[blend][slot](dst, cb.data(), cr.data(), kStride, height / 2, fraction);
              }),
              "")
        << "fraction " << fraction << ", blend " << blend << ", slot " << slot;
  }
}

// Columns and rows that follow the signs of the taps, or oppose them, give the largest sums there are.
TEST_F(H264Kernels, CentreSamplesAtTheLimitsOfTheirSums) {
  // Each bit says whether one of six successive rows follows the tap signs or opposes them, and
  // all 64 patterns are tried.
  for (int rowSigns = 0; rowSigns < 64; ++rowSigns) {
    Buffer luma(20 * kStride + 24);
    for (size_t i = 0; i < luma.size(); ++i) {
      // The taps 1, -5, 20, 20, -5, 1 are negative at positions 1 and 4, hence the remainder of 3.
      // A row that follows them sums to 255 * 42 = 10710, one that opposes them to 255 * -10 =
      // -2550. Over the columns the extremes are 42 * 10710 + 10 * 2550 = 475320 and -10 * 10710 -
      // 42 * 2550 = -214200, far outside 16 bits.
      const bool positiveTap = i % kStride % 3 != 1;
      luma[i] = positiveTap == ((rowSigns >> (i / kStride % 6) & 1) != 0) ? 255 : 0;
    }
    ASSERT_EQ(Mismatch([&](const H264DecKernelTable& table, const BlockSamples& dst) {
                // Fraction 10 is 2 + 4 * 2, half a sample in both directions, so both filter
                // passes run.
                table.lumaMc[kPut][0][10](dst.y, kStride, luma.data() + 2 * kStride + 2, kStride, 16);
              }),
              "")
        << rowSigns;
  }
}

TEST_F(H264Kernels, Weighting) {
  const auto weight = [&] {
    // 128 is a legal weight that no longer fits in a signed byte, which matters to byte-wise
    // multiplication.
    return static_cast<int16_t>(random_.OneOf({-128, -64, 0, 1, 64, 127, 128, random_.Between(-128, 128)}));
  };
  for (int round = 0; round < 4000; ++round) {
    const int slot = round % 4;
    const bool two = round / 4 % 2 != 0;
    const int height = random_.OneOf({2, 4, 8, 16});
    // The offset stops at 127, unlike the weights. Two predictions shift by one bit more, so their
    // shift is 1 to 8 and that of a single one 0 to 7.
    const SampleWeights weights = {weight(), weight(), std::min<int16_t>(weight(), 127),
                                   static_cast<int16_t>(random_.Between(0, 7) + (two ? 1 : 0))};
    // The second prediction has a stride of 16 and ends with the last sample of its last row, so
    // that nothing after it may be read.
    const Buffer second = Samples((height - 1) * 16 + (16 >> slot));
    ASSERT_EQ(Mismatch([&](const H264DecKernelTable& table, const BlockSamples& dst) {
                two ? table.weightedBiPred[slot](dst.y, kStride, second.data(), 16, height, weights)
                    : table.weightedUniPred[slot](dst.y, kStride, height, weights);
              }),
              "")
        << weights.w0 << ' ' << weights.w1 << ' ' << weights.offset << ' ' << weights.shift;
  }
}

// Few or many coefficients, with magnitudes on both sides of every 16-bit limit.
TEST_F(H264Kernels, Transforms) {
  for (int round = 0; round < 6000; ++round) {
    const int count = random_.OneOf({1, 2, 5, 64});
    // Dividing by the count keeps the sum of all magnitudes near 13999 or 16000: five coefficients
    // get up to 2799 or 3200 each. 32767 ignores the count and lets the sums overflow.
    const int largest = random_.OneOf({300, 13999 / count, 16000 / count, 32767});
    const auto value = [&] {
      // -largest - 1 reaches -32768, the one value whose negation does not fit in 16 bits.
      return static_cast<int16_t>(random_.OneOf({-largest - 1, largest, random_.Between(-largest, largest)}));
    };
    alignas(16) int16_t coef[64] = {};
    unsigned coded = 0;
    for (int i = 0; i < count; ++i) {
      const int at = random_.Between(0, 63);
      coef[at] = value();
      // Sets the bit of the 4x4 block that holds the coefficient; position 37 belongs to block 2.
      // Blocks with a clear bit are all zero.
      coded |= 1U << at / 16;
    }
    const QuadDc dc = {{value(), value(), value(), value()}};
    ASSERT_EQ(Mismatch([&](const H264DecKernelTable& table, const BlockSamples& dst) {
                // The five kernels write to separate places, the four quarters and planes of one
                // destination, so a single comparison covers them all.
                table.idct8x8Add(dst.y, kStride, coef);
                table.idct4x4QuadAdd(dst.y + 8, kStride, coef, coded);
                table.idct4x4QuadDcAdd(dst.y + 8 * kStride, kStride, coef, dc);
                table.dcQuadAdd(dst.cb, kStride, dc);
                table.idct4x4Add(dst.cr, kStride, coef);
              }),
              "")
        << "round " << round;
  }
}

TEST_F(H264Kernels, IntraPrediction) {
  for (unsigned round = 0; round < 14 * 200; ++round) {
    const unsigned mode = round % 14;
    const bool needsCorner = mode >= kIntraDiagonalDownRight && mode <= kIntraHorizontalDown;
    // These modes predict from the top left corner, so its bit is forced on for them; the other
    // availability bits stay random.
    const unsigned avail = (random_.Next() & 15) | (needsCorner ? kAvailTopLeft : 0);
    // The corner sample and 16 above the block; the kernels get a pointer to the second, so the
    // corner lies at index -1.
    Buffer top = Samples(17);
    Buffer before = Samples(21 * kStride);
    if (round % 5 == 0) {  // the steepest planes
      // The step falls right after the first half of the row: the corner plus 4 samples for
      // chroma, plus 8 for 16x16. For 16x16 the gradient sum then reaches 255 * (1 + ... + 8) =
      // 9180, or its negative.
      const int step = random_.OneOf({5, 9});
      const uint8_t first = random_.OneOf<uint8_t>({0, 255});
      for (int i = 0; i < 17; ++i) {
        top[i] = i < step ? first : 255 - first;
        // Row 3 lies just above the block, so the left neighbours repeat the top ones, corner
        // included. Filling whole rows serves all three planes at once.
        std::fill_n(before.data() + (3 + i) * kStride, kStride, top[i]);
      }
    }
    ASSERT_EQ(Mismatch(
                  [&](const H264DecKernelTable& table, const BlockSamples& dst) {
                    table.intraPred16x16(dst.y, kStride, top.data() + 1, mode % 7);
                    table.intraPredChroma(dst.cb, kStride, top.data() + 1, mode % 7);
                    table.intraPred8x8(dst.cr, kStride, top.data() + 1, mode, avail);
                    table.intraPred4x4(dst.cr + 10 * kStride, kStride, top.data() + 1, mode);
                  },
                  before),
              "")
        << "mode " << mode << ", avail " << avail;
  }
}

// Motion of few distinct values, so that blocks often agree, directly or crosswise.
H264DecMbMotion RandomMotion(Random& random, bool uniform, bool sliceB) {
  const auto component = [&] {
    // 3 and 4 lie on the two sides of the limit of one whole sample. 256 is 0 in its low byte, and
    // 32767 and -32768 are 65535 apart, which wraps to -1 in 16 bits.
    return static_cast<int16_t>(random.OneOf({0, 0, 0, 0, 0, 1, 2, -2, 3, 4, 256, 32767, -32768}));
  };
  H264DecMbMotion motion = {};
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    // A bit mask of the lists in use, at least one of them; the quadrant gets -1 in a list that it
    // does not use.
    const int lists = sliceB ? random.Between(1, 3) : 1;
    for (int list = 0; list < 2; ++list) {
      const auto ref = static_cast<int8_t>((lists >> list & 1) != 0 ? random.Between(0, 2) : -1);
      motion.ref[list][quadrant] = uniform && quadrant > 0 ? motion.ref[list][0] : ref;
    }
  }
  for (int list = 0; list < 2; ++list) {
    for (int i = 0; i < 16; ++i) {
      // Maps a 4x4 block to its quadrant: block 6 is in row 1 and column 2, so in quadrant 1.
      // Blocks without a reference keep the zero vector.
      if (motion.ref[list][i / 8 * 2 + i % 4 / 2] < 0) continue;
      motion.mv[list][i] = uniform && i > 0 ? motion.mv[list][0] : MotionVector{component(), component()};
    }
  }
  // Outside B slices list 1 holds anything.
  if (!sliceB) std::memset(motion.mv[1], 0x55, sizeof motion.mv[1]);
  if (!sliceB) std::memset(motion.ref[1], 0x55, sizeof motion.ref[1]);
  return motion;
}

// Each macroblock meets the borders that the one before has left.
TEST_F(H264Kernels, Strengths) {
  // Each table carries its own left and top border from round to round, so the borders are
  // compared as well as the edges.
  MbBorder borders[2][2] = {};
  for (int round = 0; round < 40000; ++round) {
    const int slot = round < 10000 ? 0 : 1;
    // References 0 and 2 name the same picture, and list 1 has the two pictures the other way
    // round. Blocks can therefore agree under different indices or across the lists. Slot 0 never
    // gets B slices, slot 1 gets both kinds.
    const StrengthRules rules = {{{kNoPicture, 1, 2, 1}, {kNoPicture, 2, 1, 2}},
                                 slot == 1 && random_.Between(0, 3) != 0,
                                 random_.Between(0, 1) != 0};
    H264DecMbRecord mb = {};
    mb.mbType = random_.Between(0, 7) == 0 ? MbType::kPcm : MbType::kInterParts;
    mb.partition = random_.OneOf({Partition::k16x16, Partition::k8x8});
    mb.transform8x8 = random_.Between(0, 3) == 0;
    mb.lumaCoded =
        static_cast<uint16_t>(random_.OneOf({0, 0, 1 << random_.Between(0, 15), random_.Between(0, 0xFFFF)}));
    const H264DecMbMotion motion = RandomMotion(random_, mb.partition == Partition::k16x16, rules.sliceB);
    mb.motion = &motion;

    MbEdges edges[2] = {};
    for (int i = 0; i < 2; ++i)
      tables_[i].deblockStrength[slot](mb, rules, borders[i][0], borders[i][1], edges[i]);
    ASSERT_EQ(std::memcmp(&edges[0], &edges[1], sizeof edges[0]), 0) << "round " << round;
    ASSERT_EQ(std::memcmp(borders[0], borders[1], sizeof borders[0]), 0) << "round " << round;
  }
}

TEST_F(H264Kernels, Deblocking) {
  const auto byte = [&](int highest) {
    return static_cast<uint8_t>(random_.OneOf({highest, random_.Between(0, highest)}));
  };
  // Each of the three bytes is an index from 0 to 3 into the four limits below.
  const auto qp = [&] { return random_.Next() & 0x030303; };
  for (int round = 0; round < 4000; ++round) {
    EdgeLimits limits[4];
    for (EdgeLimits& entry : limits) entry = {{0, byte(13), byte(17), byte(25)}, byte(255), byte(18)};
    MbEdges edges = {{}, {qp(), qp()}, qp(), random_.Next() & 0xFF};
    for (auto& direction : edges.strength) {
      for (auto& edge : direction) std::generate_n(edge, 4, [&] { return random_.Between(0, 3); });
      // The strongest filter applies at macroblock edges alone, so it goes to the first edge of a
      // direction and to all four of its parts.
      if (random_.Between(0, 1) != 0) std::fill_n(direction[0], 4, kStrengthIntraMbEdge);
    }
    // Steps of any height at the edges, between areas that are flat enough to be filtered.
    Buffer before = Samples(21 * kStride);
    const int step = random_.OneOf({0, 255, random_.Between(0, 255)});
    for (size_t i = 0; i < before.size(); ++i) {
      // A checkerboard of 4x4 cells. The planes start at columns 4, 24 and 40 and at row 4, so the
      // cell borders fall on block edges. A step of 0 leaves the samples as they are, and 255
      // inverts every other cell.
      if ((i % kStride / 4 + i / kStride / 4) % 2 != 0)
        before[i] = static_cast<uint8_t>(std::abs(before[i] - step));
    }
    ASSERT_EQ(Mismatch([&](const H264DecKernelTable& table,
                           const BlockSamples& dst) { table.deblockMb(dst, edges, limits, round % 8 != 0); },
                       before),
              "")
        << "round " << round;
  }
}

TEST_F(H264Kernels, Padding) {
  for (const int plane : {0, 1}) {
    const int border = kLumaBorder >> plane;
    const int width = 16 >> plane;
    EXPECT_EQ(Mismatch(
                  [&](const H264DecKernelTable& table, const BlockSamples& dst) {
                    // The doubled stride makes room for a border on both sides of the row, which
                    // 53 bytes could not hold.
                    table.padRows[plane](dst.y + border, 2 * kStride, width, 5);
                  },
                  Buffer::Random(21 * kStride)),
              "");
  }
}

}  // namespace
}  // namespace ormix::h264
