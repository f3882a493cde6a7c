// IMG_BANNER_LOGO and IMG_LOGO_WATERMARKING, judged by what appears in the pictures.
#include <algorithm>
#include <climits>
#include <string>

#include "imagelib/overlay/img_bannerlogo.h"
#include "logo_model.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

constexpr int kWidth = 128, kHeight = 120;

// Copied onto a black picture, so that every luma sample that it covers shows.
class BannerLogo : public testing::Test {
 protected:
  BannerLogo() {
    // Trace needs luma other than 0, and 200 also tells a logo from a banner, which shows as 254.
    std::fill(overlay.image.begin(), overlay.image.end(), 200);
    // The overlay has 40 x 40 samples and the item uses 20 x 20, which leaves tests room to
    // enlarge the logo or to move a pointer on by one.
    item = {.image = overlay.image.data(),
            .fgWeight = overlay.fgWeight.data(),
            .bgWeight = overlay.bgWeight.data(),
            .logoWidth = 20,
            .logoHeight = 20,
            .logoYuvType = IMG_YUV_I420,
            .refWidth = kWidth,
            .refHeight = kHeight,
            .level = 255,
            .repeat = -1,
            .windowWidth = 100,
            .windowHeight = 100};
    // bannerCount stays 0 here, so these white corners appear only in tests that raise it.
    p.banners[0] = p.banners[1] = p.banners[2] = {2, 2, 0, 0, kWidth, kHeight, 255, 255, 255, 255};
  }

  // Each call also moves the unit's items on by one picture, so an added or dropped call shifts
  // every later expectation. The picture is new each time and shows that call's drawing alone.
  static Buffer Draw(Unit& unit) {
    Buffer picture(kWidth * kHeight * 3 / 2);
    const ImgBannerPicture in{picture.data()};
    EXPECT_EQ(unit.Process(&in, &in), kOk);
    return picture;
  }

  // For each picture, the first covered column (or line) and how many there are, or "-".
  static std::string Trace(Unit& unit, int pictures, bool lines = false) {
    std::string trace;
    for (int n = 0; n < pictures; ++n) {
      const Buffer picture = Draw(unit);
      int first = INT_MAX, last = -1;
      // Stops at the end of the luma plane; chroma plays no part in a trace.
      for (int i = 0; i < kWidth * kHeight; ++i) {
        const int at = lines ? i / kWidth : i % kWidth;
        if (picture[i] != 0) first = std::min(first, at), last = std::max(last, at);
      }
      trace += n == 0 ? "" : " ";
      // A logo on columns 12 to 31 gives "12+20". The number is the span from first to last, so a
      // gap inside would not show.
      trace += last < 0 ? "-" : std::to_string(first) + "+" + std::to_string(last + 1 - first);
    }
    return trace;
  }

  // The position in the status is the one for the next picture: with an hStep of 4 from 0, left is
  // 4 after one Draw.
  static ImgBannerLogoItem ItemOf(Unit& unit) {
    ImgBannerLogoParam status{};
    EXPECT_EQ(unit.GetStatus(&status), kOk);
    return status.logos[0];
  }

  NoiseOverlay overlay{IMG_YUV_I420, 40, 40};
  ImgBannerLogoParam p{.bgWidth = kWidth,
                       .bgHeight = kHeight,
                       .imageType = IMG_IMAGE_FRAME,
                       .yuvType = IMG_YUV_I420,
                       .logoCount = 1};
  // Refers into p, so a test edits either one. An edit reaches an open unit only through SetParam.
  ImgBannerLogoItem& item = p.logos[0];
};

