// Worker threads: the same pictures in the same order, whatever their number and timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "channel.h"

namespace ormix::test {
namespace {

// Just large enough for threads, and tall, so that pictures overlap in time for many rows.
const H264Sps kTall{.widthMbs = 16, .heightMbs = 220, .fields = true};

void ExpectExactWithEveryCount(const Vector& vector) {
  const Bytes stream = ReadFile(vector.path);
  // Two, three and seven workers must give the digests stored with the vector, so the thread count
  // cannot show in the output.
  for (const uint32_t count : {2, 3, 7}) {
    VidExtThreads threads{VID_EXT_THREADS, 1, count};
    H264Decoder decoder(vector.width, vector.height, &threads);
    const DecodedStream decoded = DecodeStream(decoder, SplitAccessUnits(stream));
    EXPECT_EQ(decoded.digests, ExpectedDigests(vector)) << vector.path << " with " << count;
    EXPECT_TRUE(decoded.failures.empty());
  }
}

TEST(H264Threads, SmallStream) {
  ExpectExactWithEveryCount({DataPath("h264/threads-720p.264"), H264_DEC, 1280, 720});
}

TEST(H264Threads, FieldStreams) {
  // The larger vectors are optional. Without them the test is skipped and does not fail.
  if (!HaveVectors()) GTEST_SKIP();
  for (const Vector& vector : ReadIndex(VectorPath("h264"))) {
    if (vector.path.ends_with("-tall.264")) ExpectExactWithEveryCount(vector);
  }
}

// Frames and fields with far vectors, and what networks do to them: lost fields, slices that come twice or
// overlap, and pictures that fail.
class RoughStream {
 public:
  // The seed fixes every choice, so runs with different thread counts decode the same bytes.
  explicit RoughStream(uint64_t seed) : random_(seed) {
    for (uint32_t frame = 0; frame < 24; ++frame) {
      // Three periods of eight frames. Number 0 starts each with an IDR picture, so a failure
      // cannot spoil the rest of the stream.
      const uint32_t frameNum = frame % 8;
      if (random_.OneOf({true, false})) {
        AddPicture(frameNum, Slice::kFrame);
        continue;
      }
      AddPicture(frameNum, Slice::kTop);
      if (frame < 23 && random_.Between(0, 5) == 0) {
        // The bottom field is left out. The top field is already in inputs, so its index is the
        // size less one. Indices serve as time stamps later, which is how a picture is matched
        // with this set.
        partial.insert(static_cast<int64_t>(inputs.size()) - 1);
      } else {
        AddPicture(frameNum, Slice::kBottom);
      }
    }
  }

  std::vector<Bytes> inputs;
  std::set<int64_t> partial;  // inputs that leave a part of their frame as they found it

 private:
  void AddPicture(uint32_t frameNum, Slice::Structure structure) {
    const uint32_t rows = kTall.heightMbs / (structure == Slice::kFrame ? 1 : 2);
    // Just a frame or a top field opens with IDR slices. The bottom field of frame 0 is an
    // ordinary second field.
    Slice slice =
        frameNum == 0 && structure != Slice::kBottom ? Idr(0, structure) : Painted(frameNum, 0, structure);
    Bytes input;
    for (uint32_t row = 0; row < rows;) {
      const uint32_t end = std::min<uint32_t>(row + random_.Between(8, 60), rows);
      const bool intra = slice.idr || frameNum == 1 || random_.Between(0, 4) == 0;
      slice.type = intra ? Slice::kI : random_.OneOf({Slice::kP, Slice::kB});
      slice.list = slice.type == Slice::kB ? random_.Between(0, 1) : 0;
      slice.firstMb = row * kTall.widthMbs;
      slice.mbCount = (end - row) * kTall.widthMbs;
      slice.value = static_cast<uint8_t>(random_.Next());
      // In quarter samples, so up to 512 lines either way. A picture then needs rows of its
      // reference far below its own, which another worker may not have finished.
      slice.mvY = random_.Between(-2048, 2047);
      slice.deblockingIdc = 0;
      slice.qpDelta = 20;
      const Bytes nal = slice.Write(kTall, {});
      input = Join({input, nal, end < rows && random_.Between(0, 19) == 0 ? nal : Bytes()});
      // Sometimes the next slice starts 5 rows back: after rows 40 to 59 it begins at 55, and 55
      // to 59 are coded twice. The row + 1 guarantees that the loop moves on.
      row = end < rows && random_.Between(0, 9) == 0 ? std::max(end - 5, row + 1) : end;
      if (row == 0 || random_.Between(0, 99) != 0 || end == rows) continue;
      slice.qpDelta = 99;  // refused, but the picture is whole without it
      slice.firstMb += 1;
      input = Join({input, slice.Write(kTall, {})});
      // The input has not been added yet, so the size is its index, unlike in the constructor.
      if (structure == Slice::kTop) partial.insert(static_cast<int64_t>(inputs.size()));
    }
    inputs.push_back(input);
  }

