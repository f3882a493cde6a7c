// Cells, bands and boundaries of IMG_MERGE_ZOOM.
#include "imagelib/compose/merge_zoom_geometry.h"

#include <algorithm>

#include "dsp/colour.h"
#include "frame/status.h"

namespace ormix {
namespace {

// One direction of the background, divided into the columns or rows of a map.
struct Scale {
  // For example 704 pixels in 6 units. The product with a unit is taken before the division, so
  // rounding errors don't add up along the row.
  int32_t pixels, units;

  // 704 in 6 units puts unit 1 at 117, rounded down to 116, and unit 6 at exactly 704.
  int32_t At(int32_t unit) const { return pixels * unit / units & ~1; }
  // Rounds up twice, to a whole pixel and then to even, so that no gap opens before the next cell.
  // A sixth of 704 becomes 118, two more than the 116 where unit 1 starts.
  int32_t Length(int32_t count) const { return RoundUp((pixels * count + units - 1) / units, 2); }
  // The last boundary moves inside the picture.
  int32_t BoundaryAt(int32_t unit, int32_t boundaryWidth) const {
    return unit == units ? pixels - boundaryWidth : At(unit);
  }
};

// An edge of a cell in the units of the map, or several that have joined.
struct Edge {
  // live is false for an edge without a boundary, and for one that another has swallowed.
  bool live, vertical;
  // line is the column or row division the edge lies on; from and to are its ends along that line.
  int32_t line, from, to;
};

// Each edge in turn swallows the others of its line that start within it.
void JoinEdges(std::span<Edge> edges) {
  // An edge that starts before this one isn't taken in here; it swallows this one when its own
  // turn comes, if it reaches that far.
  for (Edge& edge : edges) {
    if (!edge.live) continue;
    for (Edge& other : edges) {
      if (&other == &edge || !other.live || other.vertical != edge.vertical || other.line != edge.line)
        continue;
      if (!InRange(other.from, edge.from, edge.to)) continue;
      // The other may end sooner, so the longer end wins: 0 to 4 with 1 to 2 stays 0 to 4, while 0
      // to 2 with 1 to 4 becomes 0 to 4.
      edge.to = std::max(edge.to, other.to);
      other.live = false;
    }
  }
}

}  // namespace

// A quarter of the shortest side of any cell, rounded down. Six by six units on 704x576 give sides
// of 117 and 96, and so a limit of 24.
int32_t ImgMergeZoomBoundaryLimit(const CellMap& map, int32_t width, int32_t height) {
  int32_t shortest = std::min(width, height);
  for (const Rect& cell : std::span(map.cells).first(map.count)) {
    shortest = std::min({shortest, width * cell.width / map.columns, height * cell.height / map.rows});
  }
  return shortest / 4;
}

// right and bottom aren't left + width and top + height. With 6 columns on 704 and a boundary of
// 4, a cell in the first column is 118 wide but has right 116; one in the last starts at 586 and
// has right 700.
ImgMergeZoomCellRect ImgMergeZoomCell(const CellMap& map, int32_t position,
                                      const MergeZoomBackground& background) {
  const Scale x{background.width, map.columns}, y{background.height, map.rows};
  const Rect& cell = map.cells[position - 1];
  return {x.At(cell.left),
          y.At(cell.top),
          x.Length(cell.width),
          y.Length(cell.height),
          x.BoundaryAt(cell.left + cell.width, background.boundaryWidth),
          y.BoundaryAt(cell.top + cell.height, background.boundaryWidth)};
}

// A band starts past the boundary of the cell before it, whether or not boundaries are drawn.
RectList<4> ImgMergeZoomBands(const MergeZoomLayout& layout, const MergeZoomBackground& background) {
  // Where a band below uses w or h as its size, it means as far as the edge. Such a rectangle
  // reaches past the background and relies on the cut in ImgMergeZoomFillRect.
  const int32_t w = background.width, h = background.height;
  const auto c = [&](int32_t position) { return ImgMergeZoomCell(layout.map, position, background); };
  const auto after = [&](int32_t position) { return c(position).right + background.boundaryWidth; };
  const auto below = [&](int32_t position) { return c(position).bottom + background.boundaryWidth; };
  // One band over cell 1 and one under the given cell, both from the left edge.
  const auto above = [&](int32_t width, int32_t under) -> RectList<4> {
    return {{0, 0, width, c(1).top}, {0, below(under), width, h}};
  };
  // One band left of the first cell and one right of the last, between the two given lines.
  const auto beside = [&](int32_t first, int32_t last, int32_t top, int32_t bottom) -> RectList<4> {
    return {{0, top, c(first).left, bottom - top}, {after(last), top, w, bottom - top}};
  };
  switch (layout.id) {
    case 20200:
    case 20306: return above(w, 1);
    // Stops at cell 2, so the bands fill only the column of cell 1.
    case 20305: return above(c(2).left, 1);
    case 20401:
    case 20500: return above(c(1).width, 1);
    case 20502: return above(w, 3);
    case 20300:
    case 20402:
    case 20501:
    case 20604:
    case 20706:
    case 21101: return beside(1, 1, 0, c(1).bottom);
    case 20301: return beside(3, 3, below(1), h);
    case 20901: return beside(5, 5, below(1), c(5).bottom);
    case 21100: return beside(6, 6, below(1), c(6).bottom);
    case 21702:
    case 22301: return beside(1, 2, 0, c(3).top);
    case 22501: return beside(1, 5, 0, c(8).top);
    case 20304: return {{after(1), 0, w, c(2).top}, {after(1), below(3), w, h}};
    case 21306:
      // The gap between cells 1 and 2, at the top and again below cell 10. The second takes its
      // height from the first row.
      return {{after(1), 0, c(2).left - after(1), c(1).bottom},
              {after(1), below(10), c(2).left - after(1), c(1).bottom}};
    case 21501:
      // The four corners of the picture, with the sizes of the upper two used again for the lower.
      return {{0, 0, c(1).left, c(1).bottom},
              {after(4), 0, c(1).left, c(1).bottom},
              {0, below(10), c(1).left, c(1).bottom},
              {after(4), below(10), c(1).left, c(1).bottom}};
    case 22300:
      return {{0, 0, c(1).left, c(5).top},
              {after(4), 0, w, c(5).top},
              {0, below(15), c(1).left, h},
              {after(23), below(15), w, h}};
    default: return {};
  }
}

// Getmemsize counts exactly this many.
int32_t ImgMergeZoomSegmentCapacity(int32_t maxCells) {
  // The general rule would give 20 and 21 here. From 17 cells on it gives at least 22 by itself,
  // and it stops growing at 25.
  if (IsOneOf(maxCells, 15, 16)) return 22;  // for layout 21501
  return std::min(maxCells + 5, 25);
}

int32_t ImgMergeZoomBuildBorderSegments(const MergeZoomLayout& layout, const MergeZoomBackground& background,
                                        ImgMergeZoomSegment* segments) {
  // Four places for each cell, in the order top, left, bottom, right. Places past the last cell
  // stay zero, so they aren't live and are passed over.
  std::array<Edge, 4 * kMaxZoomCells> edges{};
  for (int32_t i = 0; i < layout.map.count; ++i) {
    const auto [left, top, width, height] = layout.map.cells[i];
    edges[4 * i] = {layout.edges[i].top, false, top, left, left + width};
    edges[4 * i + 1] = {layout.edges[i].left, true, left, top, top + height};
    edges[4 * i + 2] = {layout.edges[i].bottom, false, top + height, left, left + width};
    edges[4 * i + 3] = {layout.edges[i].right, true, left + width, top, top + height};
  }
  // Joining has to come before the change to pixels: in units, the bottom of a cell and the top of
  // the one below lie on the same line and compare equal.
  JoinEdges(edges);

  const Scale x{background.width, layout.map.columns}, y{background.height, layout.map.rows};
  const auto thickness = static_cast<uint16_t>(background.boundaryWidth);
  // Without it, the boundary of the inset in this layout would lack its lower right corner.
  const int32_t overhang = layout.id == 20204 ? thickness : 0;
  int32_t count = 0;
  for (const Edge& edge : edges) {
    if (!edge.live) continue;
    const Scale &along = edge.vertical ? y : x, &across = edge.vertical ? x : y;
    // Only the line across goes through BoundaryAt, which keeps the outermost boundary inside the
    // picture. The start needs plain rounding.
    const uint16_t line = across.BoundaryAt(edge.line, thickness), start = along.At(edge.from);
    // The difference of two rounded ends, not Scale::Length, so a segment stops exactly where one
    // that starts at the same unit begins.
    const uint16_t length = along.At(edge.to) - start + (edge.vertical ? overhang : 0);
    // No bound is checked here. The caller provides the room that ImgMergeZoomSegmentCapacity
    // gives for the layout.
    segments[count++] = edge.vertical ? ImgMergeZoomSegment{line, start, thickness, length}
                                      : ImgMergeZoomSegment{start, line, length, thickness};
  }
  return count;
}

void ImgMergeZoomFillRect(const ImgMergeZoomCanvas& canvas, Rect rect, uint32_t colour) {
  const YuvPlanes& planes = canvas.planes;
  // Only the far sides are cut, so left and top must not be negative.
  rect.width = std::min(rect.width, planes.y.width - rect.left);
  rect.height = std::min(rect.height, planes.y.height - rect.top);
  // Also ends the call for a rectangle that starts past the edge, and for bands or boundaries of
  // no width.
  if (rect.width <= 0 || rect.height <= 0) return;

  const YuvColour yuv = RgbToYuv(
      {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)});
  // 2 for I420 and 1 for I422, taken from the planes themselves.
  const int32_t linesPerChromaLine = planes.y.height / planes.u.height;
  // Halved after the cut, so it matches the luma area. A rectangle 4x288 at (352, 288) becomes
  // 2x144 at (176, 144) in I420 and 2x288 at (176, 288) in I422.
  const Rect chroma{rect.left / 2, rect.top / linesPerChromaLine, rect.width / 2,
                    rect.height / linesPerChromaLine};
  const auto fill = [&](Plane plane, Rect area, uint8_t value) {
    ForEachCoveredPart(plane, canvas.fieldPair, area, [&](Plane part) { FillPlane(part, value); });
  };
  fill(planes.y, rect, yuv.y);
  fill(planes.u, chroma, yuv.u);
  fill(planes.v, chroma, yuv.v);
}

}  // namespace ormix
