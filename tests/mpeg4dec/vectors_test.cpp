// The MPEG-4 decoder against the pictures of an independent one.
#include <gtest/gtest.h>

#include "channel.h"
#include "support/files.h"
#include "support/mpeg4_stream.h"

namespace ormix::test {
namespace {

// The .yuv file may hold only the last pictures.
void ExpectNear(const Vector& vector, CpuFeatureFlags features) {
  const std::vector<Buffer> vops = SplitMpeg4Vops(ReadFile(vector.path));
  const Bytes references = ReadFile(vector.Beside(".yuv"));
  Mpeg4Channel channel(vector.width, vector.height, features);
  const size_t bytes = channel.picture.size();
  // At least one whole reference picture must be there, or the loop would compare nothing, and
  // there may be no more pictures than VOPs.
  ASSERT_TRUE(InRange(references.size(), bytes, bytes * vops.size()));
  for (size_t i = 0; i < vops.size(); ++i) {
    ASSERT_EQ(channel.Decode(vops[i]), kOk) << "VOP " << i;
    // Aligns the references with the end of the stream. With ten VOPs and three pictures, VOPs 0
    // to 6 are decoded but not compared, and VOP 7 has fromEnd = 3 * bytes, which selects the
    // first picture.
    const size_t fromEnd = (vops.size() - i) * bytes;
    if (fromEnd > references.size()) continue;
    const Deviation deviation(channel.picture, std::span(references).last(fromEnd).first(bytes));
    EXPECT_LE(deviation.meanSquare, 0.3) << "VOP " << i;
    EXPECT_LE(deviation.largest, 8) << "VOP " << i;
  }
}

void ExpectRefused(const Vector& vector) {
  Mpeg4Channel channel(vector.width, vector.height);
  int refusals = 0;
  // Decoding goes on after a refusal. VOPs may succeed in between, but each failure must have the
  // status that the index gives in hexadecimal, and there must be at least one.
  for (const Buffer& vop : SplitMpeg4Vops(ReadFile(vector.path))) {
    const Status status = channel.Decode(vop);
    if (status == kOk) continue;
    EXPECT_EQ(status, std::stoul(vector.expect, nullptr, 16));
    ++refusals;
  }
  EXPECT_GT(refusals, 0);
}

void ExpectWhatTheIndexSays(const std::string& folder) {
  const std::vector<Vector> vectors = ReadIndex(folder);
  ASSERT_FALSE(vectors.empty());
  for (const Vector& vector : vectors) {
    SCOPED_TRACE(vector.path);
    if (vector.expect != "near") {
      ExpectRefused(vector);
      continue;
    }
    // Both sets of processor features must meet the same tolerances.
    for (const CpuFeatureFlags features : {kPlainFeatures, kSse2Features}) ExpectNear(vector, features);
  }
}

TEST(Mpeg4Vectors, TheLastPicturesAreNear) { ExpectWhatTheIndexSays(DataPath("mpeg4")); }

TEST(Mpeg4Vectors, AllPicturesAreNear) {
  if (!HaveVectors()) GTEST_SKIP() << "the larger streams are not there";
  ExpectWhatTheIndexSays(VectorPath("small/mpeg4"));
}

TEST(Mpeg4Vectors, TheFootageDecodes) {
  if (!HaveVectors()) GTEST_SKIP() << "the larger streams are not there";
  const std::vector<Buffer> vops = SplitMpeg4Vops(ReadFile(VectorPath("bench/d1.m4v")));
  EXPECT_EQ(vops.size(), 200U);
  Mpeg4Channel channel(720, 576);
  // Looks at the status alone; there are no pictures to compare with here.
  for (const Buffer& vop : vops) ASSERT_EQ(channel.Decode(vop), kOk);
}

}  // namespace
}  // namespace ormix::test