TEST_F(BannerLogo, BothModulesMoveAlikeInBothDirections) {
  struct Way {
    // start counts from windowStart, not from the picture's edge. A repeat of -1 goes on without
    // end, 0 draws nothing, and otherwise it is the number of passes.
    int start, step, repeat, pause, pauseFrames, windowStart, windowSize;
    const char* trace;
  };
  // In the second row the window covers 8 to 47. The logo stands at 8, 20, 32 and 44, the last two
  // cut by the window's end, then is gone for one picture. It comes back with one step of 12
  // columns showing, at 8, and crosses once more before its two passes are over. The row with step
  // 1 shows that columns are rounded down to even ones: 0, 0, 2, 2, 4.
  const Way ways[] = {
      {0, 12, 1, 0, 0, 0, 52, "0+20 12+20 24+20 36+16 48+4 - - -"},
      {0, 12, 2, 0, 0, 8, 40, "8+20 20+20 32+16 44+4 - 8+12 12+20 24+20 36+12 - -"},
      {8, -12, -1, 0, 0, 8, 40, "16+20 8+16 8+4 - 36+12 24+20"},
      {500, 12, -1, 0, 0, 8, 40, "- 8+12 12+20"},  // enters where its step points inwards
      {-500, -12, -1, 0, 0, 8, 40, "- 36+12 24+20"},
      {500, 0, -1, 0, 0, 8, 40, "- - -"},
      {8, 8, -1, 0, 0, -16, 40, "0+12 0+20 8+16 16+8 - 0+8"},  // the window starts outside the picture
      {0, 4, -1, 8, 2, 0, 100, "0+20 4+20 8+20 8+20 8+20 12+20 16+20 16+20 16+20 20+20"},
      {0, 4, -1, 10, 2, 0, 100, "0+20 4+20 8+20 12+20 16+20"},
      {0, 12, -1, 24, 2, 0, 24, "0+20 12+12 - - - 0+12"},  // a pause outside
      {0, 12, -1, 24, 0, 0, 24, "0+20 12+12 - 0+12"},
      {0, 8, 1, 16, 1, 0, 20, "0+20 8+12 16+4 16+4 - 0+8 0+8 - -"},  // pauses lengthen the run
      {0, 1, -1, -1, 3, 0, 100, "0+20 0+20 2+20 2+20 4+20"},
      {4, 0, 2, 0, 0, 0, 100, "4+20 4+20 - -"},
      {4, 0, 0, 0, 0, 0, 100, "-"},
      {0, 4, INT32_MAX, 8, INT32_MAX, 0, INT32_MAX, "0+20 4+20 8+20 8+20"},
  };
  for (const Way& way : ways) {
    for (const uint32_t typeId : {IMG_BANNER_LOGO, IMG_LOGO_WATERMARKING}) {
      ImgBannerLogoParam across = p, down = p;
      ImgBannerLogoItem &x = across.logos[0], &y = down.logos[0];
      // A positive hStep moves right but a positive vStep moves up, hence the minus sign that lets
      // one trace serve both directions.
      x.left = y.top = way.start, x.hStep = way.step, y.vStep = -way.step;
      x.repeat = y.repeat = way.repeat, x.hPauseDistance = y.vPauseDistance = way.pause;
      x.pauseFrames = y.pauseFrames = way.pauseFrames;
      x.windowLeft = y.windowTop = way.windowStart, x.windowWidth = y.windowHeight = way.windowSize;
      Unit sideways(typeId, across), downwards(typeId, down);
      // Blanks separate the entries, so there is one more picture than blanks.
      const int pictures = 1 + std::count(way.trace, way.trace + std::strlen(way.trace), ' ');
      EXPECT_EQ(Trace(sideways, pictures), way.trace);
      EXPECT_EQ(Trace(downwards, pictures, true), way.trace);
      // Opening writes to the caller's record: a pause distance of 10, no multiple of the step 4,
      // comes back as -1, and that row's trace has no pause.
      EXPECT_EQ(int{x.hPauseDistance}, way.pause == 10 ? -1 : way.pause);
      EXPECT_EQ(int{y.vPauseDistance}, way.pause == 10 ? -1 : way.pause);
    }
  }
}

TEST_F(BannerLogo, BetweenFieldsVerticalCutsGoByFourLines) {
  p.interlaceMode = IMG_INTERLACE_FIELDS;
  item.top = -6, item.vStep = -1, item.windowTop = 10;
  Unit unit(IMG_BANNER_LOGO, p);
  EXPECT_EQ(Trace(unit, 5, true), "8+16 8+16 8+20 8+20 10+20");
}

TEST_F(BannerLogo, ALogoComesRoundAtThePicturesEdgeIfItsWindowGoesOn) {
  // The window runs from 96 to 195 but the picture ends at 127. After 96, 108 and 120 the logo
  // would be at 132, still in its window but unseen, and the next picture starts the second pass.
  item.windowLeft = kWidth - 32, item.hStep = 12, item.repeat = 2;
  Unit unit(IMG_BANNER_LOGO, p);
  EXPECT_EQ(Trace(unit, 10), "96+20 108+20 120+8 - 96+12 100+20 112+16 124+4 - -");
}

