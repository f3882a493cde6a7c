// IMG_MERGE as a whole: what it pastes and draws, where, and in which order.
#include "dsp/colour.h"
#include "imagelib/compose/merge_borders.h"
#include "paste_model.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

ImgMergeParam FullParam(uint16_t style, int width, int height) {
  ImgMergeParam p{style, width, height, IMG_IMAGE_FRAME, IMG_YUV_I420, {0, 0, 200}, {250, 250, 0}, 0, 1,
                  1,     1,     {}};
  const MergeLayout layout = ImgMergeLayout(style, width, height);
  for (int i = 0; i < layout.windowCount; ++i) {
    const auto position = static_cast<uint8_t>(layout.windowCount - i);
    const Rect cell = layout.Cell(position);
    p.windows[i] = {cell.width, cell.height,        IMG_IMAGE_FRAME, IMG_YUV_I420,
                    0,          {255, 0, position}, position,        0};
  }
  return p;
}

void ModelRect(const ImgMergeParam& p, Rect r, const uint8_t (&rgb)[3], Buffer& picture) {
  if (r.left >= p.bgWidth || r.top >= p.bgHeight) return;
  r = {r.left & ~1, r.top & ~1, std::min(r.width, p.bgWidth - r.left) & ~1,
       std::min(r.height, p.bgHeight - r.top) & ~1};
  const YuvColour colour = RgbToYuv({rgb[0], rgb[1], rgb[2]});
  const auto fill = [&](Plane plane, int shift, uint8_t value) {
    for (int y = r.top >> shift; y < (r.top + r.height) >> shift; ++y) {
      const int line = p.bgImageType == IMG_IMAGE_FIELD_PAIR ? y / 2 + y % 2 * plane.height / 2 : y;
      std::memset(plane.Row(line) + (r.left >> shift), value, r.width >> shift);
    }
  };
  const YuvPlanes planes = TightI420(picture.data(), p.bgWidth, p.bgHeight);
  fill(planes.y, 0, colour.y), fill(planes.u, 1, colour.u), fill(planes.v, 1, colour.v);
}

void Model(const ImgMergeParam& p, const std::vector<Buffer>& pictures, Buffer& output) {
  const MergeLayout layout = ImgMergeLayout(p.style, p.bgWidth, p.bgHeight);
  for (const Rect& rect : ImgMergeSeparators(layout)) ModelRect(p, rect, p.fillColour, output);
  for (int i = 0; i < layout.windowCount; ++i) {
    const ImgMergeWindow& w = p.windows[i];
    if (w.emptyFlag == 1) {
      if (p.fillFlag == 1) ModelRect(p, layout.Cell(i + 1), p.fillColour, output);
      continue;
    }
    const Rect cell = layout.Cell(w.position);
    if (p.bgImageType != 3 && w.imageType != 3) {
      ModelPaste({p.bgWidth, p.bgHeight, p.bgImageType, 420, w.width, w.height, w.imageType, 420, cell.top,
                  cell.left, 0, 0, 0, 0},
                 pictures[i], output);
    }
    if (p.highlightFlag != 1 || w.highlightFlag != 1) continue;
    for (const Rect& bar : ImgMergeHighlightBars(layout, w.position, p.boundaryWidth))
      ModelRect(p, bar, w.highlightColour, output);
  }
  if (p.boundaryFlag != 1) return;
  const MergeGrid grid = ImgMergeBorderGrid(layout, p.boundaryWidth);
  for (const Rect& rect : grid.lines) ModelRect(p, rect, p.boundaryColour, output);
  for (const Rect& rect : grid.margins) ModelRect(p, rect, {0, 0, 0}, output);
}

ImgMergeParam RandomParam(uint16_t style, Random& random) {
  constexpr int kSizes[][2] = {{352, 288}, {704, 480}, {720, 576}, {768, 768}, {1024, 800}};
  const auto [width, height] = kSizes[random.Between(0, 4)];
  ImgMergeParam p = FullParam(style, width, height);
  p.bgImageType = random.OneOf({1, 1, 2, 2, 3});
  p.boundaryWidth = random.OneOf({0, 2, 6, 24});
  for (uint8_t* flag : {&p.fillFlag, &p.boundaryFlag, &p.highlightFlag})
    *flag = random.OneOf({1, 1, 1, 0, 2});
  for (ImgMergeWindow& w : p.windows) {
    w.imageType = random.OneOf({1, 1, 2, 2, 3});
    w.highlightFlag = random.Between(0, 2);
    if (random.Between(0, 4) == 0) w = {-1, -1, 0, 0, 1, {}, 200, 1};
  }
  return p;
}

