// The two bitmap converters against a model that builds whole planes and then lays them out.
#include "ormix/bitmap.h"

#include "support/bitmap.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// Colours that 5:6:5 holds exactly, with their Y, U and V worked out by hand. The first is the key.
constexpr RgbColour kPalette[] = {{0, 252, 0}, {248, 0, 0}, {0, 0, 248}, {248, 252, 248}};
// Entry i belongs to colour i of kPalette, and the model looks both up with one index.
constexpr YuvColour kYuv[] = {{148, 45, 23}, {74, 86, 252}, {28, 252, 109}, {249, 128, 127}};
// Fills the buffers on both sides beforehand, so a byte the model leaves alone must be left alone
// by the converter too.
constexpr uint8_t kUnwritten = 0xEE;

// A subsampled picture has 6 bytes for 4 pixels but only 5 weights, because U and V of a group
// share one: 4 x 4 pixels give 24 and 20 bytes. The other layouts have 2 bytes and 2 weights a
// pixel.
struct Overlay {
  Overlay(uint32_t yuvType, int width, int height) {
    const bool subsampled = yuvType == IMG_YUV_I420 || yuvType == IMG_YUV_NV12;
    picture = Buffer(width * height * (subsampled ? 6 : 8) / 4, kUnwritten);
    fg = bg = Buffer(width * height * (subsampled ? 5 : 8) / 4, kUnwritten);
  }

  Status Convert(Unit& unit, const Buffer& bitmap) {
    const ImgBmpToYuvAlphaIo io{bitmap.data(), picture.data(), fg.data(), bg.data()};
    return unit.Process(&io, &info);
  }

  Buffer picture, fg, bg;
  ImgBmpToYuvAlphaInfo info{};
};

// The palette index that gives a group its chroma, and whether the group counts as keyed.
std::pair<int, bool> GroupChroma(const std::vector<int>& group, int bitCount) {
  const auto keys = std::count(group.begin(), group.end(), 0);
  // Three keys make the group keyed. Below 8 bits its chroma comes from the fourth pixel wherever
  // the coloured one is: {0, 0, 0, 2} gives 2, but {0, 2, 0, 0} gives 0. A group of two never gets
  // here, so group[3] exists.
  if (keys == 3) return {bitCount < 8 ? group[3] : 0, true};
  // With fewer keys the first coloured pixel decides and there is no averaging: {0, 3, 1, 0} gives
  // 3, not keyed.
  for (const int index : group) {
    if (index != 0) return {index, false};
  }
  return {0, true};
}

Overlay Model(uint32_t type, int w, int h, int bitCount, std::array<int, 2> keyAndOtherWeight,
              const std::function<int(int, int)>& index) {
  Overlay o(type, w, h);
  const bool subsampled = type == IMG_YUV_I420 || type == IMG_YUV_NV12;
  const auto put = [&](int at, int weightAt, uint8_t value, bool keyed) {
    o.picture[at] = value;
    // The weights are ordered key first, so !keyed is 0 for the key. The background weight is
    // always the complement to 255.
    o.fg[weightAt] = keyAndOtherWeight[!keyed];
    o.bg[weightAt] = 255 - o.fg[weightAt];
  };
  // Odd sizes are rounded down so that x + 1 and y + 1 stay inside the bitmap. In a packed 13 x 7
  // picture the last column and row therefore keep kUnwritten.
  for (int y = 0; y < h / 2 * 2; ++y) {
    for (int x = 0; x < w / 2 * 2; ++x) {
      const int luma = IsPacked(type) ? 2 * (y * w + x) + (type == IMG_YUV_UYVY) : y * w + x;
      put(luma, luma, kYuv[index(x, y)].y, index(x, y) == 0);
      if (x % 2 || (subsampled && y % 2)) continue;

      std::vector<int> group{index(x, y), index(x + 1, y)};
      if (subsampled) group.insert(group.end(), {index(x, y + 1), index(x + 1, y + 1)});
      const auto [source, keyed] = GroupChroma(group, bitCount);
      // The chroma position within its plane. For I420 at 22 x 12, the pixel (2, 2) has place 12,
      // so U is at 264 + 12 = 276 and V 66 bytes later at 342. NV12 interleaves them at 288 and
      // 289.
      const int place = (subsampled ? y / 2 : y) * w / 2 + x / 2;
      for (const int c : {0, 1}) {
        int at = w * h + place + c * w * h / (subsampled ? 4 : 2);
        if (type == IMG_YUV_NV12) at = w * h + 2 * place + c;
        if (IsPacked(type)) at = 2 * (y * w + x + c) + (type == IMG_YUV_YUYV);
        // In subsampled layouts both rounds write the same weight at the same place; otherwise
        // each chroma byte has its own.
        put(at, subsampled ? w * h + place : at, c ? kYuv[source].v : kYuv[source].u, keyed);
      }
    }
  }
  return o;
}