TEST_F(BannerLogo, ItemsAreScaledToTheBackground) {
  item.refWidth = 2 * kWidth, item.refHeight = 2 * kHeight, item.hStep = -3, item.vStep = 1;
  item.windowLeft = 14, item.windowTop = 14, item.left = 21, item.hPauseDistance = 10;
  p.interlaceMode = IMG_INTERLACE_FIELDS;
  p.bannerCount = 1, p.banners[0] = {30, 10, -5, 9, kWidth / 2, 2 * kHeight};
  Unit unit(IMG_BANNER_LOGO, p);
  Draw(unit);
  ImgBannerLogoParam status{};
  ASSERT_EQ(unit.GetStatus(&status), kOk);
  const ImgBannerLogoItem& s = status.logos[0];
  // Sizes and positions are halved, then rounded: the steps -3 and 1 to -2 and 2, the window's
  // left from 7 to 6, and its top from 7 to 4, a multiple of four between fields. left was 10 and
  // top 0 before the Draw above moved them by one step. The pause distance stays 10.
  EXPECT_EQ((std::vector<int>{s.logoWidth, s.refWidth, s.hStep, s.vStep, s.windowLeft, s.windowTop,
                              s.windowWidth, s.left, s.top, s.hPauseDistance}),
            (std::vector<int>{10, 2 * kWidth, -2, 2, 6, 4, 50, 8, -2, 10}));
  // The banner's reference is half as wide and twice as high as the background, so the width
  // doubles from 30 to 60 and the height halves from 10 to 5. The negative top comes back as 0,
  // and the reference becomes the background's own size.
  const ImgBannerItem& b = status.banners[0];
  EXPECT_EQ((std::vector<int>{b.fgWidth, b.fgHeight, b.fgTop, b.fgLeft, b.fgRefWidth}),
            (std::vector<int>{60, 5, 0, 18, kWidth}));
}

TEST_F(BannerLogo, HalfSizeTextStaysInItsWindow) {
  // One cell 40 wide, then the 0 that ends the line. At half size it would cover 42 to 61, but the
  // window, halved as well, ends at 50, which leaves 8.
  const uint8_t glyphs[] = {40, 0};
  item.logoWidth = item.logoHeight = item.lineHeight = 40, item.mode = 1, item.glyphWidths = glyphs;
  item.refWidth = 2 * kWidth, item.refHeight = 2 * kHeight, item.left = item.top = 84;
  for (const uint32_t typeId : {IMG_BANNER_LOGO, IMG_LOGO_WATERMARKING}) {
    Unit unit(typeId, p);
    EXPECT_EQ(Trace(unit, 1), "42+8");
    EXPECT_EQ(Trace(unit, 1, true), "42+8");
  }
}

TEST_F(BannerLogo, SetParamRestartsOnlyWhatChangedOrFinished) {
  item.hStep = 40, item.repeat = 1;
  Unit unit(IMG_BANNER_LOGO, p), watermarks(IMG_LOGO_WATERMARKING, p);
  const auto afterSetParam = [&](Unit& which, int pictures) {
    EXPECT_EQ(which.SetParam(&p), kOk);
    return Trace(which, pictures);
  };
  EXPECT_EQ(Trace(unit, 1), Trace(watermarks, 1));
  // IMG_LOGO_WATERMARKING starts again at the new left, while IMG_BANNER_LOGO goes on from 40:
  // neither left nor fgWeight counts as a change there.
  item.left = 8, item.fgWeight = item.bgWeight;
  EXPECT_EQ(afterSetParam(watermarks, 1), "8+20");
  EXPECT_EQ(afterSetParam(unit, 3), "40+20 80+20 -");
  // The finished logo waits at its window's end. That it has finished is what makes the next
  // SetParam start it again, now from 8.
  EXPECT_EQ(int{ItemOf(unit).left}, 100);
  EXPECT_EQ(afterSetParam(unit, 1), "8+20");
  // The 3 is rounded to 2, so the logo starts at 2 + 8 = 10. Had the second SetParam let it run
  // on, it would show at 50.
  item.windowLeft = 3;
  EXPECT_EQ(afterSetParam(unit, 1), "10+20");
  EXPECT_EQ(afterSetParam(unit, 1), "10+20") << "a rounded window never compares equal";
}

