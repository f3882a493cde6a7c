// The tables of IMG_MERGE. Origins are stored and sizes computed, and where the two disagree, cells overlap
// or leave gaps of a few pixels. Hosts have built their displays around both.
#include "imagelib/compose/merge_layouts.h"

#include <initializer_list>

#include "frame/status.h"
#include "ormix/compose.h"

namespace ormix {
namespace {

// Builds the MergeLayout of a style on a background. The style picks a row of kStyles, whose map
// or grid gives each cell in whole columns and rows. Origins come from the lattice entry for the
// background, while sizes are worked out apart from it: ShareOf takes the cell's part of the
// background and ImgMergeCellSize moves it to a preferred size. The lattices and the background
// strings are indexed in the order of kBackgrounds, so these tables must change together. A change
// to a size rule has to be checked against the steps of the lattices.
struct Size {
  int32_t width, height;
};

// A new background needs an entry in kBackgrounds, in both rows of the lattices and in the string
// of each style, which is indexed without a length check.
constexpr int32_t kBackgroundCount = 8;

// Columns or rows at first, first + step, and so on, rounded down to even.
struct Axis {
  int16_t step, first = 0;

  // Rounds after multiplying, so the error doesn't build up: a step of 133 gives 0, 132, 266 and,
  // at index 4, 532.
  constexpr int32_t At(int32_t index) const { return (first + step * index) & ~1; }
};

// By background.
struct Lattice {
  Axis x[kBackgroundCount], y[kBackgroundCount];
};

// clang-format off
constexpr Size kBackgrounds[kBackgroundCount] =
     {{352, 288}, {704, 576}, {704, 480}, {720, 576}, {720, 480}, {768, 768}, {1024, 768}, {1024, 800}};

constexpr Lattice kWhole{};
// The inset is at index 1 both ways, so each step is simply its origin.
constexpr Lattice kInset{
    {{240},      {470},      {470},      {480},      {480},      {512},      {684},      {684}},
    {{192},      {384},      {320},      {384},      {320},      {512},      {512},      {534}}};
constexpr Lattice kSideColumn{
    {{240},      {470},      {470},      {480},      {480},      {512},      {684},      {684}},
    {{48},       {96},       {80},       {96},       {80},       {128},      {128},      {133}}};
constexpr Lattice kThirds{
    {{120},      {234},      {234},      {240},      {240},      {256},      {340, 2},   {340, 2}},
    {{96},       {192},      {160},      {192},      {160},      {256},      {256},      {266}}};
// Differs from kThirds only at 352x288. Three columns of 112 leave 8 at each side here, while
// style 7 has its columns at 0, 120 and 240.
constexpr Lattice kCentredThirds{
    {{112, 8},   {234},      {234},      {240},      {240},      {256},      {340, 2},   {340, 2}},
    {{96},       {192},      {160},      {192},      {160},      {256},      {256},      {266}}};
constexpr Lattice kQuarters{
    {{88},       {176},      {176},      {176, 8},   {176, 8},   {192},      {256},      {256}},
    {{72},       {144},      {120},      {144},      {120},      {192},      {192},      {200}}};
// The empty entries are those of backgrounds on which the styles that use this lattice are marked
// '-'. The same holds for sixths and sevenths.
constexpr Lattice kFifths{
    {{},         {140, 2},   {140, 2},   {144},      {},         {152, 4},   {204, 2},   {204, 2}},
    {{},         {114, 2},   {96},       {114, 2},   {},         {152, 4},   {152, 4},   {160}}};
constexpr Lattice kSixths{
    {{},         {116, 4},   {116, 4},   {120},      {},         {128},      {170, 2},   {170, 2}},
    {{},         {96},       {80},       {96},       {},         {128},      {128},      {132, 4}}};
constexpr Lattice kSevenths{
    {{},         {100},      {100},      {102, 2},   {},         {108, 6},   {146},      {146}},
    {{},         {82},       {68},       {82},       {},         {108, 6},   {108, 6},   {114}}};
constexpr Lattice kEighths{
    {{44},       {88},       {88},       {90},       {90},       {96},       {128},      {128}},
    {{36},       {72},       {60},       {72},       {60},       {96},       {96},       {100}}};
// clang-format on

struct Style {
  const Lattice& lattice;
  const char* backgrounds;  // '-' where the style has no layout
  const char* map;          // see cell_map.h; null for a grid
  int32_t gridSide = 0;
};

// Indexed by style. In a map, spaces part the rows, a letter repeats over the area of its cell,
// and a dot belongs to no cell.
constexpr Style kStyles[IMG_MERGE_STYLES] = {
    /*  0 */ {kEighths, "++++++++", nullptr, 8},
    /*  1 */ {kWhole, "++++++++", "A"},
    /*  2 */ {kQuarters, "++++++++", ".... AABB AABB ...."},
    /*  3 */ {kInset, "++++++++", "AA AB"},
    /*  4 */ {kQuarters, "++++++++", ".AA. .AA. BBCC BBCC"},
    /*  5 */ {kQuarters, "++++++++", "AABB AABB CCDD CCDD"},
    /*  6 */ {kSideColumn, "++++++++", ".B AB AC AC AD .D"},
    /*  7 */ {kThirds, "++++++++", "AAB AAC DEF"},
    /*  8 */ {kQuarters, "-+++++++", "AABB AABB CCDE CCFG"},
    /*  9 */ {kQuarters, "-+++++++", "AAAB AAAC AAAD EFGH"},
    /* 10 */ {kCentredThirds, "++++++++", nullptr, 3},
    /* 11 */ {kQuarters, "-+++++++", "AABC AADE FFGH FFIJ"},
    /* 12 */ {kQuarters, "++-+----", "AABB AABB CDEF GHIJ"},
    /* 13 */ {kFifths, "-+++-+++", "AAAAB AAAAC AAAAD AAAAE FGHIJ"},
    /* 14 */ {kSixths, "-+++-+++", "AAAAAB AAAAAC AAAAAD AAAAAE AAAAAF GHIJKL"},
    /* 15 */ {kQuarters, "-+++++++", "AABC AADE FGHI JKLM"},
    /* 16 */ {kSevenths, "-+++-+++", "AAAAAAB AAAAAAC AAAAAAD AAAAAAE AAAAAAF AAAAAAG HIJKLMN"},
    /* 17 */ {kQuarters, "++++++++", nullptr, 4},
    /* 18 */
    {kEighths, "-+++-+++", "AAAAAAAB AAAAAAAC AAAAAAAD AAAAAAAE AAAAAAAF AAAAAAAG AAAAAAAH IJKLMNOP"},
    /* 19 */ {kFifths, "-+++-+++", nullptr, 5},
    /* 20 */ {kSixths, "-+++-+++", nullptr, 6},
    /* 21 */ {kSevenths, "-+++-+++", nullptr, 7},
    /* 22 */ {kEighths, "++++++++", nullptr, 8},
};

// A cell's share of the background, before it is snapped.
Size ShareOf(int32_t style, const CellMap& map, int32_t position, Size whole) {
  const Rect& cell = map.cells[position - 1];
  // Rounded before it is multiplied, so a cell two thirds wide is exactly two small ones: on 704,
  // 2 * 234 = 468 rather than 469.
  const Size third{whole.width / 3 & ~1, whole.height / 3 & ~1};
  switch (style) {
    // The columns of styles 3 and 6 aren't equally wide, so the default rule would give wrong
    // halves. In style 6 on 704x576, cell 1 gets 470x384 and the others 234x192.
    case 3: return position == 1 ? whole : third;
    case 6: return position == 1 ? Size{whole.width - third.width, whole.height - third.height} : third;
    case 7:
      // Together as wide as cell 1 above them, which snaps to 240.
      if (whole.width == 352 && IsOneOf(position, 4, 5)) return {120, third.height};
      [[fallthrough]];
    case 10: return {cell.width * third.width, cell.height * third.height};
    // On 704x480 a small cell gets 95 lines, later snapped to 96, and cell 1 gets 4 * 95 = 380,
    // snapped to 384. Both then fit rows 96 apart.
    case 13: return {cell.width * whole.width / 5, cell.height * (whole.height / 5 - 1)};
    // Divides first, so that cell 1 spans whole columns: 6 * 100 = 600 on 704, where multiplying
    // first would give 603.
    case 16: return {cell.width * (whole.width / 7), cell.height * (whole.height / 7)};
    default: return {cell.width * whole.width / map.columns, cell.height * whole.height / map.rows};
  }
}

struct Snap {
  int32_t from, to;
};

// Matches the length as given and stops at the first hit, so a result isn't snapped again: 117
// becomes 116 and doesn't go on to 112.
int32_t Snapped(int32_t length, std::initializer_list<Snap> snaps) {
  for (const Snap& snap : snaps) {
    if (length == snap.from) return snap.to;
  }
  return length;
}

// Some shares give way to sizes near them that suit the sources better.
Size ImgMergeCellSize(int32_t style, Size share) {
  // Large cells have to keep step with small ones. Quarters of 720 go from 180 to 176, and so 360
  // becomes 352 and 540 becomes 528, two and three times 176.
  int32_t width = Snapped(share.width, {{360, 352},
                                        {180, 176},
                                        {236, 240},
                                        {232, 240},
                                        {116, 112},
                                        {117, 116},
                                        {586, 580},
                                        {563, 560},
                                        {540, 528}});
  // Tests the share, not the snapped width. Styles 0 and 22 keep their eighths of 768 at 96.
  if (share.width == 96 && !IsOneOf(style, 0, 22)) width = 88;

  int32_t height = Snapped(share.height, {{380, 384}});
  // Styles 14 and 20 divide 480 lines into rows of 80 and keep them.
  if (share.height == 80 && !IsOneOf(style, 14, 20)) height = 72;
  // Must follow the width rules, because it applies only where they changed nothing. A fifth of
  // 704x576 is 140x115 and becomes 140x114, the step of its rows.
  if (width == share.width) height = Snapped(height, {{115, 114}, {563, 564}, {95, 96}});
  return {width, height};
}

}  // namespace

std::optional<int32_t> ImgMergeBackgroundIndex(int32_t width, int32_t height) {
  for (int32_t i = 0; i < kBackgroundCount; ++i) {
    if (kBackgrounds[i].width == width && kBackgrounds[i].height == height) return i;
  }
  return std::nullopt;
}

// style is used as an index unchecked. An unknown background is no error here.
MergeLayout ImgMergeLayout(int32_t style, int32_t width, int32_t height) {
  const Style& entry = kStyles[style];
  const CellMap map = entry.map ? ReadCellMap(entry.map) : GridCellMap(entry.gridSide);
  const std::optional<int32_t> background = ImgMergeBackgroundIndex(width, height);
  // Without a place, both axes have step 0, which puts the origins at 0 while the sizes below are
  // still computed.
  const bool placed = background && entry.backgrounds[*background] != '-';
  const Axis x = placed ? entry.lattice.x[*background] : Axis{};
  const Axis y = placed ? entry.lattice.y[*background] : Axis{};

  // Style 0 reports no windows, yet the loop fills its cells, since map.count is still 64. Entries
  // past the count stay zero.
  MergeLayout layout{style, width, height, style == 0 ? 0 : map.count, {}};
  for (int32_t i = 0; i < map.count; ++i) {
    const Rect& cell = map.cells[i];
    const Size size = ImgMergeCellSize(style, ShareOf(style, map, i + 1, {width, height}));
    // The two flags look at the map just past the cell, level with its top left corner. In style
    // 4, cell 1 is last in its row although it stops a column short of the edge, because a dot
    // follows it.
    layout.cells[i] = {{x.At(cell.left), y.At(cell.top), size.width, size.height},
                       !map.Covers(cell.left + cell.width, cell.top),
                       !map.Covers(cell.left, cell.top + cell.height)};
  }
  return layout;
}

}  // namespace ormix