void ExpectModel(uint32_t module, uint32_t type, int bitCount, uint8_t level, std::array<int, 2> weights) {
  Unit unit(module, ImgBmpToYuvAlphaParam{type, 0, 252, 0, level});
  // One unit converts all three sizes, so the size has to come from each bitmap. At 2 x 1 the
  // planar layouts round to height 0, and the call must still succeed with nothing written.
  for (const auto& size : {std::pair(22, 12), {13, 7}, {2, 1}}) {
    const int width = size.first, height = size.second;
    SCOPED_TRACE(testing::Message() << type << ", " << bitCount << " bits, " << width << " x " << height);
    const Buffer noise = Buffer::Random(width * height);
    const auto index = [&](int x, int y) {
      // About half the pixels are forced to the key so that groups with three or four keys occur
      // often. A 1 bit bitmap can hold only indices 0 and 1.
      return noise[y * width + x] & 16 ? 0 : noise[y * width + x] % (bitCount == 1 ? 2 : 4);
    };
    const int w = IsPacked(type) ? width : width & ~1, h = IsPacked(type) ? height : height & ~1;

    Overlay actual(type, w, h);
    ASSERT_EQ(actual.Convert(unit, MakeBitmap(width, height, bitCount, kPalette, index)), kOk);
    // Where an odd height is rounded down, the first row of index is the one dropped: with 7 rows,
    // model row 0 reads row 1.
    const Overlay expected =
        Model(type, w, h, bitCount, weights, [&](int x, int y) { return index(x, y + height - h); });
    EXPECT_SAME_BYTES(actual.picture, expected.picture);
    EXPECT_SAME_BYTES(actual.fg, expected.fg);
    EXPECT_SAME_BYTES(actual.bg, expected.bg);
    EXPECT_TRUE(actual.info.width == w && actual.info.height == h && actual.info.yuvType == type &&
                actual.info.level == level);
  }
}

TEST(BmpToYuvAlpha, EveryDepthGivesTheModelsPlanesInEveryLayout) {
  for (const uint32_t type : {IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_I422, IMG_YUV_UYVY, IMG_YUV_YUYV}) {
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
      if (type != IMG_YUV_YUYV || bits >= 8) ExpectModel(IMG_BMPTOYUVALPHA, type, bits, 100, {100, 255});
    }
    // At level 255 the weights turn round: the key gets 255 and everything else 0, where other
    // pixels had 255 at level 100.
    ExpectModel(IMG_BMPTOYUVALPHA, type, 24, 255, {255, 0});
  }
}

TEST(BmpToYuvAlphaWm, TheLevelFadesAllButTheKey) {
  // Here the key weighs 0 and the rest 255 - level, so 64 leaves 191.
  ExpectModel(IMG_BMPTOYUVALPHA_WM, IMG_YUV_I420, 32, 64, {0, 191});
  ExpectModel(IMG_BMPTOYUVALPHA_WM, IMG_YUV_NV12, 32, 255, {0, 0});
}

TEST(BmpToYuvAlpha, RefusedBitmapsLeaveTheOutputsAlone) {
  const struct {
    Status code, watermarkCode;
    int bits, field;
    std::vector<int32_t> values;
  } cases[] = {
      {0xC3000008, 0xCA400008, 32, kBitmapCompression, {3}},
      {0xC3000009, 0xCA400009, 16, kBitmapCompression, {0}},
      {0xC300000A, 0xCA400007, 4, kBitmapCompression, {2}},
      {0xC300000B, 0xCA40000B, 16, kBitmapMasks, {0x7C00, 0x3E0, 0x1F}},
      {0xC3000007, 0xCA400007, 8, kBitmapBitCount, {2}},
      {0xC3000007, 0xCA400007, 8, kBitmapCompression, {1}},
      {0xC3000007, 0xCA400007, 32, kBitmapHeight, {-4}},
      {0xC3000007, 0xCA400007, 32, kBitmapWidth, {-4}},
  };
  Unit plain(IMG_BMPTOYUVALPHA, ImgBmpToYuvAlphaParam{IMG_YUV_YUYV});
  Unit watermark(IMG_BMPTOYUVALPHA_WM, ImgBmpToYuvAlphaParam{IMG_YUV_I420});
  Overlay overlay(IMG_YUV_YUYV, 4, 4);
  for (const auto& test : cases) {
    Buffer bitmap = MakeBitmap(4, 4, test.bits, kPalette, [](int, int) { return 1; });
    // Overwrites consecutive 32 bit header words from field on; the masks case replaces three,
    // giving 5:5:5 in place of 5:6:5.
    std::memcpy(&bitmap[test.field], test.values.data(), 4 * test.values.size());
    EXPECT_EQ(overlay.Convert(plain, bitmap), test.code);
    EXPECT_EQ(overlay.Convert(watermark, bitmap), test.watermarkCode);
  }
  // Both units were given this one overlay, so a single check at the end covers every refusal.
  EXPECT_SAME_BYTES(overlay.picture, Buffer(32, kUnwritten));
  EXPECT_EQ(overlay.info.yuvType, 0U);

  const ImgBmpToYuvAlphaParam uyvy{IMG_YUV_UYVY}, yv12{IMG_YUV_YV12};
  EXPECT_EQ(Unit(IMG_BMPTOYUVALPHA, yv12).OpenStatus(), 0xC3000002);
  EXPECT_EQ(Unit(IMG_BMPTOYUVALPHA_WM, uyvy).OpenStatus(), 0xCA400002);
  EXPECT_EQ(plain.SetParam(&yv12), 0xC300000F);
  EXPECT_EQ(watermark.SetParam(&uyvy), 0xCA40000F);
}

}  // namespace
}  // namespace ormix::test
