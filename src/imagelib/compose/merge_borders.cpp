// Separators, boundary grids and highlight frames. A boundary mostly lies inside the top and left edges of a
// cell; the rest is fitted by hand to each style and background.
#include "imagelib/compose/merge_borders.h"

#include "frame/status.h"

namespace ormix {
namespace {

// Turns the cells of a MergeLayout into rectangles to paint: the separators of styles 2, 4 and 6,
// a grid of boundary lines with black margins, and the four bars around one cell. GridBuilder
// sends each style to a method that adds to one shared MergeGrid; its margins are drawn after its
// lines and cover the line ends that run into them. A boundary width of 0 becomes 2 on a
// background 352 wide and 4 on others before any position is computed. Cell positions count from
// 1.
constexpr int32_t Thickness(int32_t boundaryWidth, int32_t backgroundWidth) {
  if (boundaryWidth != 0) return boundaryWidth;
  return backgroundWidth == 352 ? 2 : 4;
}

// Build adds to grid_ without clearing it, so a builder serves one call. The layout is held by
// reference and must outlive the builder.
class GridBuilder {
 public:
  GridBuilder(const MergeLayout& layout, int32_t thickness)
      : layout_(layout), w_(layout.width), h_(layout.height), t_(thickness) {}

  MergeGrid Build() {
    // Styles 0, 18 and 22 reach the default, as all three divide the background into eighths.
    switch (layout_.style) {
      case 1: Outline(0, w_); break;
      case 2: Pair(); break;
      case 3: Inset(); break;
      case 4: Pyramid(); break;
      case 6: SideColumn(); break;
      case 7: OneAndFive(); break;
      case 10: Thirds(); break;
      case 12: TwoAndEight(); break;
      case 5:
      case 8:
      case 9:
      case 11: Quarters(); break;
      case 15:
      case 17: FineQuarters(); break;
      case 13:
      case 19: Fifths(); break;
      case 14:
      case 20: Sixths(); break;
      case 16:
      case 21: Sevenths(); break;
      default: Eighths(); break;
    }
    return grid_;
  }

 private:
  // Of the cell at a position.
  int32_t Left(int32_t position) const { return layout_.Cell(position).left; }
  int32_t Top(int32_t position) const { return layout_.Cell(position).top; }
  int32_t Width(int32_t position) const { return layout_.Cell(position).width; }
  int32_t Height(int32_t position) const { return layout_.Cell(position).height; }
  int32_t Right(int32_t position) const { return Left(position) + Width(position); }
  int32_t Bottom(int32_t position) const { return Top(position) + Height(position); }

  bool On(int32_t width, int32_t height) const { return w_ == width && h_ == height; }

  // Without a length, a line runs to the background's edge.
  void Across(int32_t left, int32_t top, int32_t length) { grid_.lines.Add({left, top, length, t_}); }
  void Across(int32_t left, int32_t top) { Across(left, top, w_); }
  void Down(int32_t left, int32_t top, int32_t length) { grid_.lines.Add({left, top, t_, length}); }
  void Down(int32_t left, int32_t top = 0) { Down(left, top, h_); }

  // A side of 0 adds nothing, so callers can pass both without testing them.
  void SideMargins(int32_t left, int32_t right) {
    if (left > 0) grid_.margins.Add({0, 0, left, h_});
    if (right > 0) grid_.margins.Add({w_ - right, 0, right, h_});
  }

  void EndMargins(int32_t top, int32_t bottom) {
    if (top > 0) grid_.margins.Add({0, 0, w_, top});
    if (bottom > 0) grid_.margins.Add({0, h_ - bottom, w_, bottom});
  }

  void Outline(int32_t left, int32_t right) {
    for (const int32_t top : {0, h_ - t_}) Across(left, top, right - left);
    for (const int32_t column : {left, right - t_}) Down(column);
  }

  // On 720x576 the cells start at 8 and 360 and are 352 wide, so the lines across are 720 - 16 =
  // 704 long, and those down stand at 8, 360 and 708.
  void Pair() {
    for (const int32_t top : {Top(1), Bottom(1) - t_}) Across(Left(1), top, w_ - 2 * Left(1));
    for (const int32_t left : {Left(1), Right(1), Right(2) - t_}) Down(left, Top(1), Height(1));
  }

  // The inset sits in the lower right corner, where the outline already closes it, so it adds only
  // a top and a left line.
  void Inset() {
    Outline(0, w_);
    Across(Left(2), Top(2));
    Down(Left(2), Top(2), Height(2));
  }

  void Pyramid() {
    Across(Left(1), 0, Width(1));
    // These start below the top line and keep the full height of the cell, so they end t_ further
    // down, level with the underside of the middle line.
    for (const int32_t left : {Left(1), Right(1) - t_}) Down(left, t_, Height(1));
    for (const int32_t top : {Height(1), h_ - t_}) Across(Left(2), top, w_ - 2 * Left(2));
    // The lower cells are as tall as cell 1, so Height(1) is both the start and the length of
    // these lines.
    for (const int32_t left : {Left(2), Right(2), Right(3) - t_}) Down(left, Height(1), Height(1));
  }

