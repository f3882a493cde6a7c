// Checks a resizer's record and chooses the kernel for it.
#pragma once

#include "frame/status.h"
#include "imagelib/scale/kernels.h"

namespace ormix::scale {

// The slot that serves a record, or why none does.
struct Plan {
  constexpr Plan(Slot chosen) : slot(chosen) {}
  constexpr Plan(Status refusal) : status(refusal) {}

  Status status = kOk;
  Slot slot = kSlotCount;
};

Status ImgResizerCheckParam(const ImgResizerParam& p);

// For a record that has passed the check.
Plan ImgResizerSelectKernel(const ImgResizerParam& p);

}  // namespace ormix::scale
