// IMG_LOGO and IMG_WATERMARKING.
#include <algorithm>

#include "dsp/picture.h"
#include "imagelib/overlay/img_logo.h"
#include "logo_model.h"
#include "ormix/bitmap.h"
#include "support/bitmap.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// At the origin of a frame of its reference size.
ImgLogoParam Record(const NoiseOverlay& overlay, uint32_t yuvType, int width, int height, int bgWidth,
                    int bgHeight) {
  // The record borrows the overlay's buffers through raw pointers, so the overlay must outlive it.
  return {.image = overlay.image.data(),
          .fgWeight = overlay.fgWeight.data(),
          .bgWeight = overlay.bgWeight.data(),
          .logoWidth = width,
          .logoHeight = height,
          .logoYuvType = yuvType,
          .refWidth = bgWidth,
          .refHeight = bgHeight,
          .bgWidth = bgWidth,
          .bgHeight = bgHeight,
          .imageType = IMG_IMAGE_FRAME,
          .bgYuvType = yuvType};
}

Buffer NoiseFor(const ImgLogoParam& p, uint64_t seed = 1) {
  return Buffer::Random(PictureBytes(p.bgYuvType, p.bgWidth, p.bgHeight), seed);
}

// The picture is taken by value because it is drawn in place, the same planes serving as input and
// output. The planes have to come from this copy, not from the caller's buffer.
Buffer Drawn(Unit& unit, const ImgLogoParam& p, Buffer picture) {
  const ImgLogoPlanes planes = PlanesOf(picture, p);
  EXPECT_EQ(unit.Process(&planes, &planes), kOk);
  return picture;
}

// Motion from earlier calls on the same unit carries over into this one, and step has to account
// for it. The unit draws first, on a copy, because expected is both the common background and the
// buffer that the model then overwrites.
void ExpectModel(Unit& unit, const ImgLogoParam& p, bool watermark = false, int step = 0, uint64_t seed = 1) {
  ASSERT_EQ(unit.SetParam(&p), kOk);
  Buffer expected = NoiseFor(p, seed);
  const Buffer actual = Drawn(unit, p, expected);
  DrawModel(p, watermark, step, expected);
  ASSERT_SAME_BYTES(actual, expected);
}

// The reference size in halves of the background's; 0 is any.
struct Slot {
  uint32_t yuvType;
  bool fields, text;
  // Four halves over a background 32 wide make a reference of 64, so an overlay of 40 that is not
  // text is shown 20 wide.
  int halvesAcross, halvesDown;
};

std::vector<Slot> AllSlots() {
  std::vector<Slot> slots{{422, false, false, 2, 2}, {422, true, false, 2, 2},  {422, false, true, 2, 2},
                          {422, true, true, 2, 2},   {422, false, false, 0, 0}, {4201, false, false, 2, 2},
                          {4201, false, false, 0, 0}};
  for (const uint32_t yuvType : {420, 42012}) {
    for (const bool text : {false, true}) {
      slots.insert(slots.end(), {{yuvType, false, text, 2, 2},
                                 {yuvType, true, text, 2, 2},
                                 {yuvType, false, text, 4, 4},
                                 {yuvType, true, text, 4, 2},
                                 {yuvType, false, text, 8, 8}});
    }
    slots.insert(slots.end(), {{yuvType, false, false, 0, 0},
                               {yuvType, true, false, 0, 0},
                               {yuvType, false, true, 5, 4},
                               {yuvType, true, false, 8, 8},
                               {yuvType, false, false, 4, 2}});
  }
  return slots;
}

// Each line is a run of widths closed by a zero. A line may hold nothing but its zero, and no
// lines at all give an empty list.
Bytes RandomGlyphs(Random& random, int lines) {
  Bytes widths;
  for (int line = 0; line < lines; ++line) {
    for (int n = random.Between(0, 9); n > 0; --n) {
      widths.push_back(random.OneOf({1, 8, 255, random.Between(1, 20), 5}));
    }
    widths.push_back(0);
  }
  return widths;
}

