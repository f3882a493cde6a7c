// Spatial direct prediction (H.264 8.4.1.2.2), and what a picture keeps for it.
#pragma once

#include <cstdint>

#include "h264dec/parse/neighbours.h"
#include "h264dec/picture.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

// Row `mbY` of a frame or field, in the colocated motion of the whole frame.
template <class T>
T* ColocatedRow(T* frame, Structure structure, int widthMbs, int mbY) {
  const int row = structure == kFrame ? mbY : 2 * mbY + (structure == kBottomField ? 1 : 0);
  return frame + static_cast<ptrdiff_t>(row) * widthMbs;
}

// The colocated motion that a parsed macroblock leaves to later pictures.
MovingBlocks FindMovingBlocks(const H264DecMbRecord& record);

// The direct prediction of one macroblock row of a B slice.
class SpatialDirect {
 public:
  // Waits until the row's colocated macroblocks are decoded.
  void StartRow(const CurrentPicture& picture, const SliceParams& slice, int mbY);

  // Writes the motion of the whole macroblock, with its mbType, partition and splitQuadrants.
  void Predict(const Macroblock& mb) const;

 private:
  // Where one half of a macroblock finds its colocated row of blocks.
  struct Half {
    const MovingBlocks* macroblocks;
    int blockRow;
  };

  uint32_t StillBlocks(int mbX) const;

  Half upper_{};
  Half lower_{};
  bool inference_ = false;  // direct_8x8_inference_flag
  bool longTerm_ = false;   // of the colocated picture
  int32_t linesReady_ = 0;  // of the colocated picture
};

}  // namespace ormix::h264
