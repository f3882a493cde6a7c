// The stages of the recursive noise filter. The spatial one goes sample by sample in every member; the others
// are written over a member's row operations, each of which takes the count of its results last:
//
//   Min3, Max3(dst, a, b, c)              dst may be a
//   ChromaMotion(map, u, uBefore, v, vBefore)  the larger of the two changes
//   LumaMotion(map, y, yBefore)           raises each entry to the mean change of its two samples
//   Blend<kSpan>(row, history, weights)   kSpan samples share a weight; the result replaces both rows
#pragma once

#include <algorithm>

#include "imagelib/filter/hq3diir_kernels.h"

namespace ormix {

// The spatial stage. line has room for a luma row.
void Hq3dSmooth(ConstYuvPlanes in, YuvPlanes out, const Hq3dTables& tables, int16_t* line);

template <class Rows>
class Hq3dStages {
 public:
  static void Run(ConstYuvPlanes in, YuvPlanes out, const Hq3dMemory& memory) {
    const int32_t width = out.u.width, height = out.u.height;
    const Plane map{memory.work, width, width, height}, spare{map.Row(height), width, width, height};
    uint8_t* lines = spare.Row(height);
    const YuvPlanes history = TightI420(memory.history, out.y.width, out.y.height);

    Hq3dSmooth(in, out, *memory.tables, reinterpret_cast<int16_t*>(lines));
    for (int32_t y = 0; y < height; ++y) {
      MeasureMotion(map.Row(y), out, history, y);
      SpreadAlongRow(map.Row(y), lines, width);
    }
    OpenColumns(map, spare);
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* weights = lines;
      Weigh(weights, map, y, memory);
      for (const int32_t lumaY : {2 * y, 2 * y + 1})
        Rows::template Blend<2>(out.y.Row(lumaY), history.y.Row(lumaY), weights, 2 * width);
      Rows::template Blend<1>(out.u.Row(y), history.u.Row(y), weights, width);
      Rows::template Blend<1>(out.v.Row(y), history.v.Row(y), weights, width);
    }
  }

 private:
  // Luma row 0 never counts.
  static void MeasureMotion(uint8_t* motion, const YuvPlanes& now, const YuvPlanes& before, int32_t y) {
    const int32_t width = now.u.width;
    Rows::ChromaMotion(motion, now.u.Row(y), before.u.Row(y), now.v.Row(y), before.v.Row(y), width);
    for (int32_t lumaY = std::max(2 * y, 1); lumaY <= 2 * y + 1; ++lumaY)
      Rows::LumaMotion(motion, now.y.Row(lumaY), before.y.Row(lumaY), width);
  }

  // An erosion and a dilation drop specks, and what is left is widened by six entries each way.
  static void SpreadAlongRow(uint8_t* motion, uint8_t* lines, int32_t width) {
    constexpr int32_t kReach = 6;
    uint8_t *eroded = lines, *dilated = lines + width + kReach;
    Rows::Min3(eroded + 1, motion, motion + 1, motion + 2, width - 2);
    eroded[0] = eroded[1];
    eroded[width - 1] = eroded[width - 2];
    Rows::Max3(dilated + 1, eroded, eroded + 1, eroded + 2, width - 2);
    std::memset(dilated - kReach, dilated[1], kReach + 1);
    std::memset(dilated + width - 1, dilated[width - 2], kReach + 1);
    Rows::Max3(motion, dilated - kReach, dilated - kReach / 2, dilated, width);
    Rows::Max3(motion, motion, dilated + kReach / 2, dilated + kReach, width);
  }

  // The same erosion and dilation down the columns. Only inner rows have an eroded form.
  static void OpenColumns(Plane map, Plane spare) {
    for (int32_t y = 1; y < map.height - 1; ++y)
      Rows::Min3(spare.Row(y), map.Row(y - 1), map.Row(y), map.Row(y + 1), map.width);
    const auto eroded = [&](int32_t y) { return spare.Row(std::clamp(y, 1, map.height - 2)); };
    for (int32_t y = 0; y < map.height; ++y)
      Rows::Max3(map.Row(y), eroded(y - 1), eroded(y), eroded(y + 1), map.width);
  }

  // Widens the map down the columns, further below than above. Motion also holds for the next picture.
  static void Weigh(uint8_t* weights, ConstPlane map, int32_t y, const Hq3dMemory& memory) {
    const auto dilated = [&](int32_t row) { return map.Row(std::clamp(row, 0, map.height - 1)); };
    uint8_t *motion = weights + map.width, *previous = memory.previousMotion + y * map.stride;
    Rows::Max3(motion, dilated(y - 2), dilated(y + 1), dilated(y + 4), map.width);
    Rows::Max3(weights, motion, previous, previous, map.width);
    std::memcpy(previous, motion, map.width);
    const uint8_t* weightOf = memory.tables->weights;
    for (int32_t x = 0; x < map.width; ++x) weights[x] = weightOf[weights[x]];
  }
};

}  // namespace ormix
