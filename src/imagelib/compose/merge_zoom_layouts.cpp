// The tables of IMG_MERGE_ZOOM. docs/merge-zoom-layouts.png shows what they give.
#include "imagelib/compose/merge_zoom_layouts.h"

#include <cstring>

namespace ormix {
namespace {

// Cell 1 is the whole background and has no boundary. Over it, a row of small cells is centred on the bottom
// edge.
struct StripLayout {
  // Reads as 10000 + 100 * cells + variant, with the background counted as a cell: 10500 and 10501
  // both have 1 + 4 cells. No code here relies on the pattern, so a new row has to keep it by
  // hand.
  int32_t id;
  int32_t divisor;    // a small cell's sides are the background's divided by this
  const char* strip;  // 'o' is a cell with a boundary of its own; "[-]" are three that share one
};

// clang-format off
constexpr StripLayout kStripLayouts[] = {
    {10200, 4, "o"},
    {10300, 4, "oo"},
    {10400, 4, "[-]"},        {10401, 4, "ooo"},
    {10500, 8, "[-]o"},       {10501, 8, "oooo"},
    {10600, 8, "[-]oo"},      {10601, 8, "ooooo"},
    {10700, 8, "[-][-]"},     {10701, 8, "[-]ooo"},     {10702, 8, "oooooo"},
    {10800, 10, "[-][-]o"},   {10801, 10, "[-]oooo"},   {10802, 10, "ooooooo"},
    {10900, 10, "[-][-]oo"},  {10901, 10, "[-]ooooo"},  {10902, 10, "oooooooo"},
    {11000, 10, "[-][-][-]"}, {11001, 10, "[-]oooooo"}, {11002, 10, "ooooooooo"}, {11003, 10, "[-][-]ooo"},
};
// clang-format on

// Every cell has a boundary all round.
struct TiledLayout {
  // Follows the same pattern from 20000 on, with one cell for each distinct letter of the map:
  // 20300 to 20306 use A to C, and 22500 uses A to Y. Those 25 cells fill kMaxZoomCells; a map
  // with more would have cells without an entry in edges.
  int32_t id;
  const char* map;  // see cell_map.h
};

constexpr TiledLayout kTiledLayouts[] = {
    {20000, "."},
    {20100, "A"},
    {20200, ".. AB AB .."},
    {20201, "AAA AAA AAB"},
    {20202, "AAA AAA BAA"},
    {20203, "AAB AAA AAA"},
    {20204, "BAA AAA AAA"},
    {20300, ".AA. BBCC"},
    {20301, "AABB .CC."},
    {20302, "AA BC"},
    {20303, "AB CC"},
    {20304, "AAA. AAAB AAAB AAAC AAAC AAA."},
    {20305, ".B AB AC .C"},
    {20306, "... AAB AAB AAC AAC ..."},
    {20400, "AB CD"},
    {20401, "..B AAB AAC AAC AAD ..D"},
    {20402, ".AAAA. .AAAA. BBCCDD"},
    {20500, "...B AAAB AAAC AAAC AAAD AAAD AAAE ...E"},
    {20501, ".AAAAAA. .AAAAAA. .AAAAAA. BBCCDDEE"},
    {20502, "...... AAABBB AAABBB AAABBB AAABBB AAABBB AAABBB CCDDEE CCDDEE CCDDEE CCDDEE ......"},
    {20600, "ABC DEF"},
    {20601, "AAB AAC DEF"},
    {20602, "AABB AABB CDEF"},
    {20603, "AAAAA AAAAA AAAAA AAAAA BCDEF"},
    {20604, ".AAAAAAAA. .AAAAAAAA. .AAAAAAAA. .AAAAAAAA. BBCCDDEEFF"},
    {20700, "ABEE CDEE FFGG FFGG"},
    {20701, "AABC AADE FFGG FFGG"},
    {20702, "AABB AABB CDGG EFGG"},
    {20703, "AABB AABB CCDE CCFG"},
    {20704, "AABB AABB CEEF DEEG"},
    {20705, "ACCD BCCE FFGG FFGG"},
    {20706, ".AAAAAAAAAA. .AAAAAAAAAA. .AAAAAAAAAA. .AAAAAAAAAA. .AAAAAAAAAA. BBCCDDEEFFGG"},
    {20800, "AAAB AAAC AAAD EFGH"},
    {20801, "AABBC AABBD EEFFG EEFFH"},
    {20900, "ABC DEF GHI"},
    {20901, "ABCD .EE. .EE. FGHI"},
    {21000, "AABC AADE FFGH FFIJ"},
    {21001, "AABB AABB CDEF GHIJ"},
    {21002, "ABCD EFGH IIJJ IIJJ"},
    {21003, "ABEE CDEE FGJJ HIJJ"},
    {21004, "ABCD EEFF EEFF GHIJ"},
    {21005, "AAAAB AAAAC AAAAD AAAAE FGHIJ"},
    {21006, "ABBC DBBE FGGH IGGJ"},
    {21100, "ABCDE .FFF. .FFF. .FFF. GHIJK"},
    {21101, ".AAA. .AAA. .AAA. BCDEF GHIJK"},
    {21200, "AAAAAB AAAAAC AAAAAD AAAAAE AAAAAF GHIJKL"},
    {21201, "AAABBB AAABBB AAABBB CCCDEF CCCGHI CCCJKL"},
    {21300, "AABC AADE FGHI JKLM"},
    {21301, "ABEE CDEE FGHI JKLM"},
    {21302, "ABCD EFGH IIJK IILM"},
    {21303, "ABCD EFGH IJMM KLMM"},
    {21304, "ABCD EGGH FGGI JKLM"},
    {21305, "AABBC AABBD EEFFG EEFFH IJKLM"},
    {21306, "A....B CDDDDE FDDDDG HDDDDI JDDDDK L....M"},
    {21400, "AAAAAAB AAAAAAC AAAAAAD AAAAAAE AAAAAAF AAAAAAG HIJKLMN"},
    {21401, "AABBC AABBD EFGHI JKLMN"},
    {21402, "ABCDE FFGHH FFIHH JKLMN"},
    {21500, "AABBCC AABBCC DEFGHI JKLMNO"},
    {21501, ".AABBCCDD. EEFFFFFFGG HHFFFFFFII JJFFFFFFKK .LLMMNNOO."},
    {21600, "ABCD EFGH IJKL MNOP"},
    {21601, "AAAAAAAB AAAAAAAC AAAAAAAD AAAAAAAE AAAAAAAF AAAAAAAG AAAAAAAH IJKLMNOP"},
    {21700, "AAABC AAADE AAAFG HIJKL MNOPQ"},
    {21701, "ABCDE FIIIJ GIIIK HIIIL MNOPQ"},
    {21702, ".AAAABBBB. .AAAABBBB. CCDDEEFFGG HHIIJJKKLL MMNNOOPPQQ"},
    {21800, "AABBCC AABBCC DDEEFF DDEEFF GHIJKL MNOPQR"},
    {21801, "ABCDEF GGHHII GGHHII JJKKLL JJKKLL MNOPQR"},
    {21802, "ACCDDE BCCDDF GIIJJK HIIJJL MOOPPQ NOOPPR"},
    {21900, "AABBC AABBD EFGHI JKLMN OPQRS"},
    {21901, "AABCD AAEFG HHIJK HHLMN OPQRS"},
    {22000, "AAABBB AAABBB AAABBB CDEFGH IJKLMN OPQRST"},
    {22100, "AAAABC AAAADE AAAAFG AAAAHI JKLMNO PQRSTU"},
    {22101, "ABCDEF GKKKKL HKKKKM IKKKKN JKKKKO PQRSTU"},
    {22200, "AABCD AAEFG HIJKL MNOPQ RSTUV"},
    {22300, ".AABBCCDD. EEFFGGHHII JJKKLLMMNN OOPPQQRRSS .TTUUVVWW."},
    {22301, ".AABB. .AABB. CDGGHI EFGGJK LMNOPQ RSTUVW"},
    {22400, "ABCDEF GIIJJK HIIJJL MOOPPQ NOOPPR STUVWX"},
    {22500, "ABCDE FGHIJ KLMNO PQRST UVWXY"},
    {22501, ".AADDDDDDEE. .BBDDDDDDFF. .CCDDDDDDGG. HHIIJJKKLLMM NNOOPPQQRRSS TTUUVVWWXXYY"},
};

// In halves of a small cell, so that any number of them can be centred.
MergeZoomLayout Read(const StripLayout& entry) {
  // Brackets and dashes count as cells too, so "[-]o" gives 4 small cells.
  const auto small = static_cast<int32_t>(std::strlen(entry.strip));
  // With divisor 4 the grid is 8 by 8 units, and a small cell of 2 by 2 is a quarter of the
  // background each way.
  const int32_t side = 2 * entry.divisor;
  // Entry 0 is the background, which covers the whole grid; its edges stay false from the empty
  // initializer. The small cells therefore start at index 1.
  MergeZoomLayout layout{entry.id, {side, side, 1 + small, {{{0, 0, side, side}}}}, {}};
  for (int32_t i = 0; i < small; ++i) {
    const char mark = entry.strip[i];
    // The row is 2 * small units wide, which leaves divisor - small units on either side. For
    // "ooo" at divisor 4 that is 1, and the cells start at 1, 3 and 5 of 8. A strip must not have
    // more cells than its divisor, or the first would start left of the background.
    layout.map.cells[1 + i] = {entry.divisor - small + 2 * i, side - 2, 2, 2};
    // Top and bottom are set for each small cell. In "[-]" the first cell adds the left edge, the
    // last adds the right one and the middle has neither, so the three get one outline and none of
    // them passes CellEdges::All().
    layout.edges[1 + i] = {true, mark == 'o' || mark == '[', true, mark == 'o' || mark == ']'};
  }
  return layout;
}

MergeZoomLayout Read(const TiledLayout& entry) {
  MergeZoomLayout layout{entry.id, ReadCellMap(entry.map), {}};
  // This also sets the entries past the map's last cell, so the number of cells has to come from
  // the map and not from edges.
  layout.edges.fill({true, true, true, true});
  return layout;
}

}  // namespace

// Builds the layout anew on each call and returns it by value. The first match wins, so a repeated
// id in a later row would not be reached. The strip ids end at 11003 and the tiled ones start at
// 20000, so the order of the two loops does not affect the result.
std::optional<MergeZoomLayout> ImgMergeZoomFindLayout(int32_t id) {
  for (const StripLayout& entry : kStripLayouts) {
    if (entry.id == id) return Read(entry);
  }
  for (const TiledLayout& entry : kTiledLayouts) {
    if (entry.id == id) return Read(entry);
  }
  return std::nullopt;
}

}  // namespace ormix