TEST_F(BannerLogo, WhatCountsAsAChange) {
  struct Edit {
    bool restarts;
    void (*apply)(ImgBannerLogoItem&);
  };
  const Edit edits[] = {
      {true, [](auto& i) { ++i.image; }},          {true, [](auto& i) { ++i.bgWeight; }},
      {true, [](auto& i) { i.level = 0; }},        {true, [](auto& i) { i.logoWidth = 16; }},
      {true, [](auto& i) { i.logoHeight = 16; }},  {true, [](auto& i) { i.mode = 0; }},
      {true, [](auto& i) { i.lineHeight = 12; }},  {true, [](auto& i) { i.charCount = 1; }},
      {true, [](auto& i) { ++i.glyphWidths; }},    {true, [](auto& i) { i.repeat = -2; }},
      {true, [](auto& i) { i.pauseFrames = 1; }},  {true, [](auto& i) { i.hPauseDistance = 8; }},
      {true, [](auto& i) { i.vStep = 2; }},        {true, [](auto& i) { i.windowTop = 2; }},
      {true, [](auto& i) { i.windowWidth = 98; }}, {false, [](auto& i) { i.top = 2; }},
      {false, [](auto& i) { i.reserved = 1; }},    {false, [](auto& i) { i.logoYuvType = IMG_YUV_NV12; }},
  };
  // Two cells of 10 fill the 20 columns, and the final 0 still ends the line when an edit moves
  // the pointer on by one.
  const uint8_t glyphs[] = {10, 10, 0};
  item.hStep = 4, item.mode = IMG_LOGO_MODE_TEXT, item.lineHeight = 20, item.glyphWidths = glyphs;
  for (const Edit& edit : edits) {
    // Each edit gets a new unit, moved by one picture, so that one edit's restart cannot hide the
    // next one's.
    Unit unit(IMG_BANNER_LOGO, p);
    Draw(unit);
    ImgBannerLogoParam edited = p;
    edit.apply(edited.logos[0]);
    ASSERT_EQ(unit.SetParam(&edited), kOk);
    // One picture has moved the logo to 4. A restart puts it back to 0, and an item taken as the
    // same keeps its 4. The index of the failing edit is printed.
    EXPECT_EQ(int{ItemOf(unit).left}, edit.restarts ? 0 : 4) << &edit - edits;
  }
}

TEST_F(BannerLogo, TheExtensionHidesKeepsAndRestarts) {
  // With 601 and apply at 0 the item is not taken up, so the unit opens with nothing to draw.
  ImgBannerLogoEnableExt ext{601, 0, 0};
  item.hStep = 4, item.enableExt = &ext;
  Unit unit(IMG_BANNER_LOGO, p);
  const auto after = [&](ImgBannerLogoEnableExt next) {
    ext = next;
    EXPECT_EQ(unit.SetParam(&p), kOk);
    return Trace(unit, 2);
  };
  // apply is still 0, so the 1 in the last field has no effect and the logo stays hidden. With 600
  // instead of 601 the item is taken as if it had no extension.
  EXPECT_EQ(after({601, 0, 1}), "- -");
  EXPECT_EQ(after({600, 0, 0}), "0+20 4+20");
  // The new step waits while apply is 0: the logo goes on from 8 by the old 4. Once apply is 1 it
  // starts again and moves by 8.
  item.hStep = 8;
  EXPECT_EQ(after({601, 0, 0}), "8+20 12+20");
  EXPECT_EQ(after({601, 1, 1}), "0+20 8+20");
  // An item that is to be kept as it was cannot follow a change of background layout, so the call
  // is refused. The last check then hides the logo with apply at 1 and a 0 in the last field.
  ext.apply = 0, p.yuvType = IMG_YUV_NV12;
  EXPECT_EQ(unit.SetParam(&p), ERR_IMG_BANNERLOGO_SET_ENABLE);
  p.yuvType = IMG_YUV_I420;
  EXPECT_EQ(after({601, 1, 0}), "- -");
}

TEST_F(BannerLogo, ABannerLiesUnderItsLogoAndSharesItsFate) {
  p.logoCount = 2, p.bannerCount = 3;
  p.logos[1] = item, p.logos[1].left = 500, p.logos[1].repeat = 1;
  // The second logo starts beyond its window and has no step, so it is never seen, and its single
  // pass is over after one picture. The third banner has no logo.
  p.banners[1].fgLeft = 2, p.banners[2].fgLeft = 4;
  Unit unit(IMG_BANNER_LOGO, p), watermarks(IMG_LOGO_WATERMARKING, p);
  const auto corners = [](const Buffer& picture) { return Bytes{picture[0], picture[2], picture[4]}; };
  // The first logo covers all three columns. The later banners are drawn over it, so the order is
  // banner, logo, next banner. In the second picture the middle banner goes with its finished
  // logo, while the one without a logo stays.
  EXPECT_EQ(corners(Draw(unit)), (Bytes{200, 254, 254}));
  EXPECT_EQ(corners(Draw(unit)), (Bytes{200, 200, 254}));
  // IMG_LOGO_WATERMARKING draws no banners, so the logo's 200 shows everywhere.
  EXPECT_EQ(corners(Draw(watermarks)), (Bytes{200, 200, 200}));
}

