// The directional intra modes of 8.3.1.2 and 8.3.2.2, for both block sizes, as one formula.
//
// The neighbours of a block lie on one line that runs up its left side and along its top: position
// 0 is the corner, 1 + x the sample above column x, and -1 - y the sample left of row y. Beyond its
// ends the line repeats its last samples. Every predicted sample is (a + 2b + c + 2) >> 2 of three
// of them; a mean of two is (a, b, a) and a copy is (b, b, b).
#pragma once

#include "h264dec/macroblock.h"

namespace ormix::h264 {

inline constexpr unsigned kIntraNxNModeCount = kIntraVerticalLeftShort + 1;

struct IntraTaps {
  int a, b, c;
};

constexpr IntraTaps CopyOf(int at) { return {at, at, at}; }
constexpr IntraTaps MeanFrom(int at) { return {at + 1, at, at + 1}; }
constexpr IntraTaps SmoothedAt(int at) { return {at - 1, at, at + 1}; }

constexpr bool IsDcMode(unsigned mode) {
  constexpr unsigned kDcModes = 1 << kIntraDc | 1 << kIntraDcLeft | 1 << kIntraDcTop | 1 << kIntraDc128;
  return (kDcModes >> mode & 1) != 0;
}

// Positions may lie beyond the ends of the line.
constexpr IntraTaps DirectionalTaps(unsigned mode, int x, int y) {
  switch (mode) {
    case kIntraHorizontal: return CopyOf(-1 - y);
    case kIntraDiagonalDownLeft:
    case kIntraDiagonalDownLeftShort: return SmoothedAt(2 + x + y);
    case kIntraDiagonalDownRight: return SmoothedAt(x - y);
    case kIntraVerticalRight:
      if (2 * x < y) return SmoothedAt(2 * x - y + 1);
      return y % 2 == 0 ? MeanFrom(x - y / 2) : SmoothedAt(x - y / 2);
    case kIntraHorizontalDown:
      if (2 * y < x) return SmoothedAt(x - 2 * y - 1);
      return x % 2 == 0 ? MeanFrom(x / 2 - y - 1) : SmoothedAt(x / 2 - y);
    case kIntraVerticalLeft:
    case kIntraVerticalLeftShort: return y % 2 == 0 ? MeanFrom(1 + x + y / 2) : SmoothedAt(2 + x + y / 2);
    case kIntraHorizontalUp: return x % 2 == 0 ? MeanFrom(-2 - y - x / 2) : SmoothedAt(-2 - y - x / 2);
    default: return CopyOf(1 + x);
  }
}

// Where the line of a 4x4 block ends on the right.
constexpr int LastPosition4x4(unsigned mode) { return mode >= kIntraDiagonalDownLeftShort ? 4 : 8; }

}  // namespace ormix::h264
