// IMG_ADD_IMAGE against a per-byte model.
#include "paste_model.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// The cuts leave 12 x 12 pixels, which end exactly at the right and bottom edges: 20 + 12 = 32 and
// 12 + 12 = 24. One more step of 2 either way is therefore too far.
constexpr ImgAddImageParam kGood{32, 24, 1, IMG_YUV_I420, 16, 16, 2, IMG_YUV_I420, 12, 20, 2, 2, 2, 2};

ImgAddImageParam RandomParam(Random& random) {
  const auto even = [&](int highest) {
    // Picks both ends of the range far more often than an even spread would, since edges are where
    // pasting goes wrong. highest must be even and not negative.
    return random.OneOf({0, highest, 2 * random.Between(0, highest / 2)});
  };
  ImgAddImageParam p{};
  p.bgWidth = 8 * random.Between(1, 4), p.bgHeight = 8 * random.Between(1, 4);
  p.fgWidth = 8 * random.Between(1, 4), p.fgHeight = 8 * random.Between(1, 4);
  p.bgImageType = random.Between(1, 3), p.fgImageType = random.Between(1, 3);
  // Both pictures share one layout because a mixed pair is refused.
  p.bgYuvType = p.fgYuvType = random.OneOf({IMG_YUV_I420, IMG_YUV_UYVY});
  // The pasted size is chosen first, at least 2 and no larger than either picture, so that the
  // offsets and cuts derived from it always form a valid record.
  const int width = 2 + even(std::min(p.bgWidth, p.fgWidth) - 2),
            height = 2 + even(std::min(p.bgHeight, p.fgHeight) - 2);
  p.left = even(p.bgWidth - width), p.top = even(p.bgHeight - height);
  // The right cut takes what remains, so the parts add up: a foreground 24 wide with 10 pasted and
  // 4 cut on the left loses 10 on the right.
  p.cutLeft = even(p.fgWidth - width), p.cutRight = p.fgWidth - width - p.cutLeft;
  p.cutTop = even(p.fgHeight - height), p.cutBottom = p.fgHeight - height - p.cutTop;
  return p;
}

TEST(AddImage, EveryPairOfImageTypesEqualsTheModel) {
  Random random;
  // One unit serves all the rounds, so anything left over from an earlier record would show as a
  // difference.
  Unit unit(IMG_ADD_IMAGE, kGood);
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    const ImgAddImageParam p = RandomParam(random);
    ASSERT_EQ(unit.SetParam(&p), kOk);
    // Bytes for two pixels: 4 in UYVY and 3 in I420, so 32 x 24 in I420 takes 1152.
    const int halves = p.bgYuvType == IMG_YUV_UYVY ? 4 : 3;
    const Buffer foreground = Buffer::Random(p.fgWidth * p.fgHeight * halves / 2, round);
    // expected is copied before the unit runs, so background bytes outside the pasted area are
    // checked to be unchanged.
    Buffer background(p.bgWidth * p.bgHeight * halves / 2), expected = background;
    const ImgBufferPair buffers{foreground.data(), background.data()};
    ASSERT_EQ(unit.Process(&buffers, &buffers), kOk);
    ModelPaste(p, foreground, expected);
    ASSERT_SAME_BYTES(background, expected);
  }
}

TEST(AddImage, RefusesBadRecords) {
  // The edits start from kGood. Cuts of 14 and 2 use up all 16 pixels, and when both directions
  // are used up the horizontal code is the one reported. 0x7FFFFFFE is even, so it passes as an
  // even offset, but adding a size to it would overflow a signed 32 bit sum; it must be refused
  // all the same.
  ExpectRefusals(IMG_ADD_IMAGE, kGood,
                 {
                     {0xC3C0000D, [](auto& p) { p.bgHeight = 28; }},
                     {0xC3C0000C, [](auto& p) { p.bgImageType = 0; }},
                     {0xC3C0000F, [](auto& p) { p.bgYuvType = 1, p.fgYuvType = 2; }},
                     {0xC3C00010, [](auto& p) { p.bgYuvType = p.fgYuvType = IMG_YUV_NV12; }},
                     {0xC3C0000E, [](auto& p) { p.fgWidth = -8; }},
                     {0xC3C0000C, [](auto& p) { p.fgImageType = 4; }},
                     {0xC3C00011, [](auto& p) { p.top = 1; }},
                     {0xC3C00012, [](auto& p) { p.left = -2; }},
                     {0xC3C00013, [](auto& p) { p.cutTop = -2; }},
                     {0xC3C00014, [](auto& p) { p.cutBottom = 3; }},
                     {0xC3C00015, [](auto& p) { p.cutLeft = 3; }},
                     {0xC3C00016, [](auto& p) { p.cutRight = -2; }},
                     {0xC3C00016, [](auto& p) { p.cutLeft = p.cutTop = 14; }},
                     {0xC3C00014, [](auto& p) { p.cutTop = p.cutBottom = 0x7FFFFFFE; }},
                     {0xC3C00017, [](auto& p) { p.left = 22; }},
                     {0xC3C00017, [](auto& p) { p.left = 0x7FFFFFFE; }},
                     {0xC3C00018, [](auto& p) { p.top = 14; }},
                     {0xC3C00018, [](auto& p) { p.top = 0x7FFFFFFE; }},
                 });
}

}  // namespace
}  // namespace ormix::test
