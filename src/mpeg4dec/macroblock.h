// What is known of the macroblock being decoded, and what its neighbours remember.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ormix::mpeg4 {

// In half samples, or in quarter samples where the layer says so; at most 2048 either way.
struct alignas(4) MotionVector {
  int16_t x, y;
};

// Half of a vector component, with the quarter positions moved to the half-sample position between them.
constexpr int16_t HalveToOdd(int32_t value) { return static_cast<int16_t>(value >> 1 | (value & 1)); }

// Coefficients or residuals in raster order.
struct alignas(16) Block {
  int16_t values[64];
};

// A macroblock's blocks are Y0 to Y3, U and V.
inline constexpr int kBlocks = 6;

constexpr bool IsCoded(uint32_t pattern, int block) { return (pattern & (0x20U >> block)) != 0; }

// What an intra block passes on to the blocks right of it and below it.
struct Predictors {
  int16_t dc;                 // dequantised
  int16_t row[7], column[7];  // the AC levels of the first row and the first column
};

// One for each macroblock of the picture.
struct Mpeg4DecMbInfo {
  MotionVector vectors[4];  // zero if skipped or intra; the mean of both fields' if field-predicted
  bool intra;
  uint8_t quantiser;               // a skipped macroblock keeps that of its last coded use
  Predictors predictors[kBlocks];  // if intra
};

// Null outside the VOP and before the video packet.
struct Neighbours {
  const Mpeg4DecMbInfo *left, *aboveLeft, *above, *aboveRight;
};

// A macroblock's place in a picture.
struct MbSamples {
  uint8_t *y, *u, *v;
  ptrdiff_t stride;  // of luma; chroma has half

  struct Place {
    uint8_t* data;
    ptrdiff_t stride;
  };

  // With field DCT, Y0 and Y1 hold the top field's lines, and Y2 and Y3 the bottom field's.
  Place OfBlock(int block, bool fieldDct) const {
    if (block >= 4) return {block == 4 ? u : v, stride / 2};
    return {y + 8 * (block & 1) + (block >> 1) * (fieldDct ? stride : 8 * stride),
            fieldDct ? 2 * stride : stride};
  }
};

enum class Motion : uint8_t { kOneVector, kFourVectors, kFields };

struct FieldMotion {
  MotionVector vector;  // y counts the field's lines
  int reference;        // the parity of the field it points into
};

struct Mpeg4DecMbContext {
  Block blocks[kBlocks];  // intra: all six; inter: the coded ones, packed; between macroblocks: zero
  int32_t column, row;
  Mpeg4DecMbInfo* info;
  MbSamples samples;  // in the current frame
  uint32_t pattern;   // see IsCoded
  bool acPred;
  bool fieldDct;
  Motion motion;
  FieldMotion fields[2];
};

}  // namespace ormix::mpeg4
