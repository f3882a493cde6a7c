// Layouts as pictures in text: rows of equal length from the top, with a space between them. Cell 1 is the
// smallest rectangle around all 'A's, cell 2 that around all 'B's, and so on; '.' belongs to no cell.
//
//   "AAB AAC DEF"   is   A A B
//                        A A C
//                        D E F
#pragma once

#include <array>
#include <cstdint>

#include "dsp/plane.h"

namespace ormix {

inline constexpr int32_t kMaxCells = 64;

struct CellMap {
  int32_t columns, rows;
  int32_t count;
  std::array<Rect, kMaxCells> cells;  // in columns and rows; the cell at position p is cells[p - 1]

  bool Covers(int32_t column, int32_t row) const;
};

CellMap ReadCellMap(const char* picture);

// side by side cells, numbered row by row.
CellMap GridCellMap(int32_t side);

}  // namespace ormix