  Random random_;
};

// A flush after every input leaves the workers nothing to do at the same time.
std::vector<std::string> DecodeRough(const RoughStream& stream, uint32_t threadCount, bool oneAtATime) {
  VidExtThreads threads{VID_EXT_THREADS, 1, threadCount};
  VidExtRefreshMap refreshMap{VID_EXT_REFRESH_MAP, 1};
  void* const records[] = {&threads, &refreshMap};
  // The channel takes one extension, so the two records travel in a list. It points at them, and
  // they have to outlive the calls.
  VidExtList list{VID_EXT_LIST_MARKER, 2, records};
  Channel channel(kTall, &list);
  channel.in.mbInfoFlag = 1;

  std::vector<std::string> pictures;
  const auto note = [&](Status) {
    const VidDecOutput& out = channel.out;
    if (!channel.WrotePicture()) return;
    // What a partial picture leaves untouched depends on what was in its buffer before. Just its
    // time stamp is compared, which still checks that it came out, and in which place.
    const bool whole = !stream.partial.contains(out.timeStamp);
    pictures.push_back(std::to_string(out.timeStamp) +
                       (whole ? ": " + PictureDigest(out.width, out.height, out.picture) : ""));
  };
  for (const Bytes& input : stream.inputs) {
    note(channel.Decode(input));
    // The stamp moves on after the input has been noted, so it equals the index of the input.
    ++channel.in.timeStamp;
    if (oneAtATime) channel.Run({}, note);
  }
  // The final flush brings out the pictures that are still with the workers.
  channel.Run({}, note);
  return pictures;
}

TEST(H264Threads, RoughStreamsDecodeAsTheyDoOnePictureAtATime) {
  for (const uint32_t count : {2, 3, 7}) {
    const RoughStream stream(count);
    // The yardstick is the same decoder with a flush after every input, so nothing overlaps in
    // time.
    const std::vector<std::string> expected = DecodeRough(stream, 2, true);
    // Guards against two runs that agree because hardly anything was decoded.
    EXPECT_GT(expected.size(), 8U);
    EXPECT_EQ(DecodeRough(stream, count, false), expected);
  }
}

TEST(H264Threads, AFailureIsReportedLateAndSparesTheNextPeriod) {
  constexpr Status kFailure = ERR_VID_H264DEC_SLICE_QP;
  Channel channel(kTall);
  const Slice bad = With(Repeated(1), [](Slice& s) { s.qpDelta = 99; });
  std::vector<Status> statuses;
  for (const Slice& slice : {Idr(1), bad, Painted(2, 2), Idr(3), bad, Idr(4), Repeated(1), Repeated(2)}) {
    statuses.push_back(channel.Feed(slice));
  }
  // A status belongs to the input two calls earlier. The bad second picture is reported by the
  // fourth call, and the fifth reports the good picture 2, refused for want of a reference.
  // Picture 3 starts a new period and is reported as good, although the bad picture behind it has
  // been fed by then.
  EXPECT_EQ(statuses, (std::vector<Status>{VID_NO_PICTURE, VID_NO_PICTURE, kOk, kFailure, kFailure, kOk,
                                           kFailure, kOk}));
  EXPECT_EQ(channel.Drain(), (Values{1, 3, 4, 4, 4}));
}

TEST(H264Threads, AnIdrPictureBehindASkippedOneIsDecoded) {
  // Height 2 runs without workers and 220 with them, and both must behave alike. Picture 2 is
  // skipped because of the failure before it, but the IDR picture in the same input must not be
  // skipped along with it.
  for (const uint32_t heightMbs : {2, 220}) {
    Channel channel({.widthMbs = 16, .heightMbs = heightMbs});
    channel.FeedEach({Idr(1), With(Repeated(1), [](Slice& s) { s.qpDelta = 99; })});
    channel.Feed(Join({channel.Write(Painted(2, 2)), channel.Write(Idr(3))}));
    EXPECT_EQ(channel.Drain(), (Values{1, 3}));
  }
}

TEST(H264Threads, TheSizeSwitchesThreadsOffAndOn) {
  Channel channel(kTall);
  uint8_t value = 0;
  for (const uint32_t heightMbs : {220, 218, 220, 2, 220}) {
    // The height is at the threshold, just below it and far below it, so the workers stop and
    // start again in one decoder.
    channel.sps.heightMbs = heightMbs;
    channel.Feed(channel.Sets());
    // Clears what the change of size may have brought out, so the list holds this round alone.
    channel.shown.clear();
    ASSERT_EQ(channel.FeedEach({Idr(++value), Repeated(1), Repeated(2)}), kOk);
    // With workers two of the three pictures are still in flight, so one has been shown. Without
    // them each call shows its own. The repeats carry the value of their IDR picture.
    EXPECT_EQ(channel.shown, Values(heightMbs == 220 ? 1 : 3, value));
  }
  // It closes with two pictures in flight.
}

}  // namespace
}  // namespace ormix::test
