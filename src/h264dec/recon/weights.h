// The prediction weights of one slice (8.4.2.3), in the form that the kernels take.
#pragma once

#include <cstdint>

#include "h264dec/recon/kernels.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

// Planes whose weights change anything. Weights that amount to a copy, or to the mean of two
// predictions, are left to the faster unweighted kernels.
inline constexpr unsigned kWeightLuma = 1;
inline constexpr unsigned kWeightChroma = 2;

class SliceWeights {
 public:
  void StartSlice(const SliceParams& slice, int32_t currentOrderCount);

  unsigned UniPlanes(int list, int ref) const { return planes_[list][ref]; }
  unsigned BiPlanes(int ref0, int ref1) const {
    if (!implicit_) return planes_[0][ref0] | planes_[1][ref1];
    return implicitW1_[ref0][ref1] == kEqualWeight ? 0 : kWeightLuma | kWeightChroma;
  }

  // Only where some plane is weighted. `plane` counts Y, Cb, Cr.
  SampleWeights Uni(int list, int ref, int plane) const {
    const PredWeight& entry = table_->entries[list][ref][plane];
    return {entry.weight, 0, entry.offset, Log2Denom(plane)};
  }
  SampleWeights Bi(int ref0, int ref1, int plane) const {
    if (implicit_) {
      const int16_t w1 = implicitW1_[ref0][ref1];
      return {static_cast<int16_t>(2 * kEqualWeight - w1), w1, 0, kImplicitShift};
    }
    const PredWeight& first = table_->entries[0][ref0][plane];
    const PredWeight& second = table_->entries[1][ref1][plane];
    return {first.weight, second.weight, static_cast<int16_t>((first.offset + second.offset + 1) >> 1),
            static_cast<int16_t>(Log2Denom(plane) + 1)};
  }

 private:
  static constexpr int16_t kEqualWeight = 32;
  static constexpr int16_t kImplicitShift = 6;

  static int16_t ImplicitW1(int32_t currentOrderCount, const H264DecRefListEntry& first,
                            const H264DecRefListEntry& second);
  int16_t Log2Denom(int plane) const { return plane == 0 ? table_->lumaLog2Denom : table_->chromaLog2Denom; }

  const PredWeightTable* table_;
  bool implicit_;
  uint8_t planes_[2][kMaxRefEntries];  // explicit weights
  int16_t implicitW1_[kMaxRefEntries][kMaxRefEntries];
};

}  // namespace ormix::h264
