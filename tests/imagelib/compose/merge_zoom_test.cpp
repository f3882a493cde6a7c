// IMG_MERGE_ZOOM: invariants of all layouts, the zoom styles, and whole pictures.
#include <algorithm>

#include "dsp/colour.h"
#include "imagelib/compose/merge_zoom_geometry.h"
#include "imagelib/compose/merge_zoom_styles.h"
#include "support/buffer.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

constexpr uint32_t kI420 = IMG_YUV_I420, kI422 = IMG_YUV_I422;

std::vector<MergeZoomLayout> AllLayouts() {
  std::vector<MergeZoomLayout> layouts;
  for (int id = 0; id < 30000; ++id) {
    if (const auto layout = ImgMergeZoomFindLayout(id)) layouts.push_back(*layout);
  }
  return layouts;
}

struct Picture {
  Picture(int w, int h, uint32_t type, int padding = 0)
      : width(w),
        height(h),
        stride(w + padding),
        chromaLines(type == kI420 ? h / 2 : h),
        bytes(stride * (h + chromaLines)) {}

  Plane At(int plane) {
    if (plane == 0) return {bytes.data(), stride, width, height};
    return {bytes.data() + stride * height + (plane - 1) * stride / 2 * chromaLines, stride / 2, width / 2,
            chromaLines};
  }
  ImgPicture Contiguous() { return {bytes.data(), nullptr, nullptr, stride, 0, 0, 0}; }

  // The samples of a pixel of the frame.
  std::array<int, 3> Pixel(int x, int y, bool fieldPair = false) {
    const auto sample = [&](Plane plane) -> int {
      const int line = y * plane.height / height;
      return plane.Row(fieldPair ? line / 2 + line % 2 * plane.height / 2 : line)[x * plane.width / width];
    };
    return {sample(At(0)), sample(At(1)), sample(At(2))};
  }

  int width, height, stride, chromaLines;
  Buffer bytes;
};

