// Whole streams through the exported functions, against the pictures of an independent decoder.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/channels.h"
#include "support/h264_decoder.h"

namespace ormix::test {
namespace {

// digests holds one entry per picture in output order; firstFailure stays kOk unless the open or a
// call fails.
struct Outcome {
  std::vector<std::string> digests;
  Bytes lastPicture;
  Status firstFailure = kOk;
};

Outcome DecodeDirect(const Stream& stream) {
  Channels unit({ChannelParam(stream, &kDirectMode)});
  unit.in.inputs[0].decoderFlags = stream.decoderType == MPEG4_DEC ? VID_MPEG4_DEBLOCK_LEAST : 0;
  const VidDecOutput& out = unit.out.outputs[0];
  Outcome outcome{.firstFailure = unit.OpenStatus()};
  // Once the inputs run out, empty spans follow until the output carries the end flag, which
  // brings out pictures the decoder still holds. A failed open skips the loop.
  for (size_t i = 0; outcome.firstFailure == kOk && !out.endFlag; ++i) {
    const Status status = unit.Decode(0, i < stream.inputs.size() ? ByteSpan(stream.inputs[i]) : ByteSpan());
    if (status == kOk) outcome.digests.push_back(PictureDigest(out.width, out.height, out.picture));
    // VID_NO_PICTURE is no failure: it only means that this call gave nothing. Any other code but
    // kOk ends the loop.
    if (status != VID_NO_PICTURE) outcome.firstFailure = status;
  }
  outcome.lastPicture.assign(out.picture, out.picture + out.width * out.height * 3 / 2);
  return outcome;
}

// The expect word selects the check. A hexadecimal code needs no more than the status comparison,
// and so does a word that none of the branches knows.
void ExpectAsIndexed(const Vector& vector) {
  SCOPED_TRACE(vector.path);
  Outcome outcome = DecodeDirect(Stream(vector));
  ASSERT_EQ(outcome.firstFailure,
            vector.expect.starts_with("0x") ? std::stoul(vector.expect, nullptr, 16) : kOk);
  if (vector.expect.ends_with("-pictures")) {
    // stoul stops at the first character that is not a digit, so "12-pictures" gives 12.
    EXPECT_EQ(outcome.digests.size(), std::stoul(vector.expect));
  } else if (vector.expect == "near") {
    const Bytes references = ReadFile(vector.Beside(".yuv"));
    // Only the last picture is compared, with as many bytes from the end of the reference file,
    // and small rounding differences pass.
    EXPECT_LE(
        Deviation(outcome.lastPicture, std::span(references).last(outcome.lastPicture.size())).meanSquare,
        0.3);
  } else if (vector.expect == "exact") {
    EXPECT_TRUE(outcome.digests == ExpectedDigests(vector));
  } else if (vector.expect == "any-order") {
    EXPECT_TRUE(std::ranges::is_permutation(outcome.digests, ExpectedDigests(vector)));
  }
}

TEST(MultiDecStreams, TheSmallOnesGiveWhatTheirIndexSays) {
  for (const char* folder : {"h264", "mpeg4", "jpeg"}) {
    // A failed ASSERT leaves only ExpectAsIndexed, so the remaining streams are still decoded.
    for (const Vector& vector : ReadIndex(DataPath(folder))) ExpectAsIndexed(vector);
  }
}

TEST(MultiDecStreams, TheLargeOnesGiveWhatTheirIndexSays) {
  if (!HaveVectors()) GTEST_SKIP() << "the larger streams are not there";
  for (const char* folder : {"h264", "bench", "small/clips"}) {
    for (const Vector& vector : ReadIndex(VectorPath(folder))) ExpectAsIndexed(vector);
  }
}

}  // namespace
}  // namespace ormix::test
