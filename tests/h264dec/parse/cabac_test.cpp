// CABAC slices at the limits of the unbounded binarisations, written bin by bin.
#include <gtest/gtest.h>

#include <utility>

#include "h264dec/parse/cabac_engine.h"
#include "slice_rig.h"

namespace ormix::h264 {
namespace {

// The arithmetic encoder of H.264 9.3.4, for a P slice of one macroblock.
class Encoder {
 public:
  // Contexts start from default slice parameters, so a slice decodes as written only if the
  // decoder starts its own contexts alike.
  Encoder() { H264DecCabacInitContexts(engine_, SliceParams{}); }

  Encoder& Bin(int ctxIdx, int bin, int times = 1) {
    for (; times > 0; --times) {
      // Bit 0 of a context is its likely bin and the bits from 2 up select the row of ranges. The
      // next context is looked up with the coded bin in place of bit 0.
      const auto likely = static_cast<uint8_t>(engine_.contexts[ctxIdx]);
      const int rangeLps = kProbabilityStates[likely / 4].rangeTabLps[range_ >> 6 & 3];
      range_ -= rangeLps;
      // An unlikely bin takes the upper part of the interval: low_ moves up by the reduced range,
      // which then becomes rangeLps.
      if (bin != likely % 2) low_ += std::exchange(range_, rangeLps);
      engine_.contexts[ctxIdx] = kTransitions[likely - likely % 2 + bin];
      Renormalise();
    }
    return *this;
  }

  // An Exp-Golomb suffix of `ones` one-bins and value bits of 0, then a plus sign.
  Encoder& Escape(int ones, int order) {
    // Counts the one-bins, the zero that ends them, ones + order value bits and the sign. The
    // value is 2^order * (2^ones - 1).
    for (int i = 0; i < 2 * ones + order + 2; ++i) {
      low_ = 2 * low_ + (i < ones ? range_ : 0);
      Emit(2);
    }
    return *this;
  }

  Encoder& Inter16x16() { return Bin(11, 0).Bin(14, 0).Bin(15, 0).Bin(16, 0); }
  Encoder& NoMvd() { return Bin(40, 0).Bin(47, 0); }
  // The context of each luma bin depends on its left and upper neighbours: inside the macroblock
  // an empty quadrant adds 1 or 2, outside it nothing. So four empty quadrants use 73 to 76, while
  // a filled first one keeps the next two at 73.
  Encoder& NoResidual() { return Bin(73, 0).Bin(74, 0).Bin(75, 0).Bin(76, 0).Bin(77, 0); }
  Encoder& FirstQuadrantOnly() { return Bin(73, 1).Bin(73, 0, 2).Bin(76, 0).Bin(77, 0); }

  // Ends the slice.
  Bits Finish() {
    // Codes the terminating bin as 1. After a macroblock that ends the slice; within an intra type
    // it means I_PCM, which ACutSliceFails uses.
    low_ += range_ - 2;
    range_ = 2;
    Renormalise();
    Put(low_ >> 9 & 1);
    // The first bit put out is dropped, as the standard demands. Of its two closing bits only one
    // is added, because the other is the stop bit of the RBSP.
    return bits_.substr(1) + Fixed(static_cast<uint64_t>(low_) >> 8, 1);
  }

 private:
  void Renormalise() {
    for (; range_ < 256; range_ *= 2, low_ *= 2) Emit(1);
  }

  // Scale 1 tests low_ before it is doubled, scale 2 after a bypass bin has doubled it. In the
  // middle range a carry may still come, so the bit is only counted.
  void Emit(int scale) {
    if (low_ < 256 * scale) {
      Put(0);
    } else if (low_ >= 512 * scale) {
      low_ -= 512 * scale;
      Put(1);
    } else {
      low_ -= 256 * scale;
      ++outstanding_;
    }
  }

  // Pending bits are the inverse of the one that settles them: a 1 with two pending gives 100.
  void Put(int bit) {
    bits_ += bit != 0 ? '1' : '0';
    bits_.append(std::exchange(outstanding_, 0), bit != 0 ? '0' : '1');
  }

