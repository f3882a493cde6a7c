// The rectangles that IMG_MERGE draws around its windows. Some reach past the background and are cut there.
#pragma once

#include <array>
#include <cstdint>

#include "imagelib/compose/merge_layouts.h"
#include "imagelib/compose/rect_list.h"

namespace ormix {

// Drawn in this order.
struct MergeGrid {
  RectList<18> lines;   // in the boundary colour
  RectList<4> margins;  // black
};

// What styles 2, 4 and 6 leave uncovered, and a little more that the windows cover again.
RectList<4> ImgMergeSeparators(const MergeLayout& layout);

// A boundaryWidth of 0 stands for the default.
MergeGrid ImgMergeBorderGrid(const MergeLayout& layout, int32_t boundaryWidth);
std::array<Rect, 4> ImgMergeHighlightBars(const MergeLayout& layout, int32_t position, int32_t boundaryWidth);

}  // namespace ormix
