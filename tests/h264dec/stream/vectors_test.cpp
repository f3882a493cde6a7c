// Whole streams against the pictures of an independent decoder.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/h264_decoder.h"

namespace ormix::test {
namespace {

// The index entry's expect text picks one of three checks: a status in hex, the pictures in any
// order, or, for other text, the pictures in stream order.
void ExpectAsIndexed(const Vector& vector) {
  SCOPED_TRACE(vector.path);
  const Bytes stream = ReadFile(vector.path);
  H264Decoder decoder(vector.width, vector.height);
  ASSERT_EQ(decoder.OpenStatus(), kOk);
  DecodedStream decoded = DecodeStream(decoder, SplitAccessUnits(stream));

  // The hex form names the first failure alone; later failures and the pictures decoded are not
  // compared.
  if (vector.expect.starts_with("0x")) {
    ASSERT_FALSE(decoded.failures.empty());
    EXPECT_EQ(decoded.failures[0], std::stoul(vector.expect, nullptr, 16));
    return;
  }
  std::vector<std::string> expected = ExpectedDigests(vector);
  // Sorting both sides compares the digests as a collection, with repeats still counted.
  if (vector.expect == "any-order") {
    std::ranges::sort(expected);
    std::ranges::sort(decoded.digests);
  }
  EXPECT_EQ(decoded.failures, std::vector<Status>{});
  EXPECT_EQ(decoded.digests.size(), expected.size());
  // The four-iterator search stops at the end of the shorter range, so surplus pictures show up
  // only in the size check above, while a missing one is reported by its index.
  const auto firstWrong = std::ranges::mismatch(expected, decoded.digests).in1;
  EXPECT_TRUE(firstWrong == expected.end()) << "picture " << firstWrong - expected.begin();
}

void ExpectFolderAsIndexed(const std::string& folder) {
  const std::vector<Vector> vectors = ReadIndex(folder);
  // Without this, an empty index would pass with nothing decoded.
  ASSERT_FALSE(vectors.empty());
  for (const Vector& vector : vectors) {
    if (vector.decoderType == H264_DEC) ExpectAsIndexed(vector);
  }
}

TEST(H264Vectors, SmallStreams) { ExpectFolderAsIndexed(DataPath("h264")); }

TEST(H264Vectors, ConformanceStreams) {
  if (!HaveVectors()) GTEST_SKIP();
  ExpectFolderAsIndexed(VectorPath("h264"));
}

TEST(H264Vectors, CameraStreams) {
  if (!HaveVectors()) GTEST_SKIP();
  ExpectFolderAsIndexed(VectorPath("bench"));
}

}  // namespace
}  // namespace ormix::test
