// The cells, grids and highlight frames of IMG_MERGE.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "imagelib/compose/merge_borders.h"

namespace ormix::test {
namespace {

constexpr int kBackgrounds[][2] = {{352, 288}, {704, 576}, {704, 480},  {720, 576},
                                   {720, 480}, {768, 768}, {1024, 768}, {1024, 800}};

using Quad = std::array<int, 4>;
Quad Fields(Rect r) { return {r.left, r.top, r.width, r.height}; }

template <class Rects>
std::set<Quad> SetOf(const Rects& rects) {
  std::set<Quad> set;
  for (const Rect& rect : rects) set.insert(Fields(rect));
  return set;
}

bool Meets(Rect a, Rect b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool IsStacked(const MergeLayout& layout) {
  return layout.windowCount > 1 && layout.Cell(layout.windowCount).left == 0;
}

// The distinct sizes, in the order of the cells.
std::string Sizes(const MergeLayout& layout) {
  std::vector<std::pair<int, int>> sizes;
  for (int p = 1; p <= layout.windowCount; ++p) {
    const std::pair size{layout.Cell(p).width, layout.Cell(p).height};
    if (std::count(sizes.begin(), sizes.end(), size) == 0) sizes.push_back(size);
  }
  std::string text;
  for (const auto& [width, height] : sizes)
    text += (text.empty() ? "" : ",") + std::to_string(width) + "x" + std::to_string(height);
  return text;
}

TEST(MergeLayouts, CellsHaveTheSizesThatHostsSupply) {
  // clang-format off
  const std::pair<std::vector<int>, const char*> table[] = {
    {{1}, "352x288 704x576 704x480 720x576 720x480 768x768 1024x768 1024x800"},
    {{2, 4, 5}, "176x144 352x288 352x240 352x288 352x240 384x384 512x384 512x400"},
    {{3}, "352x288,112x96 704x576,234x192 704x480,234x160 720x576,240x192 "
          "720x480,240x160 768x768,256x256 1024x768,340x256 1024x800,340x266"},
    {{6}, "240x192,112x96 470x384,234x192 470x320,234x160 480x384,240x192 "
          "480x320,240x160 512x512,256x256 684x512,340x256 684x534,340x266"},
    {{7}, "240x192,112x96,120x96 468x384,234x192 468x320,234x160 480x384,240x192 "
          "480x320,240x160 512x512,256x256 680x512,340x256 680x532,340x266"},
    {{8, 11, 12, 15}, "176x144,88x72 352x288,176x144 352x240,176x120 352x288,176x144 "
                      "352x240,176x120 384x384,192x192 512x384,256x192 512x400,256x200"},
    {{9}, "264x216,88x72 528x432,176x144 528x360,176x120 528x432,176x144 "
          "528x360,176x120 576x576,192x192 768x576,256x192 768x600,256x200"},
    {{10}, "112x96 234x192 234x160 240x192 240x160 256x256 340x256 340x266"},
    {{13}, "281x224,70x56 560x456,140x114 560x384,140x96 576x456,144x114 "
           "576x384,144x96 614x608,153x152 819x608,204x152 819x636,204x159"},
    {{14}, "293x240,58x48 580x480,116x96 580x400,116x80 600x480,120x96 "
           "600x400,120x80 640x640,128x128 853x640,170x128 853x666,170x133"},
    {{16}, "300x246,50x41 600x492,100x82 600x408,100x68 612x492,102x82 "
           "612x408,102x68 654x654,109x109 876x654,146x109 876x684,146x114"},
    {{17}, "88x72 176x144 176x120 176x144 176x120 192x192 256x192 256x200"},
    {{18}, "308x252,44x36 616x504,88x72 616x420,88x60 630x504,90x72 "
           "630x420,90x60 672x672,88x96 896x672,128x96 896x700,128x100"},
    {{19}, "70x57 140x114 140x96 144x114 144x96 153x153 204x153 204x160"},
    {{20}, "58x48 116x96 116x80 120x96 120x80 128x128 170x128 170x133"},
    {{21}, "50x41 100x82 100x68 102x82 102x68 109x109 146x109 146x114"},
    {{22}, "44x36 88x72 88x60 90x72 90x60 96x96 128x96 128x100"},
  };
  // clang-format on
  for (const auto& [styles, expected] : table) {
    for (const int style : styles) {
      std::string sizes;
      for (const auto& [w, h] : kBackgrounds)
        sizes += (sizes.empty() ? "" : " ") + Sizes(ImgMergeLayout(style, w, h));
      EXPECT_EQ(sizes, expected) << "style " << style;
    }
  }
}

TEST(MergeLayouts, EveryCellLiesInsideItsBackgroundAndHasABoundaryOnEachSide) {
  constexpr int kWindows[] = {0,  1,  2,  2,  3,  4,  4,  6,  7,  8,  9, 10,
                              10, 10, 12, 13, 14, 16, 16, 25, 36, 49, 64};
  int stacked = 0;
  for (int style = 0; style <= 22; ++style) {
    for (const auto& [w, h] : kBackgrounds) {
      SCOPED_TRACE(testing::Message() << "style " << style << " on " << w << "x" << h);
      const MergeLayout layout = ImgMergeLayout(style, w, h);
      const MergeGrid grid = ImgMergeBorderGrid(layout, 2);
      const auto crossed = [&](Rect area) {
        return std::any_of(grid.lines.begin(), grid.lines.end(),
                           [&](Rect line) { return Meets(line, area); });
      };
      ASSERT_EQ(layout.windowCount, kWindows[style]);
      stacked += IsStacked(layout);
      for (int p = 1; p <= layout.windowCount; ++p) {
        const auto [left, top, width, height] = layout.Cell(p);
        ASSERT_TRUE(left >= 0 && top >= 0 && left + width <= w && top + height <= h) << p;
        if (IsStacked(layout) || (style == 3 && p == 1)) continue;
        constexpr int kSlack = 12;
        for (const int x : {left, left + width})
          EXPECT_TRUE(crossed({x - kSlack, top + height / 2, 2 * kSlack, 1})) << p;
        for (const int y : {top, top + height})
          EXPECT_TRUE(crossed({left + width / 2, y - kSlack, 1, 2 * kSlack})) << p;
        EXPECT_FALSE(crossed({left + kSlack, top + kSlack, width - 2 * kSlack, height - 2 * kSlack})) << p;
      }
    }
  }
  EXPECT_EQ(stacked, 23);
}

TEST(MergeLayouts, OriginsAreStoredAndNotDerivedFromSizes) {
  const struct {
    int style, width, height, position;
    Quad cell;
  } cases[] = {
      {2, 720, 480, 2, {360, 120, 352, 240}},   {6, 1024, 800, 1, {0, 132, 684, 534}},
      {7, 352, 288, 5, {120, 192, 120, 96}},    {10, 352, 288, 9, {232, 192, 112, 96}},
      {13, 768, 768, 2, {612, 4, 153, 152}},    {18, 768, 768, 10, {96, 672, 88, 96}},
      {20, 1024, 800, 8, {172, 136, 170, 133}}, {21, 1024, 800, 5, {584, 0, 146, 114}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fields(ImgMergeLayout(c.style, c.width, c.height).Cell(c.position)), c.cell);
}

TEST(MergeLayouts, GridsAndFramesHaveTheirDefaultThickness) {
  EXPECT_EQ(SetOf(ImgMergeBorderGrid(ImgMergeLayout(1, 352, 288), 0).lines),
            (std::set<Quad>{{0, 0, 352, 2}, {350, 0, 2, 288}, {0, 286, 352, 2}, {0, 0, 2, 288}}));
  EXPECT_EQ(SetOf(ImgMergeBorderGrid(ImgMergeLayout(5, 720, 576), 6).margins),
            (std::set<Quad>{{0, 0, 8, 576}, {712, 0, 8, 576}}));
  EXPECT_EQ(SetOf(ImgMergeHighlightBars(ImgMergeLayout(1, 704, 576), 1, 0)),
            (std::set<Quad>{{2, 2, 700, 2}, {2, 572, 700, 2}, {2, 2, 2, 572}, {700, 2, 2, 572}}));
  EXPECT_EQ(ImgMergeHighlightBars(ImgMergeLayout(1, 720, 576), 1, 0)[0].height, 4);
}

TEST(MergeLayouts, FramesKeepClearOfTheBoundariesInsideTheirCells) {
  // For each cell, the sides on which its frame is inset, besides the top.
  const std::pair<int, const char*> cases[] = {
      {2, "LB LRB "},       {3, "LRB LRB "},          {4, "LR LB LRB "},
      {6, "LB LR LR LRB "}, {7, "LR R R LB LRB RB "}, {11, "L L LR L LR LB L LR LB LRB "},
  };
  for (const auto& [style, expected] : cases) {
    const MergeLayout layout = ImgMergeLayout(style, 720, 576);
    std::string insets;
    for (int p = 1; p <= layout.windowCount; ++p) {
      const Rect cell = layout.Cell(p);
      const auto [top, bottom, left, right] = ImgMergeHighlightBars(layout, p, 6);
      EXPECT_EQ(top.top, cell.top + 6);
      if (left.left == cell.left + 6) insets += 'L';
      if (right.left == cell.left + cell.width - 12) insets += 'R';
      if (bottom.top == cell.top + cell.height - 12) insets += 'B';
      insets += ' ';
    }
    EXPECT_EQ(insets, expected) << "style " << style;
  }
}

}  // namespace
}  // namespace ormix::test
