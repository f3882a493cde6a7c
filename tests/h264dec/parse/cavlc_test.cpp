// CAVLC slices that no encoder at hand writes: damaged ones, and the far ends of what is legal.
#include <gtest/gtest.h>

#include "slice_rig.h"

namespace ormix::h264 {
namespace {

// The headers of macroblocks, up to the residual that they are named after.
Bits LumaDcHeader() { return Ue(3) + Ue(0) + Se(0); }                // I: Intra_16x16 with DC prediction
// The trailing 1 is the coeff_token of an empty luma DC block, which comes before the AC blocks.
// mb_type 15 is 1 + 2 for DC prediction + 12 for coded luma.
Bits LumaAcHeader() { return Ue(15) + Ue(0) + Se(0) + "1"; }         // I: the same with AC blocks
// No ref_idx follows mb_type, because the rig gives list 0 one active reference.
Bits Inter() { return Ue(0) + Ue(0) + Se(0) + Se(0); }               // P: no run, P_L0_16x16, no mvd
// The inter mapping of coded_block_pattern turns code 2 into pattern 1; in the two chroma headers
// below, code 1 becomes 16 and code 6 becomes 32.
Bits LumaHeader() { return Inter() + Ue(2) + Se(0); }                // P: the first quadrant
Bits ChromaDcHeader() { return Inter() + Ue(1) + Se(0); }            // P
// The two 01 codes are the empty DC blocks of Cb and Cr, which are read before the AC blocks.
Bits ChromaAcHeader() { return Inter() + Ue(6) + Se(0) + "01 01"; }  // P

TEST(Cavlc, RefusesEachBadElementWithItsOwnCode) {
  // mb_qp_delta runs from -26 to 25, so 26 and -27 are the first values outside. 65536 and 256
  // would pass for a legal 0 if they were narrowed before the range check.
  const struct {
    const char* what;
    SliceType type;
    Bits bits;
    Status status;
  } cases[] = {
      {"I mb_type", kSliceI, Ue(26), 0xA1C2001D},
      {"intra mb_type in P", kSliceP, Ue(0) + Ue(31), 0xA1C2001D},
      {"P mb_type", kSliceP, Ue(0) + Ue(49), 0xA1C20021},
      {"B mb_type that is 0 in 16 bits", kSliceB, Ue(0) + Ue(65536), 0xA1C20021},
      {"P sub_mb_type", kSliceP, Ue(0) + Ue(3) + Ue(4), 0xA1C20022},
      {"B sub_mb_type", kSliceB, Ue(0) + Ue(22) + Ue(13), 0xA1C20022},
      {"ref_idx", kSliceB, Ue(0) + Ue(2) + Ue(2), 0xA1C20062},
      {"ref_idx that is 0 in 8 bits", kSliceB, Ue(0) + Ue(2) + Ue(256), 0xA1C20062},
      {"mvd without an end", kSliceP, Ue(0) + Ue(0) + Zeros(32), 0xA1C20021},
      {"16x16 mode without a top", kSliceI, Ue(1) + Ue(4), 0xA1C2001A},
      {"4x4 mode without a top", kSliceI, Ue(0) + "0 000", 0xA1C2001B},
      {"chroma mode", kSliceI, Ue(3) + Ue(4), 0xA1C20019},
      {"chroma mode without a left", kSliceI, Ue(3) + Ue(1), 0xA1C2001A},
      {"intra pattern", kSliceI, Ue(0) + Bits(16, '1') + Ue(0) + Ue(48), 0xA1C2001E},
      {"inter pattern", kSliceP, Inter() + Ue(48), 0xA1C20023},
      {"intra mb_qp_delta", kSliceI, Ue(3) + Ue(0) + Se(26), 0xA1C2001F},
      {"inter mb_qp_delta", kSliceP, Inter() + Ue(2) + Se(-27), 0xA1C20024},
      {"luma DC coeff_token", kSliceI, LumaDcHeader() + Zeros(16), 0xA1C20020},
      {"luma DC total_zeros", kSliceI, LumaDcHeader() + "01 0" + Zeros(9), 0xA1C20020},
      {"16 coefficients in a luma AC block", kSliceI, LumaAcHeader() + "0000000000001000", 0xA1C20025},
      {"16 positions in a luma AC block", kSliceI, LumaAcHeader() + "01 0 000000001", 0xA1C20025},
      {"16 positions in a chroma AC block", kSliceP, ChromaAcHeader() + "01 0 000000001", 0xA1C20026},
      {"run_before above the zeros left", kSliceP, LumaHeader() + "001 00 0011 00001", 0xA1C20025},
      {"luma level_prefix 20", kSliceP, LumaHeader() + "000101" + Zeros(20), 0xA1C20025},
      {"chroma DC level_prefix 16", kSliceP, ChromaDcHeader() + "000111" + Zeros(16), 0xA1C20027},
      {"chroma AC level_prefix 16", kSliceP, ChromaAcHeader() + "000101" + Zeros(16), 0xA1C20026},
  };
  for (const auto& test : cases) {
    SliceRig rig(1, 1);
    // Three active references make ref_idx an Exp-Golomb code, and put 2 within the active count
    // though the list holds just two entries.
    rig.slice.lists[1].activeCount = 3;
    // The ones after the bad element keep the data from running out, which would give the code for
    // a cut slice instead.
    EXPECT_EQ(rig.Decode(test.type, test.bits + Bits(64, '1')), test.status) << test.what;
  }
}

TEST(Cavlc, DecodesLevelsUpToPrefix19) {
  // The first level of a block, with a suffix of 1: levelCode 30 + (2^(prefix - 3) - 4096) + 1 + 2.
  for (const auto& [prefix, level] :
       {std::pair{15, -17}, {16, -2065}, {17, -6161}, {18, -14353}, {19, -30737}}) {
    SliceRig rig(1, 1);
    // One coefficient without trailing ones, its level, then total_zeros 0. For prefix 15 the
    // levelCode is 30 + 0 + 1 + 2 = 33; odd codes are negative, so the level is -(33 + 1) / 2 =
    // -17.
    const Bits block = "000101" + Zeros(prefix) + "1" + Fixed(1, prefix - 3) + "1";
    ASSERT_EQ(rig.Decode(kSliceP, LumaHeader() + block + "111"), kOk);
    EXPECT_EQ(rig.records[0].lumaCoef[0], level);
    // Chroma needs this flag for a level_prefix above 15; luma has just been decoded without it.
    rig.slice.highProfile = true;
    ASSERT_EQ(rig.Decode(kSliceP, ChromaAcHeader() + block + "111 1111"), kOk);
    // An AC block starts at scan position 1, which is stored at index 4.
    EXPECT_EQ(rig.records[0].chromaCoef[0][4], level);
  }
}

TEST(Cavlc, WrapsCoefficientsThatLeave16Bits) {
  const Bits level = "000101" + Zeros(19) + "1" + Zeros(16) + "1";
  // 64 bits are needed: 30737 * 7395 is 227300115 before the shift, and QP 51 shifts it by 8.
  constexpr int64_t kScaled = int64_t{30737} * 7395 << (kMaxQp / 6);
  SliceRig rig(1, 1);
  rig.slice.qp = kMaxQp;
  for (auto& kind : rig.scales.block4x4) kind[0][kMaxQp % 6][0] = 7395;
  ASSERT_EQ(rig.Decode(kSliceP, LumaHeader() + level + "111"), kOk);
  EXPECT_EQ(rig.records[0].lumaCoef[0], static_cast<int16_t>((kScaled + 8) >> 4));
  ASSERT_EQ(rig.Decode(kSliceI, LumaDcHeader() + level), kOk);
  // A lone DC level spreads evenly over all 16 outputs of the DC transform, so the last one shows
  // the same value as the first.
  EXPECT_EQ(rig.records[0].lumaDc[15], static_cast<int16_t>((kScaled + 32) >> 6));
}

TEST(Cavlc, SkipsARunOfMoreThan32767InAPictureOfMoreThan256Rows) {
  SliceRig rig(128, 258);
  // The run is 33023, one short of the 33024 macroblocks, so the last one stays undecoded.
  ASSERT_EQ(rig.Decode(kSliceP, Ue(128 * 258 - 1)), kOk);
  EXPECT_FALSE(rig.decoder.PictureComplete());
  EXPECT_EQ(rig.FirstSample(126, 257), SliceRig::kReferenceSample);
  EXPECT_EQ(rig.FirstSample(127, 257), 0);
}

TEST(Cavlc, PcmKeepsTheRunningQpAndIsDeblockedWithQp0) {
  SliceRig rig(3, 1);
  rig.slice.qp = 20;
  rig.slice.chromaQpOffset[0] = 7;
  const Bits raised = Ue(3) + Ue(0) + Se(5) + "1";
  // The headers before the samples take 14 + 9 bits, so a single zero bit aligns them to byte 3.
  const Bits pcm = Ue(25) + "0" + Bits(size_t{8} * kPcmBytes, '1');
  // Next to I_PCM, nC is 16.
  ASSERT_EQ(rig.Decode(kSliceI, raised + pcm + LumaDcHeader() + "000011"), kOk);
  EXPECT_EQ(rig.FirstSample(1, 0), 255);
  EXPECT_EQ(rig.records[1].qpY, 0);
  EXPECT_EQ(rig.records[1].qpCb, 7);
  // The last macroblock has a delta of 0 and so shows the running QP: 20 + 5, not the 0 recorded
  // for I_PCM.
  EXPECT_EQ(rig.records[2].qpY, 25);
}

TEST(Cavlc, ACutSliceFailsAndKeepsTheMacroblocksBeforeTheCut) {
  const Bits dense =
      Ue(0) + Se(100) + Se(-100) + Ue(2) + Se(3) + "000101" + Zeros(15) + "1" + Fixed(0xAAA, 12) + "1 111";
  // In a P slice the intra types start at 5, so 30 is I_PCM. With the 3 bits of Ue(1), 12 bits
  // precede the four alignment bits.
  const Bits pcm = Ue(30) + "0000" + Bits(size_t{8} * kPcmBytes, '1');
  for (const Bits& last : {dense, pcm}) {
    const std::vector<uint8_t> whole = ToRbsp(Ue(1) + last);
    ASSERT_EQ(SliceRig(2, 1).Decode(kSliceP, whole), kOk);
    // Both macroblocks end on a byte boundary, which leaves the stop bit alone in the last byte.
    // Dropping just that byte would leave the macroblock whole, so the longest cut drops two.
    for (auto end = whole.begin() + 2; end < whole.end() - 1; ++end) {
      SliceRig rig(2, 1);
      EXPECT_EQ(rig.Decode(kSliceP, std::vector<uint8_t>(whole.begin(), end)), 0xA1C20058)
          << end - whole.begin();
      // The skipped macroblock has been copied from the reference, while the damaged one leaves
      // the picture's initial 0.
      EXPECT_EQ(rig.FirstSample(0, 0), SliceRig::kReferenceSample);
      EXPECT_EQ(rig.FirstSample(1, 0), 0);
    }
  }
}

}  // namespace
}  // namespace ormix::h264