// Each second cut is drawn from what the first has left, so a pair never exceeds the shown size:
// with a width of 40 and cutLeft 30, cutRight is at most 10. Positions and vertical cuts are made
// even, as odd ones are refused; horizontal cuts may be odd.
void PlaceAtRandom(Random& random, ImgLogoParam& p, int width, int height) {
  const auto upTo = [&](int most) {
    return random.OneOf({0, random.Between(0, most / 4), random.Between(0, most)});
  };
  p.left = upTo(p.bgWidth) & ~1, p.top = upTo(p.bgHeight) & ~1;
  p.cutLeft = upTo(width), p.cutRight = upTo(width - p.cutLeft);
  p.cutTop = upTo(height) & ~1, p.cutBottom = upTo(height - p.cutTop) & ~1;
}

// Draws a random overlay twice, at two places, so that the second drawing has a field motion.
void TrySlot(const Slot& slot, bool watermark, Random& random) {
  // Text is enlarged by the whole part of the reference's ratio. Four halves give 2, which cancels
  // the reference, so text 40 wide is shown 40 wide; five halves also give 2, and over a
  // background of 32 the same text is shown 40 * 2 * 32 / 80 = 32 wide.
  const int timesAcross = slot.text ? slot.halvesAcross / 2 : 1,
            timesDown = slot.text ? slot.halvesDown / 2 : 1;
  // Masking with ~0 changes nothing, so odd sizes are tried just for text that is at least
  // doubled; elsewhere the low bit is cleared.
  const int width = random.Between(2, 90) & (timesAcross > 1 ? ~0 : ~1);
  const int height = random.Between(2, 40) & (timesDown > 1 ? ~0 : ~1);
  const NoiseOverlay overlay(slot.yuvType, width, height, random.Next());
  ImgLogoParam p =
      Record(overlay, slot.yuvType, width, height, 16 * random.Between(1, 5), 8 * random.Between(1, 4));
  p.refWidth = slot.halvesAcross ? p.bgWidth * slot.halvesAcross / 2 : 8 * random.Between(1, 24);
  p.refHeight = slot.halvesDown ? p.bgHeight * slot.halvesDown / 2 : 4 * random.Between(1, 16);
  p.imageType = slot.fields ? 2 : random.OneOf({1, 3});
  p.interlaceMode = random.OneOf({0, 16});
  p.level = random.OneOf({0, 77, 254, 255});
  p.mode = slot.text ? 1 : random.OneOf({0, 2});
  p.lineHeight = random.Between(1, 14);
  // The record points into this buffer, so it has to live as long as the unit is given the record.
  // A line height above the overlay's height gives no lines.
  const Buffer glyphs(RandomGlyphs(random, height / p.lineHeight));
  p.glyphWidths = glyphs.data();

  Unit unit(watermark ? IMG_WATERMARKING : IMG_LOGO, p);
  ASSERT_EQ(unit.OpenStatus(), kOk);
  p.top = 0, p.left = 2 * random.Between(0, 3);
  ExpectModel(unit, p, watermark, 0, random.Next());
  const int firstLeft = p.left;
  const int shownWidth = width * timesAcross * p.bgWidth / p.refWidth;
  const int shownHeight = height * timesDown * p.bgHeight / p.refHeight;
  if (shownWidth < 2 || shownHeight < 2) return;  // too small to count as a drawing

  PlaceAtRandom(random, p, shownWidth, shownHeight);
  // An overlay at the origin without cuts counts as a fresh start with no motion. Otherwise a left
  // cut is itself the step, then a right cut with its sign turned, and only without either is the
  // position compared: from left 6 to left 2 is a step of 4.
  const bool restarts = (p.left | p.top | p.cutLeft | p.cutRight | p.cutTop | p.cutBottom) == 0;
  const int step = restarts ? 0 : p.cutLeft ? p.cutLeft : p.cutRight ? -p.cutRight : firstLeft - p.left;
  ExpectModel(unit, p, watermark, step, random.Next());
}

TEST(Logo, EveryKernelEqualsTheModel) {
  Random random;
  const std::vector<Slot> slots = AllSlots();
  for (size_t i = 0; i < slots.size(); ++i) {
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE(testing::Message() << "slot " << i << ", round " << round);
      // Watermarks are tried on a third of the rounds, and not for field pictures or packed
      // formats, which they refuse.
      const bool watermark = round % 3 == 0 && !slots[i].fields && !IsPacked(slots[i].yuvType);
      TrySlot(slots[i], watermark, random);
      // An ASSERT inside TrySlot leaves only that function, so the loop has to stop by itself at
      // the first failure.
      if (HasFailure()) return;
    }
  }
}