  void SideColumn() {
    Down(0, h_ / 6, 2 * h_ / 3);
    for (const int32_t left : {Right(1), w_ - t_}) Down(left);
    for (const int32_t top : {h_ / 6, Bottom(1) - t_}) Across(0, top, Right(1));
    for (const int32_t top : {0, Bottom(2), Bottom(3), h_ - t_}) Across(Right(1), top, Width(2));
    // Three rows of 266 end at 798. This line covers 794 to 798 inside cell 4, and the one at h_ -
    // t_ covers the last two rows of the background.
    if (On(1024, 800)) Across(Right(1), h_ - 2 - t_, Width(2));
  }

  void OneAndFive() {
    const int32_t right = IsOneOf(w_, 704, 1024) ? 2 : 0, bottom = On(1024, 800) ? 2 : 0;
    for (const int32_t top : {0, 2 * h_ / 3}) Across(0, top);
    for (const int32_t left : {0, Right(1) - t_, w_ - right - t_}) Down(left);
    Across(Right(1), Bottom(2), w_ - Left(2));
    // Cell 2 starts at the top, so Bottom(2) is also the height of one row, which is the length
    // needed here.
    Down(Right(4), Bottom(1), Bottom(2));
    Across(0, h_ - bottom - t_);
    // On 1024x768 the bottom line crosses the right margin.
    if (right > 0) grid_.margins.Add({w_ - right, 0, right, On(1024, 768) ? h_ - t_ : h_});
    EndMargins(0, bottom);
  }

  void Thirds() {
    const int32_t margin = w_ == 352 ? 8 : 0;
    for (const int32_t top : {0, Top(4), Top(7), h_ - t_}) Across(Left(1), top);
    for (const int32_t left : {Left(1), Left(2), Left(3), w_ - margin - t_}) Down(left);
    // The columns end two short of the background, at 702 or 1022. On 704 this line covers 698 to
    // 702, and the margin then blackens the end of the line that starts at 700.
    if (IsOneOf(w_, 704, 1024)) Down(w_ - 2 - t_);
    if (On(1024, 800)) Across(Left(1), h_ - 2 - t_);
    SideMargins(margin, w_ == 704 ? 2 : margin);
  }

  // The two lines along cell 1 run the whole way and finish style 5. The other styles add only the
  // lines that subdivide what lies beside or below cell 1.
  void Quarters() {
    Outline(Left(1), w_ - Left(1));
    Across(Left(1), Bottom(1));
    Down(Right(1));
    if (layout_.style == 8) {
      Across(Right(1), Bottom(4));
      // Starts at the bottom of cell 1 because cell 2 above spans both of the columns parted here.
      Down(Right(4), Bottom(1));
    } else if (layout_.style == 9) {
      for (const int32_t position : {2, 3}) Across(Right(1), Bottom(position));
      for (const int32_t position : {5, 6}) Down(Right(position), Bottom(1));
    } else if (layout_.style == 11) {
      for (const int32_t position : {2, 7}) Across(Right(1), Bottom(position));
      // Can run the full height, as no cell of style 11 crosses this column.
      Down(Right(2));
    }
    SideMargins(Left(1), Left(1));
  }

  void TwoAndEight() {
    Outline(Left(1), w_ - Left(1));
    // Cell 3 opens the first row of small cells, so its bottom parts the two small rows. Starting
    // at 0 does no harm on 720x576, where the margin covers the first 8 pixels.
    for (const int32_t position : {1, 3}) Across(0, Bottom(position));
    Down(Right(1));
    for (const int32_t position : {3, 5}) Down(Right(position), Bottom(1));
    SideMargins(Left(1), Left(1));
  }

  // The outline allows for the margins of a background 720 wide on the wider ones too, which have none.
  void FineQuarters() {
    const int32_t inset = IsOneOf(w_, 352, 704) ? 0 : 8;
    for (const int32_t top : {0, h_ - t_}) Across(Left(1), top, w_ - 2 * inset);
    for (const int32_t left : {Left(1), Left(2), Left(3), w_ - inset - t_}) Down(left);
    if (layout_.style == 15) {
      for (const int32_t position : {6, 10}) Across(Left(1), Top(position));
      Across(Right(1), Bottom(2));
      // The second column begins only under cell 1, so its line starts at the row of cell 6.
      Down(Left(7), Top(6));
      SideMargins(inset, inset);
    } else {
      for (const int32_t position : {5, 9, 13}) Across(Left(1), Top(position));
      Down(Left(4));
      SideMargins(Left(1), Left(1));
    }
  }

