// The walks over the rows of two fields that all members of a deinterlacer share.
#pragma once

#include "imagelib/filter/deinterlacers.h"
#include "imagelib/filter/samples.h"

namespace ormix {

void VidDecDeinterlaceSelectSse2(VidDecDeinterlacers& table);
void VidDecDeinterlaceSelectSsse3(VidDecDeinterlacers& table);

struct Fields {
  ConstPlane srcA, srcB;
  Plane dstA, dstB;
  uint8_t *work, *prevField;
};

// Makes a table slot of a function that rebuilds field B.
template <void (*RebuildB)(const Fields&)>
void Deinterlacer(const uint8_t* srcA, const uint8_t* srcB, ptrdiff_t srcStride, uint8_t* dstA, uint8_t* dstB,
                  ptrdiff_t dstStride, int32_t width, int32_t height, uint8_t* work, uint8_t* prevField,
                  int32_t /*reserved*/) {
  const int32_t rows = height / 2;
  if (rows < 1) return;
  RebuildB({{srcA, srcStride, width, rows},
            {srcB, srcStride, width, rows},
            {dstA, dstStride, width, rows},
            {dstB, dstStride, width, rows},
            work,
            prevField});
}

// Copies field A and the last row of field B, and leaves each other row i of field B to rebuild(i).
template <class Rebuild>
void ForEachInnerRow(const Fields& f, Rebuild rebuild) {
  const int32_t width = f.dstA.width, last = f.dstA.height - 1;
  for (int32_t i = 0; i <= last; ++i) {
    MoveRow(f.dstA.Row(i), f.srcA.Row(i), width);
    if (i < last) rebuild(i);
  }
  MoveRow(f.dstB.Row(last), f.srcB.Row(last), width);
}

// Motion-adaptive interpolation: what the analysis finds for one row of the fields.
struct RowAnalysis {
  uint8_t* brightness;  // signed: half of what field A is brighter than field B
  uint8_t* detail;      // 0 to 16: the weight with which field B keeps its own samples
  uint8_t* motion;      // how far field B departs from field A, beyond what their detail explains
  uint8_t* direction;   // signed, -2 to 2: the slope of the edge through a sample
};

inline constexpr int32_t kFullWeight = 16;

// Analyses row i + 1, and then rebuilds row i of field B.
struct RowStep {
  int32_t width;
  const uint8_t *a[3], *b[3];  // rows i, i + 1 and i + 2; the last row stands in for the one below it
  const uint8_t* motionAbove;  // of row i - 1
  RowAnalysis row, next;       // of rows i and i + 1
  uint8_t* previous;           // the picture before's 2 x 2 means of field A around row i + 1
  uint8_t* out;
};

// Rows::Analyse and Rows::Rebuild do a step's two halves; kDirectional adds the previous field and the
// slopes.
template <class Rows, bool kDirectional>
void MotionAdaptive(const Fields& f) {
  const int32_t width = f.dstA.width, last = f.dstA.height - 1;
  const Plane work{f.work, width, width, kDeinterlaceWorkRows};
  constexpr int32_t kMotionRing = 6, kRingRows = 4;
  std::memset(work.data, 0, kMotionRing * work.stride);
  std::memset(work.Row(kMotionRing), kFullWeight, kRingRows * work.stride);
  const auto analysis = [&](int32_t i) {
    return RowAnalysis{work.Row(i & 1), work.Row(2 + (i & 1)), work.Row(kMotionRing + (i & (kRingRows - 1))),
                       work.Row(4 + (i & 1))};
  };
  ForEachInnerRow(f, [&](int32_t i) {
    const int32_t below = std::min(i + 2, last);
    const RowStep step{width,
                       {f.srcA.Row(i), f.srcA.Row(i + 1), f.srcA.Row(below)},
                       {f.srcB.Row(i), f.srcB.Row(i + 1), f.srcB.Row(below)},
                       analysis(i - 1).motion,
                       analysis(i),
                       analysis(i + 1),
                       kDirectional ? f.prevField + ptrdiff_t{i} * width : nullptr,
                       f.dstB.Row(i)};
    Rows::template Analyse<kDirectional>(step);
    Rows::template Rebuild<kDirectional>(step);
  });
}

// A slope's cost is compared in steps of 8. Its tag takes the low bits and breaks ties: twice the slope's
// size, plus 1 if it is negative.
inline constexpr int32_t kSlopeTagMask = 7;
constexpr int32_t SlopeTag(int32_t slope) { return slope < 0 ? 1 - 2 * slope : 2 * slope; }

}  // namespace ormix