TEST(Logo, WideOverlaysAreScaledInStrips) {
  for (const int refWidth : {360, 728, 6400}) {
    const int width = refWidth - 8;
    const NoiseOverlay overlay(IMG_YUV_NV12, width, 4);
    ImgLogoParam p = Record(overlay, IMG_YUV_NV12, width, 4, 720, 8);
    p.refWidth = refWidth;
    Unit unit(IMG_WATERMARKING, p);
    ExpectModel(unit, p, true);
  }
}

TEST(Logo, TheEndOfAVeryWideStripIsReached) {
  NoiseOverlay overlay(IMG_YUV_I420, 40000, 2);
  // The reference is half the background, so 40000 samples become 80000, and the cut leaves just
  // the last two columns. The last two source samples are made equal, so blending one with the
  // other still gives 77.
  ImgLogoParam p = Record(overlay, IMG_YUV_I420, 40000, 2, 16, 4);
  p.level = 255, p.refWidth = 8, p.cutLeft = 80000 - 2;
  overlay.image[39998] = overlay.image[39999] = 77;
  Unit unit(IMG_LOGO, p);
  const Buffer picture = Drawn(unit, p, Buffer(96));
  EXPECT_EQ(picture[1], 77);
  EXPECT_EQ(picture[2], 0);
}

TEST(Logo, TheStepIsMeasuredOnceAndForgottenAtTheFirstStandstill) {
  const NoiseOverlay overlay(IMG_YUV_I420, 32, 8);
  ImgLogoParam p = Record(overlay, IMG_YUV_I420, 32, 8, 720, 8);
  p.imageType = IMG_IMAGE_FIELD_PAIR;
  Unit unit(IMG_LOGO, p);
  // The rows depend on their order. Moving from 100 to 92 measures 8, which then holds even for
  // the move of 32 to left 60. Standing still at 60 drops the step to 0, and the move to 50 does
  // not measure it again. Left 0 is a fresh start, so the next move gives 0 - 520 = -520.
  const std::pair<int, int> leftsAndSteps[] = {{100, 0}, {92, 8}, {60, 8},    {60, 0},
                                               {50, 0},  {0, 0},  {520, -520}};
  for (const auto& [left, step] : leftsAndSteps) {
    SCOPED_TRACE(left);
    p.left = left;
    ExpectModel(unit, p, false, step);
  }
}

TEST(Logo, PrivateDrawingFollowsStrides) {
  const NoiseOverlay overlay(IMG_YUV_I420, 16, 8);
  ImgLogoParam p = Record(overlay, IMG_YUV_I420, 16, 8, 24, 8);
  const Manager mem(kLogoMemSize);
  ImgLogoHandle* logo = nullptr;
  ASSERT_EQ(ImgLogoOpen(&logo, &p, mem), kOk);

  // The record is widened after the open and no setparam passes it on, so the unit learns of rows
  // 40 apart only from the strides. The model needs the new width because it gets no strides.
  p.bgWidth = p.refWidth = 40;
  Buffer picture = NoiseFor(p), expected = picture;
  DrawModel(p, false, 0, expected);
  ImgPicture planes = CompletePicture({.y = picture.data(), .yStride = 40}, IMG_YUV_I420, 8);
  EXPECT_EQ(ImgLogoProcessPrivate(logo, &planes, &planes), kOk);
  EXPECT_SAME_BYTES(picture, expected);
  // Half the opened width of 24 is 12, so a chroma stride of 11 is one too short.
  planes.uvStride = 11;
  EXPECT_EQ(ImgLogoProcessPrivate(logo, &planes, &planes), ERR_IMG_LOGO_DATA_POINTER);
  EXPECT_EQ(ImgLogoClose(logo), kOk);
}

