// How far the second field of a moving overlay is drawn ahead of the first. Positive is to the left.
#pragma once

#include <cstdint>

#include "ormix/overlay.h"

namespace ormix {

// An overlay's step from picture to picture, and half of it in the units of each kind of plane. Only the
// low eight bits of a displacement count, so a jump of 512 pixels displaces no luma.
struct FieldShift {
  int32_t step = 0;  // pixels

  constexpr int32_t Luma() const { return step / 2 % 256; }
  constexpr int32_t Chroma() const { return step / 4 % 256; }
  // Whole groups, so that every byte keeps its component.
  constexpr int32_t PackedBytes() const { return step % 256 / 4 * 4; }
};

// Measures the step once, at the second drawing. The first drawing that finds no move clears it.
class FieldMotion {
 public:
  void Restart() { drawings_ = step_ = 0; }

  FieldShift Track(const ImgLogoParam& p) {
    if (p.left == left_ && p.cutLeft == cutLeft_ && p.cutRight == cutRight_) {
      step_ = 0;
    } else if (drawings_ == 1) {
      step_ = p.cutLeft != cutLeft_    ? p.cutLeft - cutLeft_
              : p.cutRight > cutRight_ ? cutRight_ - p.cutRight
                                       : left_ - p.left;
    }
    left_ = p.left;
    cutLeft_ = p.cutLeft;
    cutRight_ = p.cutRight;
    if (drawings_ < 2) ++drawings_;
    return {step_};
  }

 private:
  int32_t left_ = 0, cutLeft_ = 0, cutRight_ = 0;  // at the last drawing
  int32_t drawings_ = 0;                           // counted up to 2
  int32_t step_ = 0;
};

}  // namespace ormix
