// IMG_MOTION_DETECT against a per-sample model, and on a moving square.
#include "imagelib/filter/grid.h"
#include "ormix/filter.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// A region is top, left, width, height. This one fills the picture, so moving it by one sample
// puts it outside.
constexpr ImgMotionSurveilParam kGood{64, 32, IMG_YUV_I420, IMG_IMAGE_FRAME, 0, 3, 1, {{0, 0, 64, 32}}};

int Detect(Unit& unit, const Grid& picture) {
  const Buffer luma = picture.Laid(picture.width);
  // Starts at a value that is neither answer, so a result that was never written fails the
  // caller's comparison.
  uint8_t result = 9;
  const ImgMotionSurveilInput input{luma.data(), &result};
  EXPECT_EQ(unit.Process(&input, &input), kOk);
  return result;
}

// The voted samples in the record's first region.
int ModelCount(const ImgMotionSurveilParam& p, const Grid& now, const Grid& before, Grid& states,
               int threshold) {
  // Stacked fields are read in interleaved order: even rows from the first half of the samples,
  // odd rows from the second. The second half starts at width * height / 2 even if that is inside
  // a row; for 8 by 5 it is sample 20. With an odd height the last row has no partner and stays
  // unmarked.
  const bool stacked = p.imageType == IMG_IMAGE_FIELD_PAIR;
  const Grid marks = MakeGrid(p.width, p.height, [&](int x, int y) {
    if (stacked && y == p.height / 2 * 2) return 0;
    const int at = x + (stacked ? y % 2 * p.width * p.height / 2 + y / 2 * p.width : y * p.width);
    const int d = now.samples[at] - before.samples[at], s = d > threshold ? 100 : d < -threshold ? -100 : 0;
    // A sample is unmarked only if it is quiet now and its state was already 0. A change followed
    // by quiet therefore marks two pictures. A second change in the same direction also marks, but
    // clears the state, so a quiet picture after it is unmarked at once. With threshold -3 no
    // difference counts as quiet.
    const bool same = states(x, y) == s;
    states(x, y) = same ? 0 : s;
    return same && s == 0 ? 0 : 100;
  });
  const ImgMotionSurveilRegion& r = p.regions[0];
  int count = 0;
  for (int y = r.top; y < r.top + r.height; ++y) {
    for (int x = r.left; x < r.left + r.width; ++x) {
      int sum = 0;
      // The window is 4 wide and 3 high, from x - 1 to x + 2. More than 600 means at least 7 of
      // its 12 samples are marked. Near the picture's border, not the region's, the sample's own
      // mark decides.
      for (int i = 0; i < 12; ++i) sum += marks.At(x - 1 + i % 4, y - 1 + i / 4);
      count += y < 1 || y > p.height - 2 || x < 1 || x > p.width - 4 ? marks.At(x, y) > 0 : sum > 600;
    }
  }
  return count;
}

// Two units, with area thresholds of the model's count and of one less, pin the count.
TEST(MotionDetect, CountsWhatTheModelCounts) {
  Random random;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    ImgMotionSurveilParam p = kGood;
    p.width = random.OneOf({8, 24, 360});
    p.height = random.Between(1, 13);
    p.imageType = random.Between(1, 3);
    const int16_t top = random.Between(0, p.height / 2), left = random.Between(0, 4);
    p.regions[0] = {top, left, static_cast<int16_t>(p.width - left - round % 3),
                    static_cast<int16_t>(p.height - top)};
    Unit units[] = {{IMG_MOTION_DETECT, p}, {IMG_MOTION_DETECT, p}};
    const int threshold = random.OneOf({-3, 0, 12, 16, 20});
    const auto noise = [&] {
      return MakeGrid(p.width, p.height, [&](int, int) { return random.Between(0, 36); });
    };
    Grid before = noise(), states{p.width, p.height};
    // The first picture has nothing to be compared with, so no motion is reported.
    for (Unit& unit : units) ASSERT_EQ(Detect(unit, before), 0);
    for (int picture = 0; picture < 5; ++picture) {
      const Grid now = noise();
      const int count = ModelCount(p, now, before, states, threshold);
      // Motion needs a count strictly above the area threshold: the threshold `count` must give 0
      // and `count - 1` must give 1. Both units see every picture, so their states stay equal.
      for (const int less : {0, 1}) {
        const std::string command = "h=vid/enc/motionsurveil pixelth=" + std::to_string(threshold) +
                                    " areath=" + std::to_string(count - less);
        ASSERT_EQ(units[less].Debug(command.c_str()), kOk);
        ASSERT_EQ(Detect(units[less], now), less);
      }
      before = now;
    }
  }
}