std::array<int, 3> Yuv(uint32_t rgb) {
  const YuvColour c =
      RgbToYuv({static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
  return {c.y, c.u, c.v};
}

constexpr uint32_t kBoundary = 0xFF0000, kFill = 0x0000FF, kFocus = 0x00FF00;

// A record whose inputs name the cells backwards, each with a picture of a flat colour.
struct Scene {
  Scene(int id, int width, int height, uint32_t imageType = IMG_IMAGE_FRAME, uint32_t yuvType = kI420)
      : output(width, height, yuvType, 4) {
    const int count = id / 100 % 100;
    for (int position = count; position > 0; --position) {
      const uint32_t inputType = position % 2 ? kI420 : kI422;
      inputs.push_back(
          {0, IMG_MERGE_ZOOM_STRETCH, 0, 0, position, 48, 32, 1U + position % 3, inputType, 0, kFocus, 0, 0});
      Picture& picture = pictures.emplace_back(48, 32, inputType);
      for (int plane = 0; plane < 3; ++plane) FillPlane(picture.At(plane), Colour(position)[plane]);
    }
    param = {count, id, width, height, imageType, yuvType, 0, kBoundary, 0, 0, kFill, 0, inputs.data()};
  }

  static std::array<int, 3> Colour(int position) { return {100 + position, 60 + position, 160 + position}; }

  Status Run() {
    Unit unit(IMG_MERGE_ZOOM, param);
    ORMIX_TRY(unit.OpenStatus());
    std::vector<ImgPicture> descriptors;
    for (Picture& picture : pictures) descriptors.push_back(picture.Contiguous());
    const ImgMergeZoomIo io{descriptors.data(), output.Contiguous()};
    return unit.Process(&io, &io);
  }

  std::vector<ImgMergeZoomInput> inputs;
  std::vector<Picture> pictures;
  Picture output;
  ImgMergeZoomParam param;
};

TEST(MergeZoomLayouts, CellsAndBandsTileTheBackground) {
  const std::vector<MergeZoomLayout> layouts = AllLayouts();
  EXPECT_EQ(layouts.size(), 99U);
  int withBands = 0;
  for (const MergeZoomLayout& layout : layouts) {
    SCOPED_TRACE(layout.id);
    const CellMap& map = layout.map;
    ASSERT_EQ(map.count, layout.id / 100 % 100);
    if (map.count == 0) continue;
    int cellArea = 0;
    for (int i = 0; i < map.count; ++i) cellArea += map.cells[i].width * map.cells[i].height;
    const RectList<4> bands = ImgMergeZoomBands(layout, {1920, 1080, 0});
    EXPECT_EQ(cellArea > map.columns * map.rows, layout.id < 20000 || InRange(layout.id, 20201, 20204));
    EXPECT_EQ(cellArea < map.columns * map.rows, bands.begin() != bands.end());
    withBands += bands.begin() != bands.end();

    Bytes covered(1920 * 1080);
    const Plane plane{covered.data(), 1920, 1920, 1080};
    for (int p = 1; p <= map.count; ++p)
      FillPlane(plane.Crop(ImgMergeZoomCell(map, p, {1920, 1080, 0}).Area()), 1);
    for (const Rect& band : bands) {
      FillPlane(plane.Crop({band.left, band.top, std::min(band.width, 1920 - band.left),
                            std::min(band.height, 1080 - band.top)}),
                1);
    }
    EXPECT_EQ(std::memchr(covered.data(), 0, covered.size()), nullptr);
  }
  EXPECT_EQ(withBands, 22);
}

TEST(MergeZoomLayouts, SegmentsFitTheRoomOfEveryUnitThatAcceptsTheLayout) {
  for (const MergeZoomLayout& layout : AllLayouts()) {
    ImgMergeZoomSegment segments[4 * kMaxZoomCells];
    const int count = ImgMergeZoomBuildBorderSegments(layout, {704, 576, 4}, segments);
    for (int m = layout.map.count; m <= 64; ++m)
      EXPECT_LE(count, ImgMergeZoomSegmentCapacity(m)) << layout.id;
    if (layout.id == 20400 || layout.id == 21501) {
      EXPECT_EQ(count, layout.id == 20400 ? 6 : 22);
    }
  }
}

TEST(MergeZoom, EveryLayoutShowsEachInputInItsCellWithinItsBoundary) {
  int round = 0;
  for (const MergeZoomLayout& layout : AllLayouts()) {
    SCOPED_TRACE(layout.id);
    const bool fields = ++round % 2;
    Scene scene(layout.id, 320, 240, fields ? IMG_IMAGE_FIELD_PAIR : IMG_IMAGE_FRAME,
                round % 3 ? kI420 : kI422);
    scene.param.boundaryFlag = 1, scene.param.boundaryWidth = 2;
    for (ImgMergeZoomInput& input : scene.inputs) input.focusFlag = input.position % 2 == 0;
    ASSERT_EQ(scene.Run(), kOk);

    const auto pixel = [&](int x, int y) { return scene.output.Pixel(x, y, fields); };
    for (int p = 1; p <= layout.map.count; ++p) {
      SCOPED_TRACE(p);
      const ImgMergeZoomCellRect cell = ImgMergeZoomCell(layout.map, p, {320, 240, 2});
      const int x = cell.left + cell.width / 2, y = cell.top + cell.height / 2;
      const CellEdges edges = layout.edges[p - 1];
      EXPECT_EQ(pixel(x, y), Scene::Colour(p));
      if (p == 1 && layout.id < 20000) continue;
      EXPECT_EQ(pixel(x, cell.top), Yuv(kBoundary));
      EXPECT_EQ(pixel(x, cell.bottom + 1), Yuv(kBoundary));
      EXPECT_EQ(pixel(cell.left, y) == Yuv(kBoundary), edges.left);
      EXPECT_EQ(pixel(cell.right + 1, y) == Yuv(kBoundary), edges.right);
      EXPECT_EQ(pixel(x, cell.top + 2) == Yuv(kFocus), p % 2 == 0 && edges.All());
      EXPECT_EQ(pixel(cell.left + 2, y) == Yuv(kFocus), p % 2 == 0 && edges.All());
    }
  }
}

TEST(MergeZoom, ZoomStylesBecomeCutsAndFills) {
  using Sides = std::array<int, 4>;  // top, bottom, left, right
  const struct {
    uint32_t style;
    int aspectWidth, aspectHeight, width, height;
    uint32_t imageType, bgImageType;
    Sides cuts, fills;
  } cases[] = {
      {1, 16, 9, 640, 480, 1, 1, {}, {}},
      {2, 16, 9, 640, 480, 1, 1, {}, {46, 46, 0, 0}},
      {2, 16, 9, 640, 480, 1, 2, {}, {22, 22, 0, 0}},
      {2, 0x40000000, 0x30000000, 640, 480, 1, 1, {}, {12, 12, 0, 0}},
      {2, 0, 10, 240, 480, 1, 1, {}, {0, 0, 104, 104}},
      {3, 16, 9, 640, 480, 1, 1, {0, 0, 100, 100}, {}},
      {3, 0, 0, 240, 480, 1, 1, {142, 142, 0, 0}, {}},
      {3, 0, 0, 240, 480, 2, 1, {70, 70, 0, 0}, {}},
      {3, 0, 0, 0x7FFFFFFE, 2, 1, 1, {0, 0, 0x3FFFFFFE, 0x3FFFFFFE}, {}},
      {4, 0, 0, 346, 300, 1, 1, {6, 6, 0, 0}, {0, 0, 4, 2}},
      {4, 0, 0, 358, 260, 2, 2, {0, 0, 4, 2}, {8, 6, 0, 0}},
      {4, 0, 0, 352, 316, 2, 1, {8, 6, 0, 0}, {}},
      {5, 16, 9, 352, 288, 1, 1, {}, {}},
      {5, 16, 9, 704, 288, 1, 1, {}, {72, 72, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const Rect cell{352, 286, 352, 288};
    ImgMergeZoomInput input{
        0, c.style, c.aspectWidth, c.aspectHeight, 4, c.width, c.height, c.imageType, kI420, 0, 0, 0, 0};
    ImgMergeZoomResolveStyle(input, cell);
    const ImgResizerParam r = ImgMergeZoomResizerParam(
        {4, 20400, 704, 576, c.bgImageType, kI420, 0, 0, 0, 0, 0, 0, nullptr}, input, cell);
    EXPECT_EQ((Sides{r.cutTop, r.cutBottom, r.cutLeft, r.cutRight}), c.cuts);
    EXPECT_EQ((Sides{r.fillTop, r.fillBottom, r.fillLeft, r.fillRight}), c.fills);
    EXPECT_EQ((Sides{r.marginTop, r.marginBottom, r.marginLeft, r.marginRight}),
              (c.bgImageType == 1 ? Sides{286, 2, 352, 0} : Sides{144, 0, 352, 0}));
    EXPECT_EQ(r.srcHeight, c.imageType == 2 || c.bgImageType == 2 ? c.height / 2 : c.height);
  }
}

TEST(MergeZoom, ACellEqualsADirectResizerCall) {
  Scene scene(20400, 200, 120);
  for (int i = 1; i < 4; ++i) scene.inputs[i].flag = IMG_MERGE_ZOOM_ABSENT;
  scene.inputs[0].imageType = IMG_IMAGE_FRAME;
  scene.pictures[0].bytes = Buffer::Random(scene.pictures[0].bytes.size());
  ASSERT_EQ(scene.Run(), kOk);

  ImgResizerParam r{};
  r.srcWidth = 48, r.srcHeight = 32, r.srcYuvType = kI422, r.srcImageType = IMG_IMAGE_FRAME;
  r.dstWidth = 200, r.dstHeight = 120, r.dstYuvType = kI420, r.dstImageType = IMG_IMAGE_FRAME;
  r.marginLeft = 100, r.marginTop = 60;
  Picture expected(200, 120, kI420, 4);
  ImgPicture source = scene.pictures[0].Contiguous(), target = expected.Contiguous();
  ASSERT_EQ(Unit(IMG_RESIZER, r).Process(&source, &target), kOk);
  EXPECT_SAME_BYTES(scene.output.bytes, expected.bytes);
}

TEST(MergeZoom, EachFieldGoesToItsOwnField) {
  for (const uint32_t yuvType : {kI420, kI422}) {
    for (const uint32_t imageType : {1, 2, 3}) {
      Scene scene(20100, 64, 72, IMG_IMAGE_FIELD_PAIR, yuvType);
      scene.inputs[0] = {0, IMG_MERGE_ZOOM_NATIVE, 0, 0, 1, 64, 72, imageType, yuvType, 0, 0, 0, 0};
      Picture& input = scene.pictures[0] = Picture(64, 72, yuvType, 8);
      input.bytes = Buffer::Random(input.bytes.size());
      ASSERT_EQ(scene.Run(), kOk);
      for (int y = 0; y < 72; ++y) {
        for (int x = 0; x < 64; ++x)
          ASSERT_EQ(scene.output.Pixel(x, y, true), input.Pixel(x, y, imageType == 2));
      }
    }
  }
}

TEST(MergeZoom, AbsentCellsNeedTheFillFlagButBandsDoNot) {
  for (const uint32_t fillFlag : {0, 1}) {
    Scene scene(20200, 128, 128);
    scene.param.fillFlag = fillFlag;
    for (ImgMergeZoomInput& input : scene.inputs)
      input = {IMG_MERGE_ZOOM_ABSENT, 3, 0, 0, input.position, 0, 0, 0, 0, 1, 0, 0, 0};
    scene.pictures.clear();
    ASSERT_EQ(scene.Run(), kOk);
    EXPECT_EQ(scene.output.Pixel(0, 31), Yuv(kFill));
    EXPECT_EQ(scene.output.Pixel(0, 32), (fillFlag ? Yuv(kFill) : std::array{0, 0, 0}));
    EXPECT_EQ(scene.output.Pixel(127, 96), Yuv(kFill));
  }
}

TEST(MergeZoom, ProcessStopsAtTheFirstCellThatItCannotCompose) {
  Scene twice(20200, 128, 128);
  twice.inputs[0].position = 1;
  twice.inputs[1].height = 64;
  EXPECT_EQ(twice.Run(), 0xC5C0000B);
  EXPECT_EQ(twice.output.Pixel(32, 64), Scene::Colour(2));

  const std::pair<Status, void (*)(Scene&)> cases[] = {
      {0xC5C0000A, [](Scene& s) { s.pictures.clear(); }},
      {0xC6A00005, [](Scene& s) { s.inputs[0].height = 30; }},
      {0xC6A00006, [](Scene& s) { s.pictures[0].stride = 24; }},
      {0xC6A0000B, [](Scene& s) { s.output = Picture(126, 128, kI420); }},
  };
  for (const auto& [code, spoil] : cases) {
    Scene scene(20200, 128, 128, IMG_IMAGE_FIELD_PAIR);
    spoil(scene);
    EXPECT_EQ(scene.Run(), code);
  }
}

TEST(MergeZoom, GetStatusGivesWhatIsInForce) {
  Scene scene(20200, 128, 128);
  scene.param.maxInputs = 9;
  Unit unit(IMG_MERGE_ZOOM, scene.param);
  scene.param.maxInputs = 2, scene.param.boundaryFlag = 0x301, scene.param.fillColour = 0xAA123456;
  scene.inputs[0].zoomStyle = scene.inputs[1].zoomStyle = IMG_MERGE_ZOOM_AUTO;
  scene.inputs[1].width = 66, scene.inputs[1].userByte = 0x1234;
  ASSERT_EQ(unit.SetParam(&scene.param), kOk);

  ImgMergeZoomInput inputs[2] = {};
  inputs[1].aspectWidth = 77;
  ImgMergeZoomParam status{};
  EXPECT_EQ(unit.GetStatus(&status), 0xC5C00021);
  status.inputs = inputs;
  ASSERT_EQ(unit.GetStatus(&status), kOk);
  EXPECT_EQ(std::tuple(status.maxInputs, status.boundaryFlag, status.fillColour, status.inputs),
            std::tuple(9, 1U, 0x123456U, +inputs));
  EXPECT_EQ(std::tuple(inputs[0].zoomStyle, inputs[1].zoomStyle, inputs[1].userByte, inputs[1].aspectWidth),
            std::tuple(4U, 2U, 0x34U, 77));
}

TEST(MergeZoom, RefusesBadRecords) {
  const std::pair<Status, void (*)(ImgMergeZoomParam&)> cases[] = {
      {0xC5C00014, [](auto& p) { p.layoutId = 0; }},
      {0xC5C00015, [](auto& p) { p.maxInputs = 3; }},
      {0xC5C00016, [](auto& p) { p.bgImageType = 3, p.bgWidth = 0; }},
      {0xC5C00017, [](auto& p) { p.bgWidth = 32768; }},
      {0xC5C00017, [](auto& p) { p.bgHeight = 62; }},
      {0xC5C00017, [](auto& p) { p.bgHeight = 126, p.bgImageType = 2; }},
      {0xC5C00018, [](auto& p) { p.bgYuvType = IMG_YUV_UYVY; }},
      {0xC5C00019, [](auto& p) { p.boundaryWidth = 16; }},
      {0xC5C00019, [](auto& p) { p.boundaryWidth = -2; }},
      {0xC5C0001A, [](auto& p) { p.inputs[3].zoomStyle = 6; }},
      {0xC5C00020, [](auto& p) { p.inputs[0].aspectWidth = 16, p.inputs[0].aspectHeight = 10; }},
      {0xC5C0001B, [](auto& p) { p.inputs[0].position = 5; }},
      {0xC5C0001B, [](auto& p) { p.inputs[0].position = 0, p.inputs[0].flag = IMG_MERGE_ZOOM_ABSENT; }},
      {0xC5C0001C, [](auto& p) { p.inputs[0].imageType = 0; }},
      {0xC5C0001D, [](auto& p) { p.inputs[0].height = 30; }},
      {0xC5C0001E, [](auto& p) { p.inputs[0].yuvType = IMG_YUV_NV12; }},
  };
  Scene good(20400, 160, 128);
  good.param.boundaryWidth = 14;
  Unit unit(IMG_MERGE_ZOOM, good.param);
  for (const auto& [code, spoil] : cases) {
    Scene bad(20400, 160, 128);
    spoil(bad.param);
    EXPECT_EQ(Unit(IMG_MERGE_ZOOM, bad.param).OpenStatus(), code);
    EXPECT_EQ(unit.SetParam(&bad.param), code);
  }

  ImgMergeZoomParam p = good.param;
  p.inputs = nullptr;
  EXPECT_EQ(Unit(IMG_MERGE_ZOOM, p).OpenStatus(), 0xC5C00001);
  EXPECT_EQ(unit.SetParam(&p), 0xC5C00006);
  p.maxInputs = 5;
  EXPECT_EQ(unit.SetParam(&p), 0xC5C00007);
  p.maxInputs = -1;
  EXPECT_EQ(unit.SetParam(&p), 0xC5C00013);
  EXPECT_EQ(Unit(IMG_MERGE_ZOOM, p).OpenStatus(), ERR_IMG_SELF_GET_IMG_MEMSIZE);

  p.inputs = good.inputs.data();
  ASSERT_EQ(unit.GetStatus(&p), kOk);
  EXPECT_EQ(std::memcmp(&p, &good.param, sizeof p), 0);
}

TEST(MergeZoom, ThePoolGrowsWithMaxInputsAndSuffices) {
  Scene scene(20000, 64, 64);
  for (const auto& [inputs, segments] : {std::pair{0, 5}, {1, 6}, {14, 19}, {15, 22}, {17, 22}, {64, 25}}) {
    scene.param.maxInputs = inputs;
    EXPECT_EQ(MemSize(IMG_MERGE_ZOOM, &scene.param), 176U + 248 + 280 * inputs + 8 * segments);
    EXPECT_EQ(scene.Run(), kOk);
  }
}

}  // namespace
}  // namespace ormix::test
