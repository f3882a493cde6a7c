// Motion vector prediction (H.264 8.4.1.1 and 8.4.1.3). Every predictor reads the neighbour records
// in place; for a partition at a constant position the table lookups fold away.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "h264dec/parse/neighbours.h"

namespace ormix::h264 {

struct BlockMotion {
  MotionVector mv;
  int ref;
};

// A, B and C, the last already replaced by D where it is not available.
struct MotionCandidates {
  BlockMotion a, b, c;
};

inline bool IsZero(MotionVector mv) { return std::bit_cast<uint32_t>(mv) == 0; }

[[gnu::always_inline]] inline BlockMotion MotionAt(const Macroblock& mb, int list, BlockAddress block) {
  const H264DecMbMotion& motion = mb.at[block.side]->motion;
  return {motion.mv[list][block.raster], motion.ref[list][block.quadrant]};
}

// For the partition that is `width` blocks wide and starts at `raster`.
[[gnu::always_inline]] inline MotionCandidates FetchCandidates(const Macroblock& mb, int list, int raster,
                                                               int width) {
  const BlockNeighbours& around = kBlockNeighbours.of[raster];
  BlockMotion c = MotionAt(mb, list, around.c[width / 2]);
  if (c.ref == kRefUnavailable) c = MotionAt(mb, list, around.d);
  return {MotionAt(mb, list, around.a), MotionAt(mb, list, around.b), c};
}

// Both components at once, which also keeps the comparisons from turning into branches.
using VectorPair = int16_t __attribute__((vector_size(sizeof(MotionVector))));

inline MotionVector Median(MotionVector first, MotionVector second, MotionVector third) {
  const auto a = std::bit_cast<VectorPair>(first);
  const auto b = std::bit_cast<VectorPair>(second);
  const auto c = std::bit_cast<VectorPair>(third);
  const VectorPair low = a < b ? a : b;
  const VectorPair high = a < b ? b : a;
  const VectorPair capped = c < high ? c : high;
  return std::bit_cast<MotionVector>(low < capped ? capped : low);
}

// 8.4.1.3.1
[[gnu::always_inline]] inline MotionVector PredictMedian(const MotionCandidates& candidates, int ref) {
  const auto& [a, b, c] = candidates;
  // Which rule applies is hard to predict, so the vector is picked from a list.
  enum Choice : uint8_t { kA, kB, kC, kMedian };
  static constexpr Choice kByMatches[8] = {kMedian, kA, kB, kMedian, kC, kMedian, kMedian, kMedian};
  if (b.ref == kRefUnavailable && c.ref == kRefUnavailable) [[unlikely]] {
    return a.mv;
  }
  const MotionVector choices[4] = {a.mv, b.mv, c.mv, Median(a.mv, b.mv, c.mv)};
  return choices[kByMatches[int{a.ref == ref} + 2 * int{b.ref == ref} + 4 * int{c.ref == ref}]];
}

// The predictor of the partition of kWidth x kHeight blocks that starts at `raster`.
template <int kWidth, int kHeight>
[[gnu::always_inline]] inline MotionVector H264DecPredictMv(const Macroblock& mb, int list, int raster,
                                                            int ref) {
  const MotionCandidates candidates = FetchCandidates(mb, list, raster, kWidth);
  if constexpr (kWidth * kHeight == 8) {
    // Each half of a macroblock prefers one neighbour.
    const BlockMotion first = kWidth == 4 ? candidates.b : candidates.a;
    const BlockMotion second = kWidth == 4 ? candidates.a : candidates.c;
    const BlockMotion preferred = raster == 0 ? first : second;
    if (preferred.ref == ref) return preferred.mv;
  }
  return PredictMedian(candidates, ref);
}

[[gnu::always_inline]] inline MotionVector H264DecPredPSkip(const Macroblock& mb) {
  const MotionCandidates candidates = FetchCandidates(mb, 0, 0, 4);
  const auto stops = [](BlockMotion block) {
    return block.ref == kRefUnavailable || (block.ref == 0 && IsZero(block.mv));
  };
  return stops(candidates.a) || stops(candidates.b) ? MotionVector{} : PredictMedian(candidates, 0);
}

// Gives the whole macroblock one motion in `list`.
[[gnu::always_inline]] inline void FillMotion(H264DecMbMotion& motion, int list, BlockMotion value) {
  FillBlocks<4, 4>(motion.mv[list], 0, value.mv);
  std::memset(motion.ref[list], value.ref, sizeof motion.ref[list]);
}

}  // namespace ormix::h264