  H264DecCabacEngine engine_{};
  int low_ = 0;
  int range_ = 510;
  size_t outstanding_ = 0;
  Bits bits_;
};

Bits WithRefIdx(int ref) {
  return Encoder().Inter16x16().Bin(54, 1).Bin(58, ref > 1 ? 1 : 0).NoMvd().NoResidual().Finish();
}

// Nine one-bins fill the prefix, so the difference is 9 + 8 * (2^ones - 1).
Bits WithMvdSuffix(int ones) {
  return Encoder()
      .Inter16x16()
      .Bin(40, 1)
      .Bin(43, 1)
      .Bin(44, 1)
      .Bin(45, 1)
      .Bin(46, 1, 5)
      .Escape(ones, 3)
      .Bin(47, 0)
      .NoResidual()
      .Finish();
}

// Codes alternate in sign, odd ones positive: 49 means 25, 51 means 26 and 52 means -26. The four
// zeros at 93 say that the blocks of the first quadrant are empty.
Bits WithQpDeltaCode(int code) {
  return Encoder()
      .Inter16x16()
      .NoMvd()
      .FirstQuadrantOnly()
      .Bin(60, 1)
      .Bin(62, 1)
      .Bin(63, 1, code - 2)
      .Bin(63, 0)
      .Bin(93, 0, 4)
      .Finish();
}

// One coefficient, the first of the first block.
Bits WithLevelSuffix(int ones) {
  // The coded first block raises the context of its right neighbour to 94 and of the one below to
  // 95; the fourth block touches only empty ones and returns to 93.
  Encoder encoder;
  encoder.Inter16x16().NoMvd().FirstQuadrantOnly().Bin(60, 0).Bin(93, 1).Bin(134, 1).Bin(195, 1);
  return encoder.Bin(248, 1).Bin(252, 1, 13).Escape(ones, 0).Bin(94, 0).Bin(95, 0).Bin(93, 0).Finish();
}

class Cabac : public testing::Test {
 protected:
  Cabac() { rig.slice.cabac = true; }

  SliceRig rig{1, 1};
};

TEST_F(Cabac, StopsRefIdxAtTheListCount) {
  rig.slice.lists[0].activeCount = 4;
  ASSERT_EQ(rig.Decode(kSliceP, WithRefIdx(1)), kOk);
  EXPECT_EQ(rig.records[0].motion->ref[0][3], 1);
  EXPECT_EQ(rig.Decode(kSliceP, WithRefIdx(2)), 0xA1C20062);
}

// The largest accepted suffix has 16 one-bins in both cases. The exact values are checked at
// shorter ones: 11 give 9 + 8 * 2047, and 14 give a level of 15 + 16383.
TEST_F(Cabac, BoundsTheEscapeSuffixes) {
  ASSERT_EQ(rig.Decode(kSliceP, WithMvdSuffix(11)), kOk);
  EXPECT_EQ(rig.records[0].motion->mv[0][15].x, 9 + 8 * 2047);
  EXPECT_EQ(rig.Decode(kSliceP, WithMvdSuffix(16)), kOk);
  EXPECT_EQ(rig.Decode(kSliceP, WithMvdSuffix(17)), 0xA1C20021);

  ASSERT_EQ(rig.Decode(kSliceP, WithLevelSuffix(14)), kOk);
  EXPECT_EQ(rig.records[0].lumaCoef[0], 15 + 16383);
  EXPECT_EQ(rig.Decode(kSliceP, WithLevelSuffix(16)), kOk);
  EXPECT_EQ(rig.Decode(kSliceP, WithLevelSuffix(17)), 0xA1C20027);
}

TEST_F(Cabac, TakesQpDeltaFromMinus26To25) {
  // The slice starts from QP 0, so 25 gives 25, and -26 wraps modulo 52 to 26.
  for (const auto& [code, qp] : {std::pair{49, 25}, {52, 26}}) {
    ASSERT_EQ(rig.Decode(kSliceP, WithQpDeltaCode(code)), kOk);
    EXPECT_EQ(rig.records[0].qpY, qp);
  }
  for (const int code : {51, 53, 200})
    EXPECT_EQ(rig.Decode(kSliceP, WithQpDeltaCode(code)), 0xA1C2001F) << code;
}

TEST_F(Cabac, ACutSliceFails) {
  std::vector<uint8_t> rbsp = ToRbsp(WithLevelSuffix(14));
  // Removes a byte before each decode, so the complete slice is never tried but the empty one is.
  while (!rbsp.empty()) {
    rbsp.pop_back();
    EXPECT_EQ(rig.Decode(kSliceP, rbsp), 0xA1C20058) << rbsp.size();
  }
  // An I_PCM macroblock without its samples.
  EXPECT_EQ(rig.Decode(kSliceP, Encoder().Bin(11, 0).Bin(14, 1).Bin(17, 1).Finish() + Bits(800, '1')),
            0xA1C20058);
}

}  // namespace
}  // namespace ormix::h264
