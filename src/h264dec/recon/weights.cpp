// Explicit and implicit prediction weights, derived once for each slice.
#include "h264dec/recon/weights.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ormix::h264 {
namespace {

// Takes the difference in 64 bits, since two order counts far apart could overflow 32, and clamps
// it to the range that the scaling below works in. Clamping never turns a non-zero distance into
// zero.
int OrderDistance(int32_t from, int32_t to) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{to} - from, -128, 127));
}

}  // namespace

int16_t SliceWeights::ImplicitW1(int32_t currentOrderCount, const H264DecRefListEntry& first,
                                 const H264DecRefListEntry& second) {
  const int td = OrderDistance(first.orderCount, second.orderCount);
  // Besides choosing equal weights, this keeps a zero `td` away from the division below.
  if (td == 0 || first.longTerm || second.longTerm) return kEqualWeight;
  const int tb = OrderDistance(first.orderCount, currentOrderCount);
  // With references at 0 and 8 and the current picture at 2, td is 8, tb is 2 and tx is 16388 / 8
  // = 2048. The scale factor is then 4128 >> 6 = 64 and w1 is 16, so Bi() pairs it with 48.
  const int tx = (16384 + std::abs(td / 2)) / td;
  const int distScaleFactor = std::clamp((tb * tx + 32) >> 6, -1024, 1023);
  const int w1 = distScaleFactor >> 2;
  return w1 < -64 || w1 > 128 ? kEqualWeight : static_cast<int16_t>(w1);
}

void SliceWeights::StartSlice(const SliceParams& slice, int32_t currentOrderCount) {
  table_ = &slice.weights;
  implicit_ = slice.weighting == Weighting::kImplicit;
  // Default weighting enters neither branch below, so these zeros are what sends it to the
  // unweighted kernels.
  std::memset(planes_, 0, sizeof planes_);

  if (implicit_) {
    for (int ref0 = 0; ref0 < slice.lists[0].count; ++ref0) {
      for (int ref1 = 0; ref1 < slice.lists[1].count; ++ref1) {
        implicitW1_[ref0][ref1] =
            ImplicitW1(currentOrderCount, slice.lists[0].entries[ref0], slice.lists[1].entries[ref1]);
      }
    }
  } else if (slice.weighting == Weighting::kExplicit) {
    for (int list = 0; list < ListCount(slice.type); ++list) {
      for (int ref = 0; ref < slice.lists[list].count; ++ref) {
        for (int plane = 0; plane < 3; ++plane) {
          const PredWeight& entry = table_->entries[list][ref][plane];
          if (entry.weight == 1 << Log2Denom(plane) && entry.offset == 0) continue;
          // Cb and Cr share one bit: if only one of them has a real weight, both take the weighted
          // path, where the other's weight still amounts to a copy.
          planes_[list][ref] |= plane == 0 ? kWeightLuma : kWeightChroma;
        }
      }
    }
  }
}

}  // namespace ormix::h264
