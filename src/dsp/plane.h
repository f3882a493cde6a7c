// A view of one plane of samples. Frames, stacked fields and interleaved fields are all views of this kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ormix {

struct Rect {
  int32_t left, top, width, height;
};

template <class Byte>
struct BasicPlane {
  Byte* data;
  ptrdiff_t stride;  // bytes
  int32_t width;     // bytes, also where a pixel takes several
  int32_t height;

  constexpr Byte* Row(ptrdiff_t y) const { return data + y * stride; }

  constexpr BasicPlane Crop(Rect rect) const {
    return {Row(rect.top) + rect.left, stride, rect.width, rect.height};
  }

  constexpr BasicPlane Rows(int32_t top, int32_t count) const { return {Row(top), stride, width, count}; }

  // The even (parity 0) or odd lines.
  constexpr BasicPlane Field(int32_t parity) const {
    return {Row(parity), 2 * stride, width, (height + 1 - parity) / 2};
  }

  // The upper (parity 0) or lower half: one field of a field pair.
  constexpr BasicPlane StackedField(int32_t parity) const { return Rows(parity * (height / 2), height / 2); }

  // A writable plane converts to a read-only one.
  template <class Other>
  requires(std::is_same_v<Other, const Byte>) constexpr operator BasicPlane<Other>() const {
    return {data, stride, width, height};
  }
};

using Plane = BasicPlane<uint8_t>;
using ConstPlane = BasicPlane<const uint8_t>;

// Calls visit(Plane) with the parts of a plane that a rectangle of the frame covers. In a field pair, the
// first field has the rectangle's even lines and the second its odd ones.
template <class Visit>
void ForEachCoveredPart(Plane plane, bool fieldPair, Rect rect, Visit visit) {
  if (rect.width <= 0 || rect.height <= 0) return;
  if (!fieldPair) return visit(plane.Crop(rect));
  for (int32_t parity = 0; parity < 2; ++parity) {
    const int32_t first = (rect.top + 1 - parity) / 2, end = (rect.top + rect.height + 1 - parity) / 2;
    if (end > first) visit(plane.StackedField(parity).Crop({rect.left, first, rect.width, end - first}));
  }
}

// Copies as much as dst holds. The planes do not overlap.
void CopyPlane(ConstPlane src, Plane dst);

void FillPlane(Plane dst, uint8_t value);

constexpr uint8_t ClampToByte(int32_t value) {
  return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Words at any address.
template <class Word>
Word LoadWord(const void* from) {
  Word word;
  std::memcpy(&word, from, sizeof word);
  return word;
}

template <class Word>
void StoreWord(void* to, Word word) {
  std::memcpy(to, &word, sizeof word);
}

}  // namespace ormix