TEST_F(BannerLogo, AllItemsFitThePoolAndCloseAfterTheCountsShrank) {
  std::fill(p.logos + 1, p.logos + 36, item);
  std::fill(p.banners + 1, p.banners + 36, p.banners[0]);
  for (const char* mode : {"0", "1"}) {
    const MemoryMode memoryMode(mode);
    // The unit lives in an inner block so that it closes before the captured text is read;
    // whatever closing prints is checked too.
    testing::internal::CaptureStdout();
    {
      Unit unit(IMG_BANNER_LOGO, p);
      // Closing with a count of 1 must still release what 36 items took, and growing again from 2
      // must find room in the same pool.
      for (const int count : {36, 2, 36, 1}) {
        p.logoCount = p.bannerCount = count;
        EXPECT_EQ(unit.SetParam(&p), kOk);
      }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("img_"), std::string::npos);
  }
}

TEST_F(BannerLogo, ARefusalChangesNothing) {
  p.logoCount = p.bannerCount = 2, p.logos[1] = item;
  // Rows that spoil two things fix the order of the checks: bgHeight before yuvType, then
  // imageType, then the counts. Three logos with two banners are refused. A window at -100 that is
  // 100 wide ends at 0, so none of it is in the picture. The windows of all logos are checked
  // before the first logo's own size, and the logos before the banners.
  ExpectRefusals(
      IMG_BANNER_LOGO, p,
      {
          {0xC1400044, [](auto& r) { r.bgHeight = r.yuvType = 0; }},
          {0xC1400045, [](auto& r) { r.yuvType = r.imageType = 0; }},
          {0xC1400046, [](auto& r) { r.yuvType = IMG_YUV_YUYV, r.imageType = 2; }},
          {0xC1400047, [](auto& r) { r.imageType = 4, r.logoCount = -1; }},
          {0xC1400048, [](auto& r) { r.bannerCount = 37; }},
          {0xC1400048, [](auto& r) { r.logoCount = r.bannerCount = 0; }},
          {0xC1400049, [](auto& r) { r.logoCount = 3; }},
          {0xC1400051, [](auto& r) { r.logos[1].refWidth = r.logos[1].refHeight = 0; }},
          {0xC1400052, [](auto& r) { r.logos[1].refHeight = 0; }},
          {0xC1400053, [](auto& r) { r.logos[1].refWidth = 101 * kWidth; }},
          {0xC1400054, [](auto& r) { r.logos[1].windowHeight = 0; }},
          {0xC1400055, [](auto& r) { r.logos[1].windowLeft = -100, r.logos[0].logoWidth = 1; }},
          {0xC1400056, [](auto& r) { r.logos[1].windowTop = kHeight; }},
          {0xC1400012, [](auto& r) { r.logos[0].left = 2, r.logos[1].logoWidth = 1, r.banners[0] = {}; }},
          {0xC1400051, [](auto& r) { r.banners[1].fgRefWidth = 0; }},
          {0xC1400052, [](auto& r) { r.banners[1].fgRefHeight = 0; }},
          {0xC140002F, [](auto& r) { r.bgHeight = 240, r.banners[1].fgWidth = 0; }},
      });
}

TEST_F(BannerLogo, ARefusedWatermarkLeavesTheEarlierOnesAlone) {
  p.logoCount = 2, p.logos[1] = item;
  Unit unit(IMG_LOGO_WATERMARKING, p);
  // Only the second item is bad, yet the first must not move to 40 either. The second attempt
  // shows that the failed one left nothing behind that would be taken as accepted.
  item.left = 40, p.logos[1].fgWeight = nullptr;
  EXPECT_EQ(unit.SetParam(&p), ERR_IMG_WATERMARKING_DATA);
  EXPECT_EQ(unit.SetParam(&p), ERR_IMG_WATERMARKING_DATA);
  EXPECT_EQ(Trace(unit, 1), "0+20");
}

