// The loops that paint, reorder and add up samples, one set for each instruction set. All sets give the same
// bytes. Inputs and outputs do not overlap.
#pragma once

#include "dsp/plane.h"

namespace ormix::scale {

enum class Packing { kUyvy, kYuyv };

// The byte of a packed pixel that is its luma. The other is U in even pixels and V in odd ones.
constexpr int32_t LumaByte(Packing packing) { return packing == Packing::kUyvy ? 1 : 0; }

struct PlainMovers {
  // Each line becomes a repetition of the pattern's four bytes, whose period divides the width.
  static void Fill(Plane dst, uint32_t pattern);
  static uint64_t Sum(ConstPlane src);

  template <Packing kPacking>
  static void Pack(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* packed, int32_t pixels);
  template <Packing kPacking>
  static void Unpack(const uint8_t* packed, uint8_t* y, uint8_t* u, uint8_t* v, int32_t pixels);
  template <Packing kPacking>
  static void UnpackLuma(const uint8_t* packed, uint8_t* y, int32_t pixels);

  static void JoinPairs(const uint8_t* first, const uint8_t* second, uint8_t* pairs, int32_t count);
  static void SplitPairs(const uint8_t* pairs, uint8_t* first, uint8_t* second, int32_t count);
  static void SwapPairs(const uint8_t* pairs, uint8_t* swapped, int32_t count);
};

struct Sse2Movers {
  static void Fill(Plane dst, uint32_t pattern);
  static uint64_t Sum(ConstPlane src);
};

struct Ssse3Movers : Sse2Movers {
  template <Packing kPacking>
  static void Pack(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* packed, int32_t pixels);
  template <Packing kPacking>
  static void Unpack(const uint8_t* packed, uint8_t* y, uint8_t* u, uint8_t* v, int32_t pixels);
  template <Packing kPacking>
  static void UnpackLuma(const uint8_t* packed, uint8_t* y, int32_t pixels);
};

}  // namespace ormix::scale