TEST(Text, ChangesColourWithHysteresisUntilASetParam) {
  NoiseOverlay overlay(IMG_YUV_I420, 8, 4);
  std::fill(overlay.bgWeight.begin(), overlay.bgWeight.end(), 0);
  const uint8_t glyphs[] = {8, 0};
  ImgLogoParam p = Record(overlay, IMG_YUV_I420, 8, 4, 8, 4);
  p.mode = 1, p.lineHeight = 4, p.glyphWidths = glyphs;
  Unit unit(IMG_LOGO, p);
  // There is no setparam here, so the colour chosen for one picture carries over to the next.
  const auto lumaOver = [&](uint8_t mean) { return Drawn(unit, p, Buffer(48, mean))[0]; };
  // Light text turns dark only above 160 and dark text turns light only below 100; between the two
  // it keeps its colour. After a setparam the choice is made afresh and 129 gives dark text,
  // though light text would have stayed light there.
  const std::pair<int, int> meansAndLumas[] = {{128, 239}, {160, 239}, {161, 15}, {100, 15}, {99, 239}};
  for (const auto& [mean, luma] : meansAndLumas) EXPECT_EQ(lumaOver(mean), luma) << mean;
  ASSERT_EQ(unit.SetParam(&p), kOk);
  EXPECT_EQ(lumaOver(129), 15);
}

TEST(Text, StopsAfterAThousandCellsAndDrawsNoneForANegativeLineHeight) {
  const NoiseOverlay overlay(IMG_YUV_I420, 1200, 4);
  Buffer glyphs(1201, 1);
  glyphs[1200] = 0;
  ImgLogoParam p = Record(overlay, IMG_YUV_I420, 1200, 4, 1200, 4);
  p.mode = 1, p.lineHeight = 4, p.charCount = 1000, p.glyphWidths = glyphs.data();
  const MemoryMode fenced;
  Unit unit(IMG_LOGO, p);
  ExpectModel(unit, p);
  // Setparam accepts a negative line height, so this is a matter of drawing and not of refusal.
  p.lineHeight = -2;
  ExpectModel(unit, p);
}

TEST(Watermark, AConvertedBitmapFadesByItsLevel) {
  const RgbColour palette[] = {{0, 0, 255}, {255, 0, 0}};  // the key, and a red of luma 76
  const Buffer bitmap = MakeBitmap(8, 4, 32, palette, [](int x, int) { return x / 4; });
  NoiseOverlay overlay(IMG_YUV_NV12, 8, 4);
  const ImgBmpToYuvAlphaIo io{bitmap.data(), overlay.image.data(), overlay.fgWeight.data(),
                              overlay.bgWeight.data()};
  ImgBmpToYuvAlphaInfo info{};
  ASSERT_EQ(
      Unit(IMG_BMPTOYUVALPHA_WM, ImgBmpToYuvAlphaParam{IMG_YUV_NV12, 0, 0, 255, 100}).Process(&io, &info),
      kOk);

  const ImgLogoParam p = Record(overlay, IMG_YUV_NV12, info.width, info.height, 8, 4);
  Unit unit(IMG_WATERMARKING, p);
  const Buffer picture = Drawn(unit, p, Buffer(48, 200));
  for (int i = 0; i < 48; ++i) {
    // The weights 100 and 155 add up to 255 but the sum is divided by 256, so luma becomes (20000
    // + 11780) / 256 = 124. Bytes from 32 on are interleaved chroma, where four bytes again span
    // four pixels, so one test of i % 8 finds the key's half in both planes.
    const int red = i < 32 ? 76 : i % 2 == 0 ? 85 : 255;
    EXPECT_EQ(picture[i], i % 8 < 4 ? 200 : (200 * 100 + red * 155) / 256) << i;
  }
}

void MakeText(ImgLogoParam& p) { p.mode = 1; }
// Both formats change together, since a mismatch is refused earlier with a code of its own.
void SetYuvType(ImgLogoParam& p, uint32_t yuvType) { p.logoYuvType = p.bgYuvType = yuvType; }

class LogoRefusals : public testing::Test {
 protected:
  // The overlay must be declared before the good record, which takes pointers from it while being
  // initialised.
  const NoiseOverlay overlay{IMG_YUV_I420, 16, 8};
  const ImgLogoParam good = Record(overlay, IMG_YUV_I420, 16, 8, 32, 16);
};

