// The loops that carry out scalings, one set for each instruction set. Their rules differ, and so do their
// bytes.
#pragma once

#include "imagelib/scale/scaling.h"

namespace ormix::scale {

// Each fills all of dst. Scratch is the fast scratch block.
using PictureOp = void (*)(const Picture& src, const Picture& dst, uint8_t* scratch);

struct PlainScalers {
  static void Planes(const Picture& src, const Picture& dst, uint8_t* scratch);
  static void PackedToPlanes(const Picture& src, const Picture& dst, uint8_t* scratch);
  static void PackedToPacked(const Picture& src, const Picture& dst, uint8_t* scratch);
  static void I420ToPacked(const Picture& src, const Picture& dst, uint8_t* scratch);
  static void Nearest(const Picture& src, const Picture& dst, uint8_t* scratch);
};

// Destinations are planar or UYVY.
struct Ssse3Scalers {
  static void Planes(const Picture& src, const Picture& dst, uint8_t* scratch);
  static void PackedToPlanes(const Picture& src, const Picture& dst, uint8_t* scratch);
  static void PackedToPacked(const Picture& src, const Picture& dst, uint8_t* scratch);
  static void I420ToPacked(const Picture& src, const Picture& dst, uint8_t* scratch);
  // Scales a frame as a whole, and deals its lines to the two fields of a field pair.
  static void PlanesToFieldPair(const Picture& src, const Picture& dst, uint8_t* scratch);
};

}  // namespace ormix::scale
