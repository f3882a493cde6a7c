/*
 * Checks the bit reader against codes written by the helpers of the slice rig. One test runs
 * through the lengths and bit offsets of Exp-Golomb codes, the other reads past the end of the
 * data.
 */
#include "h264dec/bit_reader.h"

#include <gtest/gtest.h>

#include "slice_rig.h"

namespace ormix::h264 {
namespace {

TEST(BitReader, ReadsExpGolombCodesOfEveryLengthAtEveryOffset) {
  for (int offset = 0; offset < 8; ++offset) {
    for (int zeros = 0; zeros < 32; ++zeros) {
      // With 3 leading zeros the unsigned codes run from 7 to 14, so both ends are read; the
      // signed codes for 7 and -7 are equally long.
      const uint64_t smallest = (uint64_t{1} << zeros) - 1;
      const auto magnitude = static_cast<int64_t>(smallest);
      const std::vector<uint8_t> rbsp =
          ToRbsp(Zeros(offset) + Ue(smallest) + Ue(2 * smallest) + Se(magnitude) + Se(-magnitude));
      H264DecBitReader reader(rbsp.data(), rbsp.size());
      EXPECT_EQ(reader.Read(offset), 0U);
      EXPECT_EQ(reader.ReadUe(), smallest);
      EXPECT_EQ(reader.ReadUe(), 2 * smallest);
      EXPECT_EQ(reader.ReadSe(), magnitude);
      EXPECT_TRUE(reader.MoreData());
      EXPECT_EQ(reader.ReadSe(), -magnitude);
      EXPECT_FALSE(reader.MoreData());
    }
  }
}

TEST(BitReader, YieldsZerosBeyondTheEndAndSaysSo) {
  const std::vector<uint8_t> rbsp = {0xFF, 0xFF};
  H264DecBitReader reader(rbsp.data(), rbsp.size());
  EXPECT_EQ(reader.Read(16), 0xFFFFU);
  EXPECT_FALSE(reader.Overran());
  EXPECT_FALSE(reader.ReadFlag());
  EXPECT_TRUE(reader.Overran());
  EXPECT_EQ(reader.ReadUe(), H264DecBitReader::kBadCode);
  // Valid signed codes stop at 2^31 - 1 either way, which leaves INT32_MIN free to mark failure.
  EXPECT_EQ(reader.ReadSe(), INT32_MIN);
}

}  // namespace
}  // namespace ormix::h264
