// Which picture leaves when, and in what form.
#include <gtest/gtest.h>

#include <algorithm>

#include "channel.h"
#include "dsp/picture.h"

namespace ormix::test {
namespace {

constexpr auto kTop = Slice::kTop;
constexpr auto kBottom = Slice::kBottom;
const H264Sps kMain{.profile = 77};

// The order count comes first here, while Painted takes frame_num first and the value second.
// Swapping the two still compiles.
Slice At(int32_t order, uint32_t frameNum, uint8_t value, bool reference = true) {
  return {.reference = reference, .frameNum = frameNum, .order = order, .value = value};
}

TEST(H264Output, TwoPicturesAreKeptBackUntilTheFlush) {
  // Output follows the order counts 0, 2, 4, 6, not the order of decoding, so the time stamps come
  // out as 0, 2, 3, 1. Calls 0 to 3 feed one picture and calls 4 to 6 flush. With two pictures
  // kept back, the third feed is the first to hand one over.
  Channel channel(kMain);
  const Slice p{.type = Slice::kP, .frameNum = 1, .order = 6};
  const Slice b{.type = Slice::kB, .reference = false, .frameNum = 2, .order = 2};
  const Slice pictures[] = {Idr(1), p, b, With(b, [](Slice& s) { s.order = 4; })};
  const struct {
    Status status;
    uint32_t type;
    int64_t timeStamp;
    // Rows that leave this out get 0. The flag comes up together with the last picture and is
    // still up on the empty flush after it.
    uint8_t endFlag;
  } calls[] = {{VID_NO_PICTURE},         {VID_NO_PICTURE},           {kOk, VID_PICTURE_I, 0},
               {kOk, VID_PICTURE_B, 2},  {kOk, VID_PICTURE_B, 3, 0}, {kOk, VID_PICTURE_P, 1, 1},
               {VID_NO_PICTURE, 0, 0, 1}};
  for (int i = 0; i < 7; ++i) {
    channel.in.timeStamp = i;
    ASSERT_EQ(i < 4 ? channel.Feed(pictures[i]) : channel.Flush(), calls[i].status) << i;
    // The final flush also returns VID_NO_PICTURE, yet noPicture is 0 there. The field is set just
    // for the two calls that took a picture in and kept it, so the status alone does not tell the
    // two situations apart.
    EXPECT_EQ(channel.out.noPicture, i < 2);
    EXPECT_EQ(channel.out.endFlag, calls[i].endFlag);
    if (calls[i].status != kOk) continue;
    EXPECT_EQ(channel.out.pictureType, calls[i].type);
    EXPECT_EQ(channel.out.timeStamp, calls[i].timeStamp);
  }
}

TEST(H264Output, Order) {
  // Operation 5 unmarks every reference and restarts frame_num and the order count, so later
  // pictures follow this one even when their counts are lower.
  const auto unmarkingAll = [](Slice slice) {
    return With(std::move(slice), [](Slice& s) { s.marking = {5}; });
  };
  // Four bits of order count, so it wraps at 16. After 14, a 2 is more than 8 lower and is read as
  // 18. The 15 that follows is then nearer to 18 as 15 than as 31, and that picture goes out
  // between 14 and 18.
  const H264Sps shortCounts{.profile = 77, .log2LsbMinus4 = 0};
  // One cycle adds -4 + 104 = 100. Frames 1, 2 and 3 after the IDR picture are thus expected at
  // -4, 100 and 96, which puts the IDR picture with its 0 second in the output.
  const H264Sps type1{.profile = 77, .orderType = 1, .orderCycle = {-4, 104}};
  // Type 2 derives the order from frame_num alone: twice the unwrapped number, less one for a
  // non-reference picture. The numbers 14, 15, 15, 0 give 28, 29, 30, 32, so output order is
  // decoding order even across the wrap.
  const H264Sps type2{.profile = 77, .orderType = 2};
  const struct {
    const char* name;
    H264Sps sps;
    std::vector<Slice> pictures;  // their values are their places in output order
  } cases[] = {
      {"count wraps", shortCounts, {Idr(0), At(7, 1, 1), At(14, 2, 2), At(2, 3, 4), At(15, 4, 3, false)}},
      {"operation 5",
       kMain,
       {Idr(0), At(100, 1, 1), unmarkingAll(At(120, 2, 2)), At(4, 1, 4), At(2, 2, 3, false)}},
      {"type 1 cycle", type1, {Idr(1), At(0, 1, 0), At(0, 2, 3), At(0, 3, 2)}},
      {"type 1 IDR after a B picture",
       type1,
       {Idr(0), At(0, 2, 2), At(-90, 3, 1, false), Idr(3), At(6, 1, 4)}},
      {"type 2 frame_num wraps",
       type2,
       {Idr(0), At(0, 14, 1), At(0, 15, 2, false), At(0, 15, 3), At(0, 0, 4)}},
      {"type 2 operation 5", type2, {Idr(0), At(0, 9, 1), unmarkingAll(At(0, 10, 2)), At(0, 1, 3)}},
  };
  for (const auto& c : cases) {
    Channel channel(c.sps);
    EXPECT_EQ(channel.FeedEach(c.pictures), kOk);
    // Values were chosen as places in the output, so the right result is simply 0, 1, 2 and so on,
    // and a wrong order shows which picture moved.
    Values places(c.pictures.size());
    for (size_t i = 0; i < places.size(); ++i) places[i] = static_cast<int>(i);
    EXPECT_EQ(channel.Drain(), places) << c.name;
  }
}

TEST(H264Output, LeadingPicturesAreDroppedAndLeaveNoTrace) {
  // The stream opens without an IDR picture. The eleven B pictures have order counts below 40, so
  // they belong before the first picture and are dropped. They outnumber the two reference frames
  // of this set, and the pictures after them must still come out complete and in order.
  Channel channel({.profile = 77, .refFrames = 2});
  channel.Feed(At(40, 5, 1));
  for (int32_t order = 1; order < 12; ++order) {
    channel.Feed({.type = Slice::kB, .reference = false, .frameNum = 6, .order = order});
  }
  // frame_num is 6 again, as for the B pictures: non-reference pictures do not advance it.
  channel.FeedEach({At(42, 6, 2), At(44, 7, 3), At(46, 8, 4)});
  EXPECT_EQ(channel.Drain(), (Values{1, 2, 3, 4}));
}

TEST(H264Output, PicturesThatLeadAnIdrPictureAreShown) {
  Channel channel(kMain);
  // A count of -2 puts the second picture ahead of the IDR picture it was decoded after. Unlike
  // the leading pictures of the test above, it can be decoded, so it is shown, and shown first.
  channel.FeedEach({Idr(2), At(-2, 1, 1, false), Painted(1, 3)});
  EXPECT_EQ(channel.Drain(), (Values{1, 2, 3}));
}

TEST(H264Output, FieldsPairUpOrAreReportedLost) {
  Channel channel({.fields = true});
  // A first field alone gives no picture, whichever parity it has. Here the bottom field leads.
  EXPECT_EQ(channel.Feed(Idr(1, kBottom)), VID_NO_PICTURE);
  channel.in.timeStamp = 77;
  EXPECT_EQ(channel.Feed({.type = Slice::kP, .order = 1, .structure = kTop}), kOk);
  // The frame takes its type and time stamp from the call that completed it: P and 77, though its
  // first field was IDR.
  EXPECT_EQ(channel.out.pictureType, VID_PICTURE_P);
  EXPECT_EQ(channel.out.timeStamp, 77);

  EXPECT_EQ(channel.Feed(Painted(1, 2, kTop)), VID_NO_PICTURE);
  // A second top field cannot complete the waiting top field, so the loss is reported. The new
  // field is kept as a first field, which is why the bottom field on the next line gives a whole
  // frame.
  EXPECT_EQ(channel.Feed(Painted(2, 3, kTop)), ERR_VID_H264DEC_LOST_FIELD);
  EXPECT_EQ(channel.Feed(Painted(2, 4, kBottom)), kOk);
  // A stray second field is not the first field of an IDR frame.
  channel.FeedEach({Painted(0, 5, kBottom), Idr(6, kTop)});
  EXPECT_EQ(channel.Feed(Painted(0, 7, kBottom)), kOk);
  EXPECT_EQ(channel.out.picture[0], 6);
  EXPECT_EQ(channel.Line(1, 1), Values{7});
}

TEST(H264Output, AFullStoreGivesUpTheOldestWaitingPicture) {
  Channel channel({.refFrames = 1, .fields = true});
  // All seven frames go into one input, so no call comes between them to take a picture away. The
  // store fills up, and 1, 2 and 3 are lost while 0 and the last three still come out.
  Bytes input = channel.Write(Idr(0));
  for (uint8_t n = 1; n < 7; ++n) input = Join({input, channel.Write(Painted(n, n))});
  channel.Feed(input);
  EXPECT_EQ(channel.Drain(), (Values{0, 4, 5, 6}));
}

TEST(H264Output, ANewLayoutDiscardsWaitingPictures) {
  Channel channel(kMain);
  channel.FeedEach({Idr(1), Painted(1, 2), Painted(2, 3)});
  // This changes what the channel writes from now on. The decoder learns of the new width from the
  // sets in the next input.
  channel.sps = {.profile = 77, .refFrames = 16, .widthMbs = 4};
  channel.Feed(Join({channel.Sets(), channel.Write(Idr(4))}));
  // Picture 1 had left when the third one came in. 2 and 3 were still kept back in the old size,
  // and the new layout drops them without showing them.
  EXPECT_EQ(channel.Drain(), (Values{1, 4}));
}

TEST(H264Output, PicturesMayBeReleasedUnwritten) {
  Channel channel;
  channel.in.decoderFlags = VID_H264_NO_OUTPUT;
  for (uint8_t n = 0; n < 12; ++n) EXPECT_EQ(channel.Feed(Painted(n, n)), VID_NO_PICTURE);
  // The status equals that of a picture still waiting, but noPicture stays 0: a picture was
  // finished and merely not written.
  EXPECT_EQ(channel.out.noPicture, 0);
  channel.in.decoderFlags = 0;
  // The repeat copies its reference, so the 11 shows that the unwritten pictures were decoded in
  // full. None of them turns up later, as the list has a single entry.
  channel.Feed(Repeated(12));
  EXPECT_EQ(channel.Drain(), Values{11});
}

TEST(H264Output, UnwrittenPicturesKeepTheirChromaEdges) {
  for (const bool written : {true, false}) {
    Channel channel;
    // The picture is 8 by 2 macroblocks, one slice per row. The raised quantiser makes deblocking
    // strong enough to smooth the step from 100 to 110 between the rows.
    const Slice upper{.idr = true, .mbCount = 8, .value = 100, .qpDelta = 20, .deblockingIdc = 0};
    const Slice lower = With(upper, [](Slice& s) { s.firstMb = 8, s.value = 110; });
    channel.in.decoderFlags = written ? 0 : VID_H264_NO_OUTPUT;
    channel.Feed(Join({channel.Write(upper), channel.Write(lower)}));
    channel.in.decoderFlags = 0;
    // The first picture may never be written, so it is looked at through a repeat that copies it
    // as a reference.
    ASSERT_EQ(channel.Feed(Repeated(1)), kOk);
    const YuvPlanes picture = TightI420(channel.out.picture, 128, 32);
    // These are the last lines above the edge, 15 in luma and 7 in chroma. Luma is filtered in
    // both runs, chroma just when the picture was to be written.
    EXPECT_GT(picture.y.Row(15)[100], 100);
    EXPECT_EQ(picture.u.Row(7)[50] > 100, written);
  }
}

// An I420 picture whose sample (x, y) of a plane is sample(source plane, x, y, 0 for luma or 1).
template <class Sample>
Bytes Model(const ConstYuvPlanes& source, int32_t width, int32_t height, Sample sample) {
  Bytes picture;
  // The shift halves both sizes for chroma. An odd height loses its half line: 26 luma lines go
  // with 13 chroma lines, and 13 would go with 6.
  for (const auto& [plane, shift] : {std::pair(source.y, 0), {source.u, 1}, {source.v, 1}}) {
    for (int32_t y = 0; y < height >> shift; ++y) {
      for (int32_t x = 0; x < width >> shift; ++x) picture.push_back(sample(plane, x, y, shift));
    }
  }
  return picture;
}

TEST(H264Output, StackedFieldsOfTheRecordsSizeAreInterleaved) {
  const Buffer frame = Buffer::Random(128 * 32 * 3 / 2);
  // The record's size must equal the cropped size: 128 - 2 * (1 + 2) = 122 and 32 - 2 * (2 + 1) =
  // 26. Then the two halves of the frame are taken for fields.
  VidExtCodingMode mode{VID_EXT_CODING_MODE, 122, 26, VID_CODING_MODE_FIELD};
  Channel channel({.cropLeft = 1, .cropRight = 2, .cropTop = 2, .cropBottom = 1}, &mode);
  for (const bool stacked : {true, false}) {
    ASSERT_EQ(channel.Feed({.idr = true, .frame = frame.data()}), kOk);
    const auto sample = [&](ConstPlane plane, int32_t x, int32_t y, int shift) {
      const int32_t half = 13 >> shift;
      return plane.Row((4 >> shift) + (stacked && y < 2 * half ? y / 2 + y % 2 * half : y))[(2 >> shift) + x];
    };
    EXPECT_SAME_BYTES(channel.Picture(), Model(TightI420(frame.data(), 128, 32), 122, 26, sample));
    // 128 no longer matches the cropped width of 122, so the second pass expects the frame as it
    // was coded.
    mode.width = 128;
    channel.SetParam({.extension = &mode});
  }
}

// The larger of min(a, b) and min(max(a, b), c). For 9, 2, 5 that is max(2, min(9, 5)) = 5.
int Median(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

TEST(H264Output, StandardSizesAreDeinterlaced) {
  const Buffer frame = Buffer::Random(352 * 480 * 3 / 2);
  const ConstYuvPlanes source = TightI420(frame.data(), 352, 480);
  VidExtDeinterlace doubling{VID_EXT_DEINTERLACE, 1, 1};
  Channel channel({.widthMbs = 22, .heightMbs = 30}, &doubling);
  const Bytes idr = channel.Write({.idr = true, .frame = frame.data()});

  for (const bool stacked : {false, true}) {
    VidExtCodingMode mode{VID_EXT_CODING_MODE, 352, 480, stacked ? 2U : 1U};
    channel.SetParam({.extension = &mode});
    ASSERT_EQ(channel.Feed(idr), kOk);
    const auto sample = [&](ConstPlane plane, int32_t x, int32_t y, int chroma) -> int {
      const auto at = [&](int32_t row) {
        return plane.Row(stacked ? row / 2 + row % 2 * plane.height / 2 : row)[x];
      };
      // Luma repeats each even line below itself. Chroma keeps its even lines and replaces an odd
      // one by the median of itself and its neighbours, except for the last line, which has no
      // neighbour below.
      if (!chroma) return at(y & ~1);
      return y % 2 == 0 || y + 1 == plane.height ? at(y) : Median(at(y - 1), at(y), at(y + 1));
    };
    EXPECT_SAME_BYTES(channel.Picture(), Model(source, 352, 480, sample));
  }

  // The flag chooses mode 3 for good, but only for a standard size does that show.
  const auto decode = [&](uint32_t flags, const Bytes& input) {
    channel.in.decoderFlags = flags;
    channel.Feed(input);
    // A copy, since the first result is compared after two more pictures have been decoded.
    return Bytes(channel.Picture().begin(), channel.Picture().end());
  };
  const Bytes doubled = decode(0, idr);
  // Two lines fewer make 478, which is no standard size, so the picture must come out untouched
  // although the flag is set. The slice data can be fed again as it is, because cropping changes
  // nothing in it.
  channel.sps.cropBottom = 1;
  const Bytes other = decode(VID_H264_DEINTERLACE, Join({channel.Sets(), idr}));
  EXPECT_SAME_BYTES(other,
                    Model(source, 352, 478, [](ConstPlane p, int x, int y, int) { return p.Row(y)[x]; }));
  channel.sps.cropBottom = 0;
  // The flag is off again and the size is back to 480, yet the result differs from the first one:
  // the mode chosen by the flag has stayed.
  EXPECT_NE(decode(0, Join({channel.Sets(), idr})), doubled);
}

TEST(H264Output, HalfHeightPicturesGetTheirLowerHalfByInterpolation) {
  const Buffer frame = Buffer::Random(128 * 64 * 3 / 2);
  // An empty NAL unit of type 26 ahead of the slices turns the mode on for that picture.
  const Bytes marker = NalWriter().Finish(26);
  Channel channel({.profile = 77, .heightMbs = 4});
  // The P picture looks 8 lines down, past the coded half of a reference that still waits for output.
  const Slice p{.type = Slice::kP, .reference = false, .frameNum = 1, .order = 2, .mbCount = 16, .mvY = 32};
  channel.Feed(Join({marker, channel.Write({.idr = true, .frame = frame.data()})}));
  channel.Feed(Join({marker, channel.Write(p)}));

  // The first flush gives the IDR picture, the second the P picture, which equals the first one
  // moved by 8 lines.
  for (const int32_t down : {0, 8}) {
    const auto sample = [&](ConstPlane plane, int32_t x, int32_t y, int chroma) -> int {
      const int32_t half = plane.height / 2;
      const auto at = [&](int32_t row) {
        return plane.Row(std::min(std::max(row, 0) + (down >> chroma), half - 1))[x];
      };
      if (y < half) return at(y);
      y -= half;
      // A quarter of the way to the next line: 100 and 200 give (4800 + 3200 + 32) >> 6 = 125.
      // Luma lies halfway and uses six lines whose weights add up to 32. Two of these are
      // negative, so its result needs clamping.
      if (chroma) return (48 * at(y) + 16 * at(y + 1) + 32) >> 6;
      return ClampToByte(
          (at(y - 2) + at(y + 3) - 5 * (at(y - 1) + at(y + 2)) + 20 * (at(y) + at(y + 1)) + 16) >> 5);
    };
    ASSERT_EQ(channel.Flush(), kOk);
    EXPECT_SAME_BYTES(channel.Picture(), Model(TightI420(frame.data(), 128, 64), 128, 64, sample));
  }
}

TEST(H264Output, LargeFramesHaveNoHalfHeightMode) {
  for (const uint32_t widthMbs : {45, 46}) {
    Channel channel({.widthMbs = widthMbs, .heightMbs = 38});
    channel.Feed(
        Join({NalWriter().Finish(26), channel.Write({.idr = true, .mbCount = 19 * widthMbs, .value = 1}),
              channel.Write({.idr = true, .firstMb = 19 * widthMbs, .value = 2})}));
    EXPECT_EQ(channel.Line(600, 1), Values{widthMbs == 45 ? 1 : 2});
  }
}

TEST(H264Output, RefreshPercent) {
  VidExtRefreshMap on{VID_EXT_REFRESH_MAP, 1};
  for (const bool enabled : {true, false}) {
    Channel channel({.fields = true}, enabled ? &on : nullptr);
    VidExtRefreshPercent record{VID_EXT_REFRESH_PERCENT, 9};
    channel.out.extension = &record;
    const auto percentAfter = [&](const std::vector<Slice>& slices) {
      EXPECT_EQ(channel.FeedEach(slices), kOk);
      return record.percent;
    };
    // 4 of the 16 macroblocks are coded intra, which is 25 percent.
    EXPECT_EQ(percentAfter({{.idr = true, .mbCount = 4}}), enabled ? 25U : 100U);
    // 128 quarter samples are 32 samples, or two macroblocks. Macroblocks 0 and 1 copy the
    // refreshed 2 and 3, while 2 and 3 now copy stale ones, so 2 of 16 remain: 12.5, cut to 12.
    // Refreshed areas move with the vectors.
    EXPECT_EQ(percentAfter({With(Repeated(1), [](Slice& s) { s.mvX = 4 * 32; })}), enabled ? 12U : 100U);
    // Fields count by their own macroblocks: 8 of the top field and 4 of the bottom field make 12
    // of 16. Without the map, 100 is reported whatever was coded.
    EXPECT_EQ(
        percentAfter({Painted(2, 0, kTop), With(Painted(2, 0, kBottom), [](Slice& s) { s.mbCount = 4; })}),
        enabled ? 75U : 100U);
    EXPECT_EQ(record.cleared, 0U);
  }
}

TEST(H264Output, MacroblockInformation) {
  Channel channel;
  channel.in.mbInfoFlag = 1;
  EXPECT_EQ(channel.Feed(Idr(1)), kOk) << "without a buffer";

  // Six bytes for each macroblock. The filling of 0xEE is in none of the expected records, so a
  // byte left unwritten would stand out.
  Buffer info(16 * 6, 0xEE);
  channel.out.mbInfo = info.data();
  // The quarter-sample vector (9, -7) is reported in whole samples, rounded towards zero: 2 and
  // -1. They are 16-bit numbers with the low byte first, hence 2, 0 and 0xFF, 0xFF.
  const Slice moving{.type = Slice::kP, .frameNum = 1, .order = 2, .mbCount = 8, .mvX = 9, .mvY = -7};
  ASSERT_EQ(
      channel.Feed(Join({channel.Write(moving), channel.Write({.frameNum = 1, .order = 2, .firstMb = 8})})),
      kOk);
  Bytes expected;
  for (int mb = 0; mb < 16; ++mb)
    expected = Join({expected, mb < 8 ? Bytes{0, 1, 2, 0, 0xFF, 0xFF} : Bytes{2, 0, 0, 0, 0, 0}});
  EXPECT_SAME_BYTES(info, expected);
}

}  // namespace
}  // namespace ormix::test
