// The 23 styles of IMG_MERGE: where their cells lie, and how large they are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "imagelib/compose/cell_map.h"

namespace ormix {

struct MergeCell {
  Rect rect;
  bool lastInRow, lastInColumn;  // no cell lies to its right, or below it
};

struct MergeLayout {
  int32_t style;
  int32_t width, height;  // of the background
  int32_t windowCount;
  std::array<MergeCell, kMaxCells> cells;  // style 0 has no windows, but the cells of style 22

  const Rect& Cell(int32_t position) const { return cells[position - 1].rect; }
};

// The background's column in the tables of origins, if it has one.
std::optional<int32_t> ImgMergeBackgroundIndex(int32_t width, int32_t height);

// style is 0 to 22. Where the style has no layout on the background, the cells have their sizes but all lie
// at (0, 0).
MergeLayout ImgMergeLayout(int32_t style, int32_t width, int32_t height);

}  // namespace ormix
