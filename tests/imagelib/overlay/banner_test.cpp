// IMG_BANNER against a per-pixel model.
#include <cstring>

#include "dsp/colour.h"
#include "imagelib/overlay/banner_kernels.h"
#include "ormix/overlay.h"
#include "support/buffer.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// Accepted as it stands; the refusal cases each spoil a copy of it.
constexpr ImgBannerParam kGood{8, 8, 2, 2, 32, 16, 255, 0, 0, 128, 32, 16, IMG_IMAGE_FRAME, 0, IMG_YUV_I420};

void Model(const ImgBannerParam& p, Buffer& picture) {
  const int w = p.bgWidth, h = p.bgHeight;
  // Only a reference larger than the background scales, and by the truncated ratio: 100 against 40
  // divides by 2. A smaller one leaves the rectangle at its own size.
  const int across = p.fgRefWidth > w ? p.fgRefWidth / w : 1,
            down = p.fgRefHeight > h ? p.fgRefHeight / h : 1;
  const int left = p.fgLeft / across, top = p.fgTop / down;
  // Clipping comes before rounding down to even. With w = 40 and left = 35 the 5 columns left
  // become 4, and as the loop starts at the even column 34, columns 34 to 37 are drawn.
  const int width = std::min(p.fgWidth / across, w - left) / 2 * 2,
            height = std::min(p.fgHeight / down, h - top) / 2 * 2;
  const YuvColour colour = RgbToYuv({p.red, p.green, p.blue});
  // The two weights add up to 255 but the divisor is 256, so 200 over 200 at alpha 128 gives 199.
  // Alpha 0 and 255 need their own branches to be exact.
  const auto put = [&](int at, int value) {
    if (p.alpha != 0) {
      picture[at] = p.alpha == 255 ? value : (picture[at] * (255 - p.alpha) + value * p.alpha) / 256;
    }
  };
  const auto stored = [&](int y, int lines) {
    return p.imageType == IMG_IMAGE_FIELD_PAIR ? y / 2 + y % 2 * (lines / 2) : y;
  };
  for (int y = top / 2 * 2; y < top / 2 * 2 + height; ++y) {
    for (int x = left / 2 * 2; x < left / 2 * 2 + width; ++x) {
      const int pixel = stored(y, h) * w + x, chroma = x % 2 ? colour.v : colour.u,
                chromaLine = stored(y / 2, h / 2);
      if (IsPacked(p.yuvType)) {
        put(2 * pixel + (p.yuvType == IMG_YUV_UYVY), colour.y);
        put(2 * pixel + (p.yuvType == IMG_YUV_YUYV), chroma);
        continue;
      }
      put(pixel, colour.y);
      if (y % 2) continue;
      // V starts w * h / 4 after U, which is not (w / 2) * (h / 2) for odd sizes: 7 x 5 gives 8,
      // not 6.
      put(w * h + (p.yuvType == IMG_YUV_NV12 ? chromaLine * w + x
                                             : x % 2 * (w * h / 4) + chromaLine * (w / 2) + x / 2),
          chroma);
    }
  }
}

TEST(Banner, EveryLayoutEqualsTheModel) {
  Random random;
  // One unit takes every record through SetParam, so each round also shows that nothing of the
  // last layout remains.
  Unit unit(IMG_BANNER, kGood);
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    ImgBannerParam p{};
    p.bgWidth = random.Between(1, 70), p.bgHeight = random.Between(1, 20);
    // INT32_MAX checks that the size is clipped without overflow when the position is added.
    p.fgWidth = random.OneOf({random.Between(1, 70), INT32_MAX}),
    p.fgHeight = random.OneOf({random.Between(1, 20), INT32_MAX});
    p.fgLeft = random.Between(0, p.bgWidth - 1), p.fgTop = random.Between(0, p.bgHeight - 1);
    p.fgRefWidth = random.Between(1, 3 * p.bgWidth), p.fgRefHeight = random.Between(1, 3 * p.bgHeight);
    p.red = random.Next(), p.green = random.Next(), p.blue = random.Next();
    p.alpha = random.OneOf({0, 255, 255, 1, 254, random.Between(1, 254)});
    p.imageType = random.Between(1, 3);
    p.yuvType = random.OneOf({IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_UYVY, IMG_YUV_YUYV});
    ASSERT_EQ(unit.SetParam(&p), kOk);

    Buffer picture = Buffer::Random(p.bgWidth * p.bgHeight * (IsPacked(p.yuvType) ? 4 : 3) / 2, round),
           expected = picture;
    const ImgBannerPicture in{picture.data()};
    ASSERT_EQ(unit.Process(&in, &in), kOk);
    Model(p, expected);
    ASSERT_SAME_BYTES(picture, expected);
  }
}

TEST(Banner, ThePlainMembersEqualTheSse2Ones) {
  for (const auto slot : {&ImgBannerKernelTable::fill, &ImgBannerKernelTable::blend}) {
    // Two lines of 39 bytes with a stride of 41 end exactly at byte 80. The width is no multiple
    // of 16, the second line starts at an odd offset, and the two bytes between the lines must
    // stay untouched.
    Buffer plain = Buffer::Random(80), sse2 = plain;
    (ImgBannerSelectKernels(kPlainFeatures).*slot)({plain.data(), 41, 39, 2}, 0xFF80107F, 200);
    (ImgBannerSelectKernels(kSse2Features).*slot)({sse2.data(), 41, 39, 2}, 0xFF80107F, 200);
    EXPECT_SAME_BYTES(plain, sse2);
  }
}

TEST(Banner, GetStatusGivesTheRectangleAsSuppliedAndNoInterlaceMode) {
  // The 7 is put in status beforehand and expected back, which shows that GetStatus leaves that
  // field alone. The other two edits would show if the scaled or clipped rectangle were reported.
  ImgBannerParam p = kGood, status{.interlaceMode = 7};
  p.fgRefWidth = 2 * p.bgWidth, p.fgHeight = 99;
  ASSERT_EQ(Unit(IMG_BANNER, p).GetStatus(&status), kOk);
  p.interlaceMode = 7;
  EXPECT_EQ(std::memcmp(&status, &p, sizeof p), 0);
}

TEST(Banner, RefusesBadRecords) {
  // Where both reference sizes are 0, the height is reported first. A top of 16 is refused
  // although a reference height of 64 would scale it back into the picture, so positions are
  // checked as supplied.
  ExpectRefusals(IMG_BANNER, kGood,
                 {
                     {0xC140002B, [](auto& p) { p.bgWidth = 0; }},
                     {0xC140002C, [](auto& p) { p.bgHeight = 0; }},
                     {0xC140002D, [](auto& p) { p.yuvType = IMG_YUV_NV21; }},
                     {0xC140002E, [](auto& p) { p.imageType = 0; }},
                     {0xC140002F, [](auto& p) { p.fgHeight = 0; }},
                     {0xC1400030, [](auto& p) { p.fgRefHeight = p.fgRefWidth = 0; }},
                     {0xC1400031, [](auto& p) { p.fgRefWidth = 0; }},
                     {0xC1400032, [](auto& p) { p.fgTop = 16, p.fgRefHeight = 64; }},
                     {0xC1400033, [](auto& p) { p.fgLeft = -1; }},
                 });
}

}  // namespace
}  // namespace ormix::test