TEST(Merge, EveryStyleEqualsTheModelInOneBufferOrThreePlanes) {
  Random random;
  Unit unit(IMG_MERGE, FullParam(1, 352, 288));
  for (int round = 0; round < 3 * IMG_MERGE_STYLES; ++round) {
    SCOPED_TRACE(round);
    const ImgMergeParam p = RandomParam(round / 3, random);
    ASSERT_EQ(unit.SetParam(&p), kOk);
    std::vector<Buffer> pictures(IMG_MERGE_MAX_WINDOWS);
    ImgMergeBuffers buffers{};
    for (int i = 0; i < IMG_MERGE_MAX_WINDOWS; ++i) {
      if (p.windows[i].width <= 0) continue;
      pictures[i] = Buffer::Random(p.windows[i].width * p.windows[i].height * 3 / 2, i);
      buffers.windowY[i] = pictures[i].data();
    }
    const size_t area = p.bgWidth * p.bgHeight;
    Buffer expected(area * 3 / 2, 77);
    Model(p, pictures, expected);

    // One chroma pointer alone does not count.
    const bool separate = round % 3 == 0;
    Buffer y(separate ? area : expected.size(), 77), u(area / 4, 77), v(area / 4, 77);
    buffers.outputY = y.data();
    buffers.outputU = round % 3 < 2 ? u.data() : nullptr;
    buffers.outputV = separate ? v.data() : nullptr;
    ASSERT_EQ(unit.Process(&buffers, &buffers), kOk);
    ASSERT_SAME_BYTES(y, std::span(expected.data(), y.size()));
    if (!separate) continue;
    ASSERT_SAME_BYTES(u, std::span(expected.data() + area, area / 4));
    ASSERT_SAME_BYTES(v, std::span(expected.data() + area * 5 / 4, area / 4));
  }
}

TEST(Merge, DrawsOnOtherYuvTypesWhenNoWindowHasAPicture) {
  ImgMergeParam p = FullParam(1, 352, 288);
  p.windows[0].emptyFlag = 1;
  p.boundaryFlag = 0;
  const YuvColour fill = RgbToYuv({0, 0, 200});
  for (const uint32_t yuvType : {IMG_YUV_UYVY, IMG_YUV_NV12}) {
    p.bgYuvType = yuvType;
    Buffer output(352 * 288 * (yuvType == IMG_YUV_UYVY ? 4 : 3) / 2);
    ImgMergeBuffers buffers{};
    buffers.outputY = output.data();
    ASSERT_EQ(Unit(IMG_MERGE, p).Process(&buffers, &buffers), kOk);
    EXPECT_EQ(Bytes(output.end() - 4, output.end()),
              (yuvType == IMG_YUV_UYVY ? Bytes{fill.u, fill.y, fill.v, fill.y}
                                       : Bytes{fill.u, fill.v, fill.u, fill.v}));
  }
}

TEST(Merge, AMissingPictureStopsProcessBeforeItDraws) {
  Unit unit(IMG_MERGE, FullParam(2, 352, 288));
  Buffer window(176 * 144 * 3 / 2, 9), output(352 * 288 * 3 / 2);
  ImgMergeBuffers buffers{};
  EXPECT_EQ(unit.Process(&buffers, &buffers), 0xC0800005);
  buffers.outputY = output.data();
  buffers.windowY[0] = window.data();
  EXPECT_EQ(unit.Process(&buffers, &buffers), 0xC0800006);
  EXPECT_SAME_BYTES(output, Buffer(output.size()));
}

TEST(Merge, RefusesBadRecords) {
  const ImgMergeParam good = FullParam(5, 720, 576);
  ExpectRefusals<ImgMergeParam>(IMG_MERGE, good,
                                {
                                    {0xC080000D, [](auto& p) { p.style = 23; }},
                                    {0xC080000E, [](auto& p) { p.bgHeight = 768; }},
                                    {0xC080000F, [](auto& p) { p.boundaryWidth = 26; }},
                                    {0xC080000F, [](auto& p) { p.boundaryWidth = 3; }},
                                    {0xC0800010, [](auto& p) { p.windows[3].position = 5; }},
                                    {0xC0800010, [](auto& p) { p.windows[0].position = 0; }},
                                    {0xC0800010, [](auto& p) { p.windows[1].yuvType = IMG_YUV_UYVY; }},
                                    {0xC0800011, [](auto& p) { p.windows[2].width = 360; }},
                                },
                                CheckedIn::kGetMemSize);
  ExpectRefusals<ImgMergeParam>(IMG_MERGE, good,
                                {
                                    {0xC140002D, [](auto& p) { p.bgYuvType = p.bgImageType = 0; }},
                                    {0xC140002E, [](auto& p) { p.bgImageType = 4; }},
                                    {0xC0800015, [](auto& p) { p = FullParam(5, 1280, 800); }},
                                    {0xC080000C, [](auto& p) { p.bgYuvType = IMG_YUV_NV12; }},
                                });
}

TEST(Merge, ThePoolHoldsTheBannerToo) {
  const ImgMergeParam p = FullParam(22, 1280, 800);
  EXPECT_EQ(MemSize(IMG_MERGE, &p), 3816U);
}

}  // namespace
}  // namespace ormix::test
