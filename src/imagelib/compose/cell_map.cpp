// Reads the pictures that describe layouts.
#include "imagelib/compose/cell_map.h"

#include <algorithm>

namespace ormix {
namespace {

// Places come in reading order, so the first one has the cell's top row and the last one its bottom row.
void Enclose(Rect& cell, int32_t column, int32_t row) {
  if (cell.width == 0) cell = {column, row, 1, 1};
  const int32_t left = std::min(cell.left, column), right = std::max(cell.left + cell.width, column + 1);
  cell = {left, cell.top, right - left, row + 1 - cell.top};
}

}  // namespace

bool CellMap::Covers(int32_t column, int32_t row) const {
  return std::any_of(cells.begin(), cells.begin() + count, [&](const Rect& cell) {
    return column >= cell.left && column < cell.left + cell.width && row >= cell.top &&
           row < cell.top + cell.height;
  });
}

CellMap ReadCellMap(const char* picture) {
  CellMap map{0, 1, 0, {}};
  for (; *picture; ++picture) {
    if (*picture == ' ') {
      ++map.rows;
      map.columns = 0;
      continue;
    }
    if (*picture != '.') {
      const int32_t index = *picture - 'A';
      Enclose(map.cells[index], map.columns, map.rows - 1);
      map.count = std::max(map.count, index + 1);
    }
    ++map.columns;
  }
  return map;
}

CellMap GridCellMap(int32_t side) {
  CellMap map{side, side, side * side, {}};
  for (int32_t i = 0; i < map.count; ++i) map.cells[i] = {i % side, i / side, 1, 1};
  return map;
}

}  // namespace ormix
