// Direct motion from the neighbours, stopped where the colocated picture stands still.
#include "h264dec/parse/spatial_direct.h"

#include <algorithm>
#include <cstdlib>

#include "h264dec/parse/motion_prediction.h"

namespace ormix::h264 {
namespace {

// Sets of 4x4 blocks, with bit 4y + x for the block (x, y).
constexpr uint32_t kAllBlocks = 0xFFFF;
constexpr uint32_t kFirstQuadrant = 0x0033;
constexpr uint32_t kUpperHalf = 0x00FF;
constexpr uint32_t kLeftHalf = 0x3333;

bool IsMoving(MotionVector mv) {
  return static_cast<unsigned>(mv.x + 1) > 2 || static_cast<unsigned>(mv.y + 1) > 2;
}

// The vectors by which a quadrant is judged; null when they do not refer to the first picture of their list.
const MotionVector* JudgedVectors(const H264DecMbMotion& motion, int quadrant) {
  const int list = motion.ref[0][quadrant] < 0 ? 1 : 0;
  return motion.ref[list][quadrant] == 0 ? motion.mv[list] : nullptr;
}

// The field of a pair that lies nearer in output order; the bottom one wins a tie.
Structure NearerField(const H264DecRefListEntry& frame, int64_t orderCount) {
  const bool top =
      std::abs(orderCount - frame.fieldOrderCount[0]) < std::abs(orderCount - frame.fieldOrderCount[1]);
  return top ? kTopField : kBottomField;
}

// The smallest index that is not negative, and the vector predicted for it.
[[gnu::always_inline]] inline BlockMotion PredictList(const Macroblock& mb, int list) {
  const MotionCandidates candidates = FetchCandidates(mb, list, 0, 4);
  const auto index = [](BlockMotion block) { return static_cast<unsigned>(block.ref); };
  const int ref = static_cast<int>(std::min({index(candidates.a), index(candidates.b), index(candidates.c)}));
  if (ref < 0) return {{}, kRefUnused};
  return {PredictMedian(candidates, ref), ref};
}

Partition PartitionOfQuadrants(uint32_t blocks) {
  if (blocks == kUpperHalf || blocks == (kAllBlocks ^ kUpperHalf)) return Partition::k16x8;
  if (blocks == kLeftHalf || blocks == (kAllBlocks ^ kLeftHalf)) return Partition::k8x16;
  return Partition::k8x8;
}

void ZeroVectors(MotionVector (&mv)[16], uint32_t blocks) {
  for (; blocks != 0; blocks &= blocks - 1) mv[std::countr_zero(blocks)] = {};
}

}  // namespace

MovingBlocks FindMovingBlocks(const H264DecMbRecord& record) {
  if (IsIntra(record.mbType)) return kAllBlocks;
  if (record.partition == Partition::k16x16) {
    const MotionVector* mv = JudgedVectors(*record.motion, 0);
    return mv == nullptr || IsMoving(mv[0]) ? kAllBlocks : 0;
  }
  uint32_t moving = 0;
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const int first = RasterOfQuadrant(quadrant);
    const MotionVector* mv = JudgedVectors(*record.motion, quadrant);
    if (mv != nullptr && (record.splitQuadrants >> quadrant & 1) != 0) {
      for (const int raster : {first, first + 1, first + 4, first + 5}) {
        moving |= (IsMoving(mv[raster]) ? 1U : 0U) << raster;
      }
    } else if (mv == nullptr || IsMoving(mv[first])) {
      moving |= kFirstQuadrant << first;
    }
  }
  return static_cast<MovingBlocks>(moving);
}

void SpatialDirect::StartRow(const CurrentPicture& picture, const SliceParams& slice, int mbY) {
  const H264DecRefListEntry& colocated = slice.lists[1].entries[0];
  inference_ = slice.direct8x8Inference;
  longTerm_ = colocated.longTerm;

  const auto row = [&](Structure structure, int y) {
    return ColocatedRow(colocated.colocated, structure, picture.widthMbs, y);
  };
  const bool frame = picture.structure == kFrame;
  if (!inference_ || frame == colocated.codedAsFrame) {
    upper_ = {row(colocated.structure, mbY), 0};
    lower_ = {upper_.macroblocks, 3};
  } else if (frame) {
    // Half of a field macroblock covers this one.
    upper_ = {row(NearerField(colocated, picture.orderCount), mbY / 2), 2 * (mbY % 2)};
    lower_ = {upper_.macroblocks, upper_.blockRow + 1};
  } else {
    // Two frame macroblocks cover this one.
    upper_ = {row(kFrame, 2 * mbY), 0};
    lower_ = {row(kFrame, 2 * mbY + 1), 2};
  }

  const int32_t fieldLines = !frame                   ? 16 * (mbY + 1)
                             : colocated.codedAsFrame ? 8 * (mbY + 1)
                                                      : 16 * (mbY / 2 + 1);
  if (colocated.progress != nullptr && fieldLines > linesReady_) {
    linesReady_ = colocated.progress->Await(colocated.structure, fieldLines);
  }
}

// The blocks whose colZeroFlag is 1.
uint32_t SpatialDirect::StillBlocks(int mbX) const {
  if (longTerm_) return 0;
  if (!inference_) return upper_.macroblocks[mbX] ^ kAllBlocks;
  // The outer blocks of the row speak for the half's two quadrants.
  const auto moving = [mbX](const Half& half) {
    const uint32_t blocks = half.macroblocks[mbX] >> (4 * half.blockRow);
    return ((blocks & 1) | (blocks >> 1 & 4)) * kFirstQuadrant;
  };
  return (moving(upper_) | moving(lower_) << 8) ^ kAllBlocks;
}

void SpatialDirect::Predict(const Macroblock& mb) const {
  H264DecMbRecord& record = *mb.record;
  H264DecMbMotion& motion = mb.self->motion;
  BlockMotion first = PredictList(mb, 0);
  BlockMotion second = PredictList(mb, 1);

  uint32_t still = 0;
  if (first.ref < 0 && second.ref < 0) {
    first.ref = second.ref = 0;
  } else if (first.ref == 0 || second.ref == 0) {
    still = StillBlocks(record.mbX);
  }
  if (still == kAllBlocks && first.ref == 0) first.mv = {};
  if (still == kAllBlocks && second.ref == 0) second.mv = {};
  FillMotion(motion, 0, first);
  FillMotion(motion, 1, second);
  record.mbType = still == 0 ? MbType::kInter16x16 : MbType::kInterParts;
  record.partition = Partition::k16x16;
  if (still == 0 || still == kAllBlocks) return;

  const bool stopFirst = first.ref == 0 && !IsZero(first.mv);
  const bool stopSecond = second.ref == 0 && !IsZero(second.mv);
  if (!stopFirst && !stopSecond) return;
  if (stopFirst) ZeroVectors(motion.mv[0], still);
  if (stopSecond) ZeroVectors(motion.mv[1], still);
  record.partition = inference_ ? PartitionOfQuadrants(still) : Partition::k8x8;
  record.splitQuadrants = inference_ ? 0 : 0xF;
}

}  // namespace ormix::h264
