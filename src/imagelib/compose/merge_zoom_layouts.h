// The 99 layouts of IMG_MERGE_ZOOM, in fractions of the background.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "imagelib/compose/cell_map.h"

namespace ormix {

inline constexpr int32_t kMaxZoomCells = 25;

// The edges of a cell that have a boundary.
struct CellEdges {
  bool top, left, bottom, right;

  // Only such a cell can have a focus frame.
  bool All() const { return top && left && bottom && right; }
};

struct MergeZoomLayout {
  int32_t id;
  CellMap map;
  std::array<CellEdges, kMaxZoomCells> edges;
};

std::optional<MergeZoomLayout> ImgMergeZoomFindLayout(int32_t id);

}  // namespace ormix
