// Marking and reference lists. Every reference has a value of its own, and a probe picture copies entry n of
// a list into its macroblock n, so the list can be read off the picture.
#include <gtest/gtest.h>

#include "channel.h"

namespace ormix::test {
namespace {

constexpr auto kTop = Slice::kTop;
constexpr auto kBottom = Slice::kBottom;
constexpr auto kFrame = Slice::kFrame;
using Codes = std::vector<uint32_t>;

// The codes are written flat, an operation followed by its operands. {3, 0, 1, 3, 2, 0} is
// operation 3 with 0 and 1, then operation 3 with 2 and 0. Operands that name a picture hold the
// distance in picture numbers less one.
Slice Marked(Slice slice, const Codes& marking) {
  slice.marking = marking;
  return slice;
}

Slice Ordered(Slice slice, int32_t order) {
  slice.order = order;
  return slice;
}

// Probes are not references, so they leave the marking under test as it is. An empty reordering
// differs from an absent one: the first says that commands follow and then gives none.
Slice ProbeP(uint32_t frameNum, Slice::Structure structure = kFrame, std::optional<Codes> reordering = {}) {
  return {.type = Slice::kP,
          .reference = false,
          .frameNum = frameNum,
          .order = 100,
          .structure = structure,
          .reordering = std::move(reordering)};
}

// The order matters here, since the initial lists of a B slice are sorted by distance from it. The
// list argument selects which of the two lists the macroblocks copy from.
Slice ProbeB(uint32_t frameNum, int32_t order, int list, Slice::Structure structure = kFrame) {
  return {.type = Slice::kB,
          .reference = false,
          .frameNum = frameNum,
          .order = order,
          .structure = structure,
          .list = list};
}

struct Case {
  const char* name;
  std::vector<Slice> pictures;
  Slice probe;
  Values list;
};

// The list is as stated, and has no further entry.
void ExpectList(const Case& c, H264Sps sps = {.fields = true}) {
  SCOPED_TRACE(c.name);
  Channel channel(sps);
  for (const Slice& picture : c.pictures) channel.Feed(picture);
  Slice probe = c.probe;
  // One active entry for each expected value, so the probe reads exactly as far as the stated list
  // goes.
  probe.activeCount = static_cast<uint32_t>(c.list.size());
  ASSERT_TRUE(IsOneOf(channel.Feed(probe), kOk, VID_NO_PICTURE, ERR_VID_H264DEC_LOST_FIELD));
  // A field probe needs its partner to complete a frame. The partner is intra and so does not
  // depend on the references.
  if (probe.structure != kFrame) {
    channel.Feed(With(probe, [](Slice& s) {
      s.type = Slice::kI;
      s.structure = s.structure == kTop ? kBottom : kTop;
    }));
  }
  channel.Drain();
  EXPECT_EQ(channel.Line(probe.structure == kBottom, c.list.size()), c.list);
  // Reordered lists may be cut short on purpose, so a further entry can well exist. With 8 entries
  // the picture's row of macroblocks is used up.
  if (probe.reordering || c.list.size() == 8) return;
  // One entry more than there are references must be refused. This catches a picture that should
  // have been unmarked but still sits at the end of the list.
  ++probe.activeCount;
  EXPECT_EQ(channel.Feed(probe), ERR_VID_H264DEC_MAX_REF_NUM);
}

std::vector<Slice> ThreeFramesAnd(std::initializer_list<Slice> more) {
  // frame_num 0, 1 and 2 carry 10, 11 and 12. A fourth picture therefore has number 3, from which
  // the operands in the cases are counted.
  std::vector<Slice> pictures = {Idr(10), Painted(1, 11), Painted(2, 12)};
  pictures.insert(pictures.end(), more);
  return pictures;
}

// Top fields are 10 and 11, bottom fields 20 and 21.
std::vector<Slice> TwoPairsAnd(std::initializer_list<Slice> more) {
  std::vector<Slice> pictures = {Idr(10, kTop), Painted(0, 20, kBottom), Painted(1, 11, kTop),
                                 Painted(1, 21, kBottom)};
  pictures.insert(pictures.end(), more);
  return pictures;
}

TEST(H264References, FrameMarking) {
  const Slice third = Painted(3, 13);
  const Slice fourth = Painted(4, 14);
  // A P list has short-term frames from the newest down, then long-term ones by index. Seen from
  // frame 4, {1, 1} names 4 - 2 = 2 and removes 12, and the window then leaves 10 alone. From
  // frame 3, {3, 0, 1, 3, 2, 0} gives 12 index 1 and 10 index 0, hence 13, 11, 10, 12. If both get
  // index 1, 12 is dropped. {4, 1} keeps just index 0. {6, 2} makes the current picture long-term
  // and pushes 12 off that index.
  const Case cases[] = {
      {"window", ThreeFramesAnd({third, fourth}), ProbeP(5), {14, 13, 12, 11}},
      {"IDR", ThreeFramesAnd({Idr(30)}), ProbeP(1), {30}},
      {"long-term IDR outlives the window",
       {With(Idr(10), [](Slice& s) { s.longTermIdr = true; }), Painted(1, 11), Painted(2, 12), third, fourth},
       ProbeP(5),
       {14, 13, 12, 10}},
      {"1 in place of the window",
       ThreeFramesAnd({third, Marked(fourth, {1, 1})}),
       ProbeP(5),
       {14, 13, 11, 10}},
      {"1 that misses", ThreeFramesAnd({third, Marked(fourth, {1, 9})}), ProbeP(5), {14, 13, 12, 11}},
      {"3 sorts by index", ThreeFramesAnd({Marked(third, {3, 0, 1, 3, 2, 0})}), ProbeP(4), {13, 11, 10, 12}},
      {"3 takes an index over", ThreeFramesAnd({Marked(third, {3, 0, 1, 3, 2, 1})}), ProbeP(4), {13, 11, 10}},
      {"2", ThreeFramesAnd({Marked(third, {3, 0, 1, 3, 2, 0, 2, 1})}), ProbeP(4), {13, 11, 10}},
      {"4", ThreeFramesAnd({Marked(third, {3, 0, 1, 3, 2, 0, 4, 1})}), ProbeP(4), {13, 11, 10}},
      {"5 makes frame_num 0",
       ThreeFramesAnd({Marked(third, {5}), Painted(1, 14)}),
       ProbeP(2, kFrame, Codes{0, 1}),
       {13, 14}},
      {"5", ThreeFramesAnd({Marked(third, {3, 0, 1, 5})}), ProbeP(1), {13}},
      {"6", ThreeFramesAnd({Marked(third, {3, 0, 2, 6, 2})}), ProbeP(4), {11, 10, 13}},
  };
  for (const Case& c : cases) ExpectList(c);
}

TEST(H264References, FieldMarking) {
  const Slice top = Painted(2, 12, kTop);
  const Slice bottom = Painted(2, 22, kBottom);
  // A field of the current parity has number 2 * frame_num + 1, the other parity 2 * frame_num.
  // The top field of frame 2 is 5, so {1, 2} names 5 - 3 = 2, the bottom field of frame 1, and 21
  // goes. Frame 1 then still serves fields but not frames. {3, 1, 0, 3, 2, 0} names 3 and 2 and so
  // makes both fields of frame 1 long-term. Long-term fields are numbered alike from their index:
  // {2, 1} in a bottom field means 2 * 0 + 1, bottom field 21.
  const Case cases[] = {
      {"parities alternate", TwoPairsAnd({}), ProbeP(2, kBottom), {21, 11, 20, 10}},
      {"1 minds parity", TwoPairsAnd({Marked(top, {1, 2}), bottom}), ProbeP(3, kTop), {12, 22, 11, 20, 10}},
      {"half a frame is no frame", TwoPairsAnd({Marked(top, {1, 2}), bottom}), ProbeP(3), {12, 10}},
      {"3 on both fields", TwoPairsAnd({Marked(top, {3, 1, 0, 3, 2, 0}), bottom}), ProbeP(3), {12, 10, 11}},
      {"long-term fields alternate",
       TwoPairsAnd({Marked(top, {3, 1, 0, 3, 2, 0}), bottom}),
       ProbeP(3, kBottom),
       {22, 12, 20, 10, 21, 11}},
      {"2 minds parity",
       TwoPairsAnd({Marked(top, {3, 1, 0, 3, 2, 0}), Marked(bottom, {2, 1})}),
       ProbeP(3, kBottom),
       {22, 12, 20, 10, 11}},
      {"6 on both fields",
       TwoPairsAnd({Marked(top, {6, 0}), Marked(bottom, {6, 0})}),
       ProbeP(3),
       {11, 10, 12}},
      {"unpaired field", TwoPairsAnd({top, Painted(3, 13)}), ProbeP(4, kTop), {13, 13, 12, 21, 11, 20, 10}},
  };
  for (const Case& c : cases) ExpectList(c);
}

TEST(H264References, InitialListsOfBSlices) {
  // The order counts are 0, 12, 2 and 8 for 10 to 13, so coding order and output order differ. For
  // a probe at 4, list 0 goes back through 2 and 0 and then on to 8 and 12. List 1 starts with 8
  // and 12.
  const std::vector<Slice> around = {Idr(10), Ordered(Painted(1, 11), 12), Ordered(Painted(2, 12), 2),
                                     Ordered(Painted(3, 13), 8)};
  // Seen from frame 3, {3, 1, 0} names frame 1, so 11 becomes long-term and moves behind the
  // others whatever its order count is.
  const std::vector<Slice> withLongTerm = ThreeFramesAnd({Marked(Painted(3, 13), {3, 1, 0})});
  // With a probe at 20 every reference lies in the past and both lists would be 11, 13, 12, 10.
  // List 1 then has its first two entries exchanged.
  const Case cases[] = {
      {"list 0", around, ProbeB(4, 4, 0), {12, 10, 13, 11}},
      {"list 1", around, ProbeB(4, 4, 1), {13, 11, 12, 10}},
      {"equal lists", around, ProbeB(4, 20, 1), {13, 11, 12, 10}},
      {"long-term last", withLongTerm, ProbeB(4, 5, 1), {13, 12, 10, 11}},
      {"fields", TwoPairsAnd({}), ProbeB(2, 1, 1, kBottom), {21, 11, 20, 10}},
  };
  for (const Case& c : cases) ExpectList(c);
}

TEST(H264References, Reordering) {
  // Command 0 subtracts, 1 adds and 2 names a long-term picture. Each result is the start of the
  // next step. From frame 3, {0, 1, 1, 15} gives 3 - 2 = 1, then 1 + 16 = 17, which wraps at 16 to
  // 1 again, so 11 comes twice. The fields case starts from 5: 5 - 5 = 0 is the bottom field of
  // frame 0 and 0 + 1 = 1 its top field.
  const Case cases[] = {
      {"from beyond the active entries", ThreeFramesAnd({}), ProbeP(3, kFrame, Codes{0, 2}), {10, 12}},
      {"one picture twice", ThreeFramesAnd({}), ProbeP(3, kFrame, Codes{0, 1, 1, 15}), {11, 11, 12, 10}},
      {"long-term frame",
       ThreeFramesAnd({Marked(Painted(3, 13), {3, 1, 5})}),
       ProbeP(4, kFrame, Codes{2, 5}),
       {11, 13}},
      {"fields", TwoPairsAnd({}), ProbeP(2, kTop, Codes{0, 4, 1, 0}), {20, 10, 11}},
      {"long-term fields",
       TwoPairsAnd({Marked(Painted(2, 12, kTop), {3, 1, 1, 3, 2, 1}), Painted(2, 22, kBottom)}),
       ProbeP(3, kBottom, Codes{2, 2, 2, 3}),
       {11, 21, 22}},
  };
  for (const Case& c : cases) ExpectList(c);

  // Twelve bits for frame_num make room for distances that do not fit in a byte. 301 - 300 and 300
  // - 299 both lead to frame 1, value 11, which is moved to the front in one case and removed in
  // the other.
  const H264Sps longFrameNums{.log2FrameNumMinus4 = 8};
  const Slice far = Ordered(Painted(300, 13), 6);
  ExpectList({"difference above 255", ThreeFramesAnd({far}), ProbeP(301, kFrame, Codes{0, 299}), {11, 13}},
             longFrameNums);
  ExpectList({"marking above 255", ThreeFramesAnd({Marked(far, {1, 298})}), ProbeP(301), {13, 12, 10}},
             longFrameNums);
}

TEST(H264References, EachSliceHasItsOwnLists) {
  Channel channel;
  channel.FeedEach({Idr(10), Ordered(Painted(1, 11), 8), Ordered(Painted(2, 12), 2)});
  // The three slices fill macroblock 0, then 1 to 3, then the rest. Entries are counted from the
  // start of each slice, so macroblock 1 shows entry 0 again.
  const Slice first{.type = Slice::kP, .reference = false, .frameNum = 3, .order = 4, .mbCount = 1};
  const Slice second = With(first, [](Slice& s) { s.firstMb = 1, s.mbCount = 3, s.activeCount = 3; });
  const Slice third =
      With(second, [](Slice& s) { s.type = Slice::kB, s.list = 1, s.firstMb = 4, s.mbCount = {}; });
  ASSERT_EQ(channel.Feed(Join({channel.Write(first), channel.Write(second), channel.Write(third)})), kOk);
  // P slices go by frame_num: 12, 11, 10. List 1 of the B slice at order 4 starts with the later
  // picture, 11 at 8, and then goes back to 12 at 2 and 10 at 0.
  EXPECT_EQ(channel.Line(0, 7), (Values{12, 12, 11, 10, 11, 12, 10}));
}

TEST(H264References, ALongTermPictureKeepsItsRecordAndGivesItBack) {
  Channel channel({.refFrames = 2});
  for (uint32_t round = 0; round < 8; ++round) {
    const auto value = static_cast<uint8_t>(100 + round);
    // Seen from frame 1, {3, 0, 0} names frame 0, so the IDR picture gets long-term index 0.
    ASSERT_EQ(channel.FeedEach({Idr(value), Marked(Painted(1, 1), {3, 0, 0})}), kOk);
    // Eight more references pass through a store of two frames. The window may drop the short-term
    // one but never the long-term one.
    for (uint32_t frameNum = 2; frameNum < 10; ++frameNum) ASSERT_EQ(channel.Feed(Painted(frameNum, 2)), kOk);
    // {2, 0} puts long-term index 0 first, so the probe shows the IDR picture of this round. The
    // next IDR picture must free its place, or a later round would run out of room.
    ASSERT_EQ(channel.Feed(ProbeP(10, kFrame, Codes{2, 0})), kOk);
    EXPECT_EQ(channel.out.picture[0], value);
  }
}

TEST(H264References, WarnsOfAnAbsentPicture) {
  Channel channel;
  testing::internal::CaptureStdout();
  // Frame 1 less 8 is no picture in the store. The operation is passed over with a warning, and
  // decoding goes on.
  channel.FeedEach({Idr(10), Marked(Painted(1, 11), {3, 7, 0}), Repeated(2)});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: reference field for long term marking not found\n");
}

}  // namespace
}  // namespace ormix::test
