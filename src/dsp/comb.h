// Tells whether a few samples of an interlaced line are combed: unlike the lines of the other field around
// them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace ormix {

// Sums of absolute differences.
struct CombMeasure {
  int toAbove, toBelow;  // from the line to the other field
  int ownField;          // from the line to the next of its field
  int otherField;        // from the line above to the line below

  // True of a flat area too.
  bool IsCombed() const {
    return std::min(toAbove, toBelow) >= otherField && (toAbove + toBelow) / 2 >= (ownField + otherField) / 2;
  }

  bool IsClearlyCombed() const {
    constexpr int kMargin = 16;
    return std::min(toAbove, toBelow) > std::min(ownField, otherField) &&
           (toAbove + toBelow) / 2 - kMargin > (ownField + otherField) / 2;
  }
};

template <int kCount>
struct SampleGroup {
  static int Sad(const uint8_t* a, const uint8_t* b) {
    int sum = 0;
    for (int x = 0; x < kCount; ++x) sum += std::abs(a[x] - b[x]);
    return sum;
  }

  static void Mean(uint8_t* dst, const uint8_t* a, const uint8_t* b) {
    for (int x = 0; x < kCount; ++x) dst[x] = (a[x] + b[x] + 1) >> 1;
  }
};
using EightSamples = SampleGroup<8>;

// Reads from one line above to two lines below.
template <class Group>
CombMeasure MeasureComb(const uint8_t* line, ptrdiff_t stride) {
  const uint8_t *above = line - stride, *below = line + stride;
  return {Group::Sad(line, above), Group::Sad(line, below), Group::Sad(line, below + stride),
          Group::Sad(above, below)};
}

template <class Group>
bool RepairClearComb(uint8_t* line, ptrdiff_t stride) {
  const bool combed = MeasureComb<Group>(line, stride).IsClearlyCombed();
  if (combed) Group::Mean(line, line - stride, line + stride);
  return combed;
}

}  // namespace ormix
