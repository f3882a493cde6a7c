// Which source samples make an output sample, and how they are weighed. Hosts compare the bytes that follow
// from this, so each family of conversions keeps its own habits.
#pragma once

#include <algorithm>
#include <array>

#include "imagelib/scale/picture.h"

namespace ormix::scale {

// Positions in the source are unsigned 16.16 numbers.
inline constexpr uint32_t kOneSample = 0x10000;
inline constexpr uint32_t kHalfSample = kOneSample / 2;

// The positions of the output samples along one direction.
struct Axis {
  uint32_t start, step;

  constexpr uint32_t At(int32_t index) const { return start + static_cast<uint32_t>(index) * step; }
  bool operator==(const Axis&) const = default;
};

enum class Rounding { kDown, kNearest };

// The arithmetic of a bilinear scaler. Two neighbours weigh Unit() - w and w; nothing is rounded between the
// horizontal and the vertical step.
struct Rule {
  int32_t bits;
  Rounding weights, result;

  constexpr int32_t Unit() const { return 1 << bits; }

  constexpr int32_t Weight(uint32_t position) const {
    const uint32_t bias = weights == Rounding::kNearest ? kHalfSample >> bits : 0;
    return static_cast<int32_t>((position % kOneSample + bias) >> (16 - bits));
  }
};

// Two neighbouring lines or columns, and the weight of the second.
struct Taps {
  int32_t first, second, weight;
};

// One component's way to the destination. Taps are held inside the source.
struct Scaling {
  Component from;
  Axis x, y;
  int32_t lastLine = INT32_MAX;  // output lines below this one repeat it
  bool followsLuma = false;      // y counts luma lines, two for each line of this 4:2:0 chroma

  constexpr Taps Columns(Rule rule, int32_t column) const {
    const uint32_t position = x.At(column);
    const auto left = static_cast<int32_t>(position >> 16);
    return {std::min(left, from.width - 1), std::min(left + 1, from.width - 1), rule.Weight(position)};
  }

  // A line that has all the weight comes as both taps, with weight 0.
  constexpr Taps Rows(Rule rule, int32_t line) const {
    const uint32_t position = y.At(std::min(line, lastLine));
    const auto row = static_cast<int32_t>(position / kOneSample >> followsLuma);
    const int32_t upper = std::min(row, from.height - 1), lower = std::min(row + 1, from.height - 1);
    const int32_t weight = rule.Weight(position);
    if (weight == rule.Unit()) return {lower, lower, 0};
    return {upper, weight == 0 ? upper : lower, weight};
  }
};

// For Y, U and V.
using Scalings = std::array<Scaling, 3>;

// The first sample onto the first and the last onto the last. Near a whole ratio, 1:1 too, both ends move in
// by half a sample, so that an exact halving averages pairs.
Axis PlaneAxis(int32_t from, int32_t to);

// Between planar or semi-planar pictures: each plane on its own.
Scalings PlaneScalings(const Picture& src, const Picture& dst);

// From a packed picture: its last two pixels are left out, and chroma follows the even output pixels and, for
// 4:2:0, the even output lines.
Scalings PackedScalings(const Picture& src, const Picture& dst);

// From I420 to a packed picture: one horizontal step serves luma and chroma, and chroma lines take the
// weights of the luma lines.
enum class StepFrom { kLuma, kChroma };
Scalings PackingScalings(const Picture& src, const Picture& dst, StepFrom stepFrom);

}  // namespace ormix::scale