Grid Square(const ImgMotionSurveilParam& p, int left, int top, int level = 200) {
  return MakeGrid(p.width, p.height, [&](int x, int y) {
    // Each stacked field holds every second line, so the square takes 8 rows in each half.
    const int line = p.imageType == IMG_IMAGE_FIELD_PAIR ? y % (p.height / 2) * 2 : y;
    return InRange(x, left, left + 15) && InRange(line, top, top + 15) ? level : 0;
  });
}

TEST(MotionDetect, SeesASquareThatMovesInsideARegion) {
  for (const auto& [height, imageType] : {std::pair{576, 1U}, {576, 2U}, {480, 3U}}) {
    // The first region is empty and the second covers columns 500 to 599 and rows 300 to 399. The
    // first two squares lie outside it.
    const ImgMotionSurveilParam p{704, height, IMG_YUV_I420, imageType, 0, 3, 2, {{}, {300, 500, 100, 100}}};
    Unit unit(IMG_MOTION_DETECT, p);
    EXPECT_EQ(Detect(unit, Square(p, 260, 160)), 0);
    EXPECT_EQ(Detect(unit, Square(p, 280, 170)), 0);
    // A change is still seen on the picture after it.
    for (const int expected : {1, 1, 0}) EXPECT_EQ(Detect(unit, Square(p, 520, 320)), expected);
  }
}

TEST(MotionDetect, OnlyAChangedRecordRestartsItAndChoosesTheThresholdsAgain) {
  ImgMotionSurveilParam p = kGood;
  Unit unit(IMG_MOTION_DETECT, p);
  Detect(unit, Square(p, 8, 8, 0));
  EXPECT_EQ(Detect(unit, Square(p, 8, 8, 16)), 0);
  p.yuvType = IMG_YUV_NV12;
  EXPECT_EQ(unit.SetParam(&p), kOk);
  // Compared with the kept picture of level 16, this is a step of 17, just above the step of 16
  // that went unseen. A restart would have given 0, so a new yuvType alone does not cause one.
  EXPECT_EQ(Detect(unit, Square(p, 8, 8, 33)), 1);

  EXPECT_EQ(unit.Debug("pixelth=0"), 0xC1E0001D);
  EXPECT_EQ(unit.Debug("h=vid/enc/motionsurveil pixelth="), kOk);
  p = kGood;
  p.sensitivity = 5;
  p.fineTune = -10;
  EXPECT_EQ(unit.SetParam(&p), kOk);
  // The restart makes this a first picture again. The steps after it, 50 unseen and 51 seen, show
  // a pixel threshold that comes from the new record.
  EXPECT_EQ(Detect(unit, Square(p, 8, 8, 100)), 0);
  EXPECT_EQ(Detect(unit, Square(p, 8, 8, 150)), 0);
  EXPECT_EQ(Detect(unit, Square(p, 8, 8, 201)), 1);
  p.height += 1;
  EXPECT_EQ(unit.SetParam(&p), 0xC1E0001E);
}

TEST(MotionDetect, RefusesBadRecords) {
  ExpectRefusals(IMG_MOTION_DETECT, kGood,
                 {
                     {0xC1E00004, [](auto& p) { p.width = 60; }},
                     {0xC1E00005, [](auto& p) { p.height = 6145; }},
                     {0xC1E00006, [](auto& p) { p.yuvType = p.imageType = 0; }},
                     {0xC1E00018, [](auto& p) { p.imageType = 4; }},
                     {0xC1E00007, [](auto& p) { p.regionCount = 17; }},
                     {0xC1E00008, [](auto& p) { p.regions[0].left = 1; }},
                     {0xC1E00008, [](auto& p) { p.regions[0].top = -1; }},
                     {0xC1E00009, [](auto& p) { p.sensitivity = 0; }},
                     {0xC1E0000A, [](auto& p) { p.fineTune = 65536; }},
                 },
                 CheckedIn::kGetMemSize);
}

}  // namespace
}  // namespace ormix::test
