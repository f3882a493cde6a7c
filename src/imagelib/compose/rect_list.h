// A few rectangles, in the order in which they are drawn.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "dsp/plane.h"

namespace ormix {

template <int32_t kCapacity>
class RectList {
 public:
  RectList() = default;
  RectList(std::initializer_list<Rect> rects) {
    for (const Rect& rect : rects) Add(rect);
  }

  void Add(Rect rect) { rects_[count_++] = rect; }

  const Rect* begin() const { return rects_.data(); }
  const Rect* end() const { return rects_.data() + count_; }

 private:
  std::array<Rect, kCapacity> rects_{};
  int32_t count_ = 0;
};

// The bars that line a rectangle on the inside.
constexpr std::array<Rect, 4> FrameBars(Rect rect, int32_t thickness) {
  return {{{rect.left, rect.top, rect.width, thickness},
           {rect.left, rect.top + rect.height - thickness, rect.width, thickness},
           {rect.left, rect.top, thickness, rect.height},
           {rect.left + rect.width - thickness, rect.top, thickness, rect.height}}};
}

}  // namespace ormix