// Many records break two rules, and the code shows which check comes first. Top 1 with left 34
// reports left, but top 1 with left 1 reports top, so both ranges are checked before either
// parity. Cuts are held against the shown size: 16 columns at a reference of 64 are shown as 8, so
// cuts of 4 and 5 are too many. The two huge vertical cuts would add up to -4 in 32 bits and must
// still be refused.
TEST_F(LogoRefusals, ComeInOrder) {
  ExpectRefusals(
      IMG_LOGO, good,
      {
          {0xC1400009, [](auto& p) { p.bgWeight = nullptr, p.logoYuvType = 0; }},
          {0xC140000A, [](auto& p) { p.logoYuvType = IMG_YUV_NV12, p.bgWidth = 0; }},
          {0xC140000B, [](auto& p) { p.bgWidth = 36, p.bgHeight = 0; }},
          {0xC140000C, [](auto& p) { p.bgHeight = 18, p.refWidth = 0; }},
          {0xC140000D, [](auto& p) { p.refWidth = p.refHeight = 0; }},
          {0xC140000E, [](auto& p) { p.refHeight = -4; }},
          {0xC1400019, [](auto& p) { p.imageType = 0, p.logoWidth = 0; }},
          {0xC1400019, [](auto& p) { SetYuvType(p, IMG_YUV_I422); }},
          {0xC1400019, [](auto& p) { SetYuvType(p, IMG_YUV_YUYV), p.imageType = 2; }},
          {0xC1400019, [](auto& p) { SetYuvType(p, IMG_YUV_YUYV), MakeText(p); }},
          {0xC1400011, [](auto& p) { SetYuvType(p, IMG_YUV_UYVY), p.imageType = 2, p.refWidth = 64; }},
          {0xC1400011, [](auto& p) { MakeText(p), p.refWidth = 64; }},
          {0xC1400011, [](auto& p) { MakeText(p), p.refWidth = 64, p.refHeight = 20, p.imageType = 2; }},
          {0xC1400011, [](auto& p) { MakeText(p), p.refWidth = 96, p.refHeight = 48; }},
          {0xC1400012, [](auto& p) { p.logoWidth = p.logoHeight = 7; }},
          {0xC1400013, [](auto& p) { p.logoHeight = 0, p.top = -2; }},
          {0xC1400014, [](auto& p) { p.top = 18, p.left = -2; }},
          {0xC1400015, [](auto& p) { p.top = 1, p.left = 34; }},
          {0xC1400014, [](auto& p) { p.top = p.left = 1; }},
          {0xC1400015, [](auto& p) { p.left = p.cutTop = 1; }},
          {0xC1400017, [](auto& p) { p.cutBottom = 1, p.cutLeft = -1; }},
          {0xC1400017, [](auto& p) { p.cutTop = p.cutBottom = INT32_MAX - 1; }},
          {0xC1400016, [](auto& p) { p.refWidth = 64, p.cutLeft = 4, p.cutRight = 5; }},
          {0xC140001E, [](auto& p) { MakeText(p), p.charCount = 1001; }},
          {0xC1400013, [](auto& p) { MakeText(p); }},
          {0xC1400009, [](auto& p) { MakeText(p), p.lineHeight = 8; }},
      });
}

TEST_F(LogoRefusals, AWatermarkNeedsBothWeightsAndAPlanarFrame) {
  ExpectRefusals(IMG_WATERMARKING, good,
                 {
                     {0xCA800009, [](auto& p) { p.fgWeight = nullptr; }},
                     {0xCA800019, [](auto& p) { p.imageType = 2; }},
                     {0xCA800011, [](auto& p) { SetYuvType(p, IMG_YUV_UYVY), p.refWidth = 64; }},
                     {0xCA800013, [](auto& p) { MakeText(p); }},
                 });
  Buffer picture = NoiseFor(good);
  // The record is good, so the unit opens, and the absent third plane is found only when a picture
  // is processed.
  const ImgWatermarkingPlanes withoutV{picture.data(), picture.data(), nullptr};
  EXPECT_EQ(Unit(IMG_WATERMARKING, good).Process(&withoutV, &withoutV), 0xCA800004);
}

}  // namespace
}  // namespace ormix::test
