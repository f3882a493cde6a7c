// A layout of IMG_MERGE_ZOOM in pixels: cells, bands and boundaries, and the fill that paints them.
#pragma once

#include <cstdint>
#include <span>

#include "dsp/picture.h"
#include "imagelib/compose/merge_zoom_layouts.h"
#include "imagelib/compose/rect_list.h"

namespace ormix {

struct MergeZoomBackground {
  int32_t width, height;  // even, below 32768
  int32_t boundaryWidth;  // even
};

// The size rounds up and the edges round down, so neighbours may overlap by two pixels.
struct ImgMergeZoomCellRect {
  int32_t left, top, width, height;
  int32_t right, bottom;  // where the boundary after the cell starts

  Rect Area() const { return {left, top, width, height}; }
  Rect InsideBoundary(int32_t boundaryWidth) const {
    return {left + boundaryWidth, top + boundaryWidth, right - left - boundaryWidth,
            bottom - top - boundaryWidth};
  }
};

// A stretch of boundary.
struct ImgMergeZoomSegment {
  uint16_t left, top, width, height;

  Rect Area() const { return {left, top, width, height}; }
};

// A boundary must be thinner than this.
int32_t ImgMergeZoomBoundaryLimit(const CellMap& map, int32_t width, int32_t height);

ImgMergeZoomCellRect ImgMergeZoomCell(const CellMap& map, int32_t position,
                                      const MergeZoomBackground& background);

// What the layout's cells leave uncovered.
RectList<4> ImgMergeZoomBands(const MergeZoomLayout& layout, const MergeZoomBackground& background);

// Room for the segments of every layout with at most so many cells.
int32_t ImgMergeZoomSegmentCapacity(int32_t maxCells);

// Returns how many it wrote.
int32_t ImgMergeZoomBuildBorderSegments(const MergeZoomLayout& layout, const MergeZoomBackground& background,
                                        ImgMergeZoomSegment* segments);

// An I420 or I422 picture.
struct ImgMergeZoomCanvas {
  YuvPlanes planes;
  bool fieldPair;
};

// rect is even and counts frame lines. It is cut at the right and bottom edges. colour is 0xRRGGBB.
void ImgMergeZoomFillRect(const ImgMergeZoomCanvas& canvas, Rect rect, uint32_t colour);

}  // namespace ormix