  // The top and left lines of side by side cells, or of one large cell with a column and a row of small ones.
  // Lines of the full height start at top.
  void Lattice(int32_t side, int32_t top = 0) {
    // One large cell, side - 1 beside it and side below make 2 * side windows. A grid has side *
    // side, and style 0 has none but is drawn as a grid.
    if (layout_.windowCount != 2 * side) {
      // Both shapes add 2 * side lines. With side 8 that is 16, and the two that Eighths adds fill
      // the 18 places of MergeGrid::lines.
      for (int32_t i = 0; i < side; ++i) {
        Across(Left(1), Top(1 + i * side));
        Down(Left(1 + i), top);
      }
      return;
    }
    for (const int32_t position : {1, side + 1}) Across(Left(1), Top(position));
    for (const int32_t position : {1, 2}) Down(Left(position), top);
    // Cell 2 tops the column and cell side + 1 opens the row. The last cell of the row needs no
    // line of its own, since it shares the left edge of cell 2.
    for (int32_t i = 1; i < side - 1; ++i) {
      Across(Left(2), Top(2 + i));
      Down(Left(side + 1 + i), Top(side + 1));
    }
  }

  // On 704x576 five rows of 114 run from 2 to 572 and five columns of 140 from 2 to 702. That
  // leaves margins of 2 above, 4 below and 2 at each side.
  void Fifths() {
    const int32_t top = layout_.style == 13 || On(768, 768) ? Top(1) : 0;
    const int32_t side = w_ == 704 ? 2 : 0, bottom = On(704, 480) ? 0 : 4;
    Lattice(5, top);
    Across(Left(1), h_ - bottom - t_);
    Down(w_ - side - t_, top);
    EndMargins(bottom / 2, bottom);
    SideMargins(side, side);
  }

  void Sixths() {
    const int32_t side = w_ == 704 ? 4 : 0;
    Lattice(6);
    Across(Left(1), h_ - t_);
    Down(w_ - side - t_);
    SideMargins(side, side);
  }

  // On 720x576 the columns run from 2 to 716 and the rows from 0 to 574; on 704x480 they end at
  // 700 and 476.
  void Sevenths() {
    const int32_t bottom = On(704, 480) ? 4 : 2;
    Lattice(7);
    Across(Left(1), h_ - bottom - t_);
    Down(w_ - 4 - t_);
    SideMargins(w_ == 704 ? 0 : 2, 4);
    EndMargins(0, bottom);
  }

  void Eighths() {
    Lattice(8);
    Across(0, h_ - t_);
    Down(w_ - t_);
  }

  const MergeLayout& layout_;
  const int32_t w_, h_, t_;  // the background's size, and the thickness of a line
  MergeGrid grid_;
};

}  // namespace

// The 8 and the 4 are for backgrounds 720 wide, where the cells leave margins and cell 1 of style 4 starts at
// w / 4 + 4.
RectList<4> ImgMergeSeparators(const MergeLayout& layout) {
  const int32_t w = layout.width, h = layout.height;
  switch (layout.style) {
    case 2:
      return {{0, 0, w, h / 4}, {0, 3 * h / 4, w, h / 4}, {0, h / 4, 8, h / 2}, {w - 8, h / 4, 8, h / 2}};
    case 4:
      // The second rectangle starts at the middle, under the right half of cell 1, so the windows
      // have to be painted after it.
      return {
          {0, 0, w / 4 + 4, h / 2}, {w / 2, 0, w / 2, h / 2}, {0, h / 2, 8, h / 2}, {w - 8, h / 2, 8, h / 2}};
    case 6: return {{0, 0, layout.Cell(2).left, h / 4}, {0, 3 * h / 4, layout.Cell(2).left, h / 4}};
    default: return {};
  }
}

MergeGrid ImgMergeBorderGrid(const MergeLayout& layout, int32_t boundaryWidth) {
  return GridBuilder(layout, Thickness(boundaryWidth, layout.width)).Build();
}

// The frame keeps clear of the boundaries that lie inside the cell.
std::array<Rect, 4> ImgMergeHighlightBars(const MergeLayout& layout, int32_t position,
                                          int32_t boundaryWidth) {
  const MergeCell& cell = layout.cells[position - 1];
  // t is both the inset and the thickness of the bars. Style 1 with the default boundary takes 2
  // on widths other than 720, where the grid may use 4.
  const bool thin = boundaryWidth == 0 && layout.style == 1 && layout.width != 720;
  const int32_t t = thin ? 2 : Thickness(boundaryWidth, layout.width);

  // In style 7, the boundary before the last column lies in the cells to its left.
  const bool boundaryLeft = layout.style != 7 || !cell.lastInRow;
  const bool boundaryRight = cell.lastInRow || (layout.style == 7 && IsOneOf(position, 1, 5));
  // In style 5 on 704x576, cell 2 is 352x288 at (352, 0) and ends its row but not its column. With
  // t 4 the frame runs from 356 to 700 and from 4 to 288.
  const int32_t left = cell.rect.left + (boundaryLeft ? t : 0), top = cell.rect.top + t;
  const int32_t right = cell.rect.left + cell.rect.width - (boundaryRight ? t : 0);
  const int32_t bottom = cell.rect.top + cell.rect.height - (cell.lastInColumn ? t : 0);
  return FrameBars({left, top, right - left, bottom - top}, t);
}

}  // namespace ormix
