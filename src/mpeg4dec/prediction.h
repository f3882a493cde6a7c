// Forms a macroblock's motion-compensated prediction in the current frame.
#pragma once

#include "mpeg4dec/image.h"

namespace ormix::mpeg4 {

// Sixteen columns of seventeen rows, and room to spare.
inline constexpr size_t kQuarterSampleWorkBytes = 512;

// For one P-VOP. The reference is padded. A vector may point anywhere.
class InterPredictor {
 public:
  InterPredictor(const Mpeg4DecKernelTable& kernels, const Mpeg4DecFrame& reference, int rounding,
                 bool quarterSample, uint8_t* work)
      : kernels_(kernels),
        reference_(reference),
        rounding_(rounding),
        quarterSample_(quarterSample),
        work_(work) {}

  void PredictSkipped(const Mpeg4DecMbContext& mb) const;
  void Predict(const Mpeg4DecMbContext& mb);

 private:
  struct Source {
    const uint8_t* data;
    ptrdiff_t stride;
  };

  // A block with its extra column and row.
  static constexpr int kMaxSide = 17;

  template <int32_t kBorder>
  Source Fetch(const Plane& plane, Rect rect, int32_t rowStep);
  Source FetchClamped(const Plane& plane, Rect rect, int32_t rowStep);

  template <BlockSize kSize, int32_t kBorder>
  void PredictHalf(MbSamples::Place dst, const Plane& plane, int32_t x, int32_t y, MotionVector vector,
                   int32_t rowStep = 1);
  template <BlockSize kSize>
  void PredictQuarter(MbSamples::Place dst, int32_t x, int32_t y, MotionVector vector);
  template <BlockSize kSize>
  MotionVector PredictLuma(MbSamples::Place dst, int32_t x, int32_t y, MotionVector vector);

  MotionVector PredictFourBlocks(const Mpeg4DecMbContext& mb);
  void PredictField(const Mpeg4DecMbContext& mb, int parity);

  const Mpeg4DecKernelTable& kernels_;
  const Mpeg4DecFrame reference_;
  const int rounding_;
  const bool quarterSample_;
  uint8_t* const work_;
  uint8_t clamped_[kMaxSide * kMaxSide];
};

}  // namespace ormix::mpeg4