TEST_F(BannerLogo, ALogoLeftOutWhileTheBackgroundChangedResumesOnTheNewOne) {
  p.logoCount = 2, p.logos[1] = item, p.logos[1].left = 40;
  Unit fresh(IMG_BANNER_LOGO, p);
  // The unit opens on a field pair. The next SetParam switches to a frame with one logo only, so
  // the second logo still belongs to the old background when the count returns to 2, and must be
  // brought up to date then.
  p.imageType = IMG_IMAGE_FIELD_PAIR;
  Unit unit(IMG_BANNER_LOGO, p);
  p.imageType = IMG_IMAGE_FRAME;
  for (const int count : {1, 2}) {
    p.logoCount = count;
    ASSERT_EQ(unit.SetParam(&p), kOk);
  }
  EXPECT_SAME_BYTES(Draw(unit), Draw(fresh));
}

// A decoder channel's pool can run out, when its other modules have taken more than was reserved.
TEST_F(BannerLogo, ASetParamThatRunsOutOfPoolChangesNothing) {
  // A pool of 16384 bytes holds the one logo that is opened here but not what the later SetParam
  // asks for.
  const Manager mem(16384);
  ImgBannerLogoHandle* handle = nullptr;
  ASSERT_EQ(ImgBannerLogoOpen(&handle, &p, mem), kOk);
  // Opened before p is edited, so that it shows what the handle must still draw after the failure.
  Unit untouched(IMG_BANNER_LOGO, p);
  // New image type, new height and the full number of items together, so the call has much to
  // rebuild when memory runs out.
  p.imageType = IMG_IMAGE_FIELD_PAIR, p.bgHeight = item.refHeight = 4 * kHeight;
  p.logoCount = IMG_BANNER_LOGO_MAX_ITEMS;
  std::ranges::fill(p.logos, item);
  ASSERT_NE(ImgBannerLogoSetParam(handle, &p), kOk);

  Buffer picture(kWidth * kHeight * 3 / 2);
  const ImgBannerPicture in{picture.data()};
  ASSERT_EQ(ImgBannerLogoProcess(handle, &in, &in), kOk);
  EXPECT_SAME_BYTES(picture, Draw(untouched));
}

// The sanitizers judge this one.
TEST_F(BannerLogo, ExtremeItemsAreRefusedOrDrawnInBounds) {
  Random random;
  // Gives an unusual value about one time in six, so most records differ from a usable one in a
  // few fields only.
  const auto any = [&](int usual) {
    return random.Next() % 6 != 0
               ? usual
               : random.OneOf({0, -1, 1, 8, INT32_MIN, INT32_MAX, INT32_MAX - 7, random.Between(-99, 99)});
  };
  int opened = 0;
  for (int round = 0; round < 3000; ++round) {
    p.yuvType = item.logoYuvType = random.OneOf({IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_UYVY});
    p.imageType = random.Between(1, 3), p.interlaceMode = random.OneOf({0, 16});
    // Holds 20 x 20 samples and not one more, so a read past the logo leaves the buffer. Declared
    // before the unit, it also outlives it.
    const NoiseOverlay exact(p.yuvType, 20, 20);
    item.image = exact.image.data(), item.fgWeight = exact.fgWeight.data(),
    item.bgWeight = exact.bgWeight.data();
    item.refWidth = any(8 * random.Between(1, 40)), item.refHeight = any(4 * random.Between(1, 70));
    item.left = any(0), item.top = any(0), item.level = random.OneOf({0, 255});
    item.hStep = random.OneOf({0, 3, -7, -32768, 32767}), item.vStep = random.OneOf({0, 0, 5, -1, -32768});
    item.repeat = any(2), item.hPauseDistance = any(21), item.vPauseDistance = any(0),
    item.pauseFrames = any(1);
    item.windowLeft = any(0), item.windowTop = any(0), item.windowWidth = any(400),
    item.windowHeight = any(400);
    Unit unit(random.OneOf({IMG_BANNER_LOGO, IMG_BANNER_LOGO, IMG_LOGO_WATERMARKING}), p);
    if (unit.OpenStatus() != kOk) continue;
    ++opened;
    Buffer picture(PictureBytes(p.yuvType, kWidth, kHeight));
    const ImgBannerPicture in{picture.data()};
    // Several pictures, because a large step may take the logo out of bounds only after the first.
    for (int n = 0; n < 6; ++n) ASSERT_EQ(unit.Process(&in, &in), kOk) << round;
  }
  // Refusals are allowed, so without this lower limit the test would pass even if every record
  // were refused.
  EXPECT_GT(opened, 500);
}

}  // namespace
}  // namespace ormix::test
