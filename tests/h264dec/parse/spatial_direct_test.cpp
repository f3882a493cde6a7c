// Which colocated blocks spatial direct prediction consults, for every pairing of frames and fields.
#include <gtest/gtest.h>

#include "slice_rig.h"

namespace ormix::h264 {
namespace {

// The blocks of a B_Skip macroblock in row 1 that stand still, next to one that moves.
uint32_t StillBlocks(SliceRig& rig) {
  rig.slice.firstMb = 2;
  EXPECT_EQ(rig.Decode(kSliceB, Ue(0) + Ue(1) + Se(8) + Se(0) + Ue(0) + Ue(1)), kOk);
  uint32_t still = 0;
  for (int raster = 0; raster < 16; ++raster)
    still |= (rig.records[1].motion->mv[0][raster].x == 0 ? 1U : 0U) << raster;
  return still;
}

TEST(SpatialDirect, FindsTheColocatedBlock) {
  const struct {
    const char* what;
    Structure current, colocated;
    bool codedAsFrame;
    int orderCount;  // the colocated fields have 10 and 14
    int row, block;  // the only one in the colocated frame that stands still
    uint32_t still;
  } cases[] = {
      {"frame from frame", kFrame, kFrame, true, 0, 1, 3, 0x00CC},
      {"frame from frame, not a corner", kFrame, kFrame, true, 0, 1, 2, 0},
      {"field from top field", kBottomField, kTopField, false, 0, 2, 12, 0x3300},
      {"field from bottom field", kTopField, kBottomField, false, 0, 3, 15, 0xCC00},
      {"field from frame, upper half", kTopField, kBottomField, true, 0, 2, 0, 0x0033},
      {"field from frame, lower half", kTopField, kBottomField, true, 0, 3, 11, 0xCC00},
      {"frame from the nearer field", kFrame, kFrame, false, 11, 0, 8, 0x0033},
      {"frame from two equally near fields", kFrame, kFrame, false, 12, 1, 15, 0xCC00},
  };
  for (const auto& test : cases) {
    SliceRig rig(2, 4);
    std::ranges::fill(rig.colocated, 0xFFFF);
    rig.colocated[2 * test.row + 1] ^= 1 << test.block;
    rig.picture.structure = test.current;
    rig.picture.orderCount = test.orderCount;
    H264DecRefListEntry& entry = rig.slice.lists[1].entries[0];
    entry.structure = test.colocated;
    entry.codedAsFrame = test.codedAsFrame;
    entry.fieldOrderCount[0] = 10;
    entry.fieldOrderCount[1] = 14;
    EXPECT_EQ(StillBlocks(rig), test.still) << test.what;
    entry.longTerm = true;
    EXPECT_EQ(StillBlocks(rig), 0U) << test.what;
  }
}

TEST(SpatialDirect, WithoutInferenceEachBlockFollowsItsOwn) {
  SliceRig rig(2, 2);
  rig.slice.direct8x8Inference = false;
  // A P_8x8 macroblock whose first quadrant moves by 1 above and by 2 below; the others follow the upper
  // part.
  rig.picture.colocated = rig.colocated.data();
  rig.slice.firstMb = 3;
  const Bits noMvd = Se(0) + Se(0);
  ASSERT_EQ(rig.Decode(kSliceP, Ue(0) + Ue(3) + Ue(1) + "111" + Se(1) + Se(0) + Se(1) + Se(0) + noMvd +
                                    noMvd + noMvd + Ue(0)),
            kOk);
  rig.picture.colocated = nullptr;
  EXPECT_EQ(StillBlocks(rig), 0xFFCFU);
  EXPECT_EQ(rig.records[1].splitQuadrants, 0xF);
}

}  // namespace
}  // namespace ormix::h264
