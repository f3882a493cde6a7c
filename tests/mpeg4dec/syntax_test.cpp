// Hand-made MPEG-4 streams: what the reference streams do not use, and what must be refused.
#include <gtest/gtest.h>

#include "channel.h"

namespace ormix::test {
namespace {

constexpr Mpeg4Vop::Type kP = Mpeg4Vop::kP;

// With two rows of three macroblocks, after a textured picture.
class Started : public Mpeg4Channel {
 public:
  // The intra picture becomes the reference that the P-VOPs of the tests predict from. The check
  // is an EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow.
  explicit Started(const Mpeg4Vol& vol = {}) : Mpeg4Channel(vol.width, vol.height) {
    EXPECT_EQ(Decode(TexturedPicture(vol)), kOk);
  }
};

// A chain that begins at a temporary binds to this non-const reference because each writer call
// returns an lvalue reference, and the temporary lives until the end of the full expression.
Buffer PictureOf(Mpeg4Writer& writer) {
  Started channel;
  EXPECT_EQ(channel.Decode(writer.Finish()), kOk);
  return channel.picture;
}

Mpeg4Writer Vop(const Mpeg4Vop& vop) { return Mpeg4Writer().Vop(vop); }

// One coefficient in Y0, and a zero vector difference.
Mpeg4Writer& Residual(Mpeg4Writer& writer, std::string_view dquant = "", int level = 9) {
  // A dquant needs another macroblock type: code 011 announces two quantiser bits, which stand
  // between the block pattern and the vector. "11" adds 2 to the quantiser.
  return writer.Bits(dquant.empty() ? "0 1 1011" : "0 011 1011")
      .Bits(dquant)
      .Bits("1 1")
      .Coefficient(true, 0, level);
}

TEST(Mpeg4Syntax, StuffingMayStandBeforeAnyMacroblockAndBeforeAPacket) {
  for (const Mpeg4Vop::Type type : {Mpeg4Vop::kI, kP}) {
    const auto picture = [&](int stuffings) {
      // Seeding anew in each call gives both pictures the same texture, so that they can differ
      // through the stuffing alone.
      Random random(5);
      Mpeg4Writer writer = Vop({type});
      for (int n = 0; n < 6; ++n) {
        // In a P-VOP the stuffing code has the not-coded bit in front, hence ten bits instead of
        // nine. At macroblock 4 it is followed by the packet header.
        for (int i = 0; i < stuffings; ++i) writer.U(type == kP ? 10 : 9, 1);
        if (n == 4) writer.Packet(n, 5);
        type == kP&& n % 2 == 1 ? writer.Skipped(1) : writer.Texture(random);
      }
      return PictureOf(writer);
    };
    EXPECT_SAME_BYTES(picture(2), picture(0));
  }
}

TEST(Mpeg4Syntax, PacketsMayJumpAndLeaveOldSamples) {
  Started channel;
  const Buffer textured = channel.picture;
  // From here on, a 7 in the output marks a sample that the next VOP did not write.
  std::fill(channel.picture.begin(), channel.picture.end(), 7);
  // The first packet goes back to macroblock 0 and the second jumps to 5, so 0, 1 and 5 are
  // decoded, and 2 to 4 are not.
  ASSERT_EQ(channel.Decode(Vop({kP}).Skipped(2).Packet(0, 8).Skipped(1).Packet(5, 8).Skipped(1).Finish()),
            kOk);
  const auto expectGap = [&](uint8_t value) {
    for (int i = 0; i < 48 * 32; ++i) {
      // The macroblock number of luma sample i: i = 815 is row 16, column 47, which gives 1 * 3 +
      // 2 = 5.
      const int n = i / 48 / 16 * 3 + i % 48 / 16;
      ASSERT_EQ(channel.picture[i], InRange(n, 2, 4) ? value : textured[i]) << i;
    }
  };
  expectGap(7);
  ASSERT_EQ(channel.Decode(NotCodedVop()), kOk);
  expectGap(0);  // the frame was new
}

TEST(Mpeg4Syntax, TheFcodeOfAHeaderExtensionServesOneMacroblock) {
  // On the left, the first vector is written with the packet's fcode 3 and the second with the
  // VOP's fcode 1, since Moved() goes back to it. On the right, both use 2. The pictures match
  // only if the decoder changes its fcode at the same place.
  EXPECT_SAME_BYTES(PictureOf(Vop({kP, 8, 1}).Packet(0, 8, 3).Moved({{21, 9}}).Moved({{-3, 5}}).Skipped(4)),
                    PictureOf(Vop({kP, 8, 2}).Moved({{21, 9}}).Moved({{-3, 5}}).Skipped(4)));
}

TEST(Mpeg4Syntax, TheQuantiserCarriesOverUnlessTheVopSaysOtherwise) {
  // Starts with a dquant of +2, so from 8 the first macroblock has 10. An empty second keeps that
  // value, and "11" raises it to 12 if the quantiser carries over.
  const auto twoSteps = [](const Mpeg4Vop& vop, std::string_view second) {
    Mpeg4Writer writer = Vop(vop);
    return PictureOf(Residual(Residual(writer, "11"), second).Skipped(4));
  };
  const Buffer tenAndTen = twoSteps({kP, 8}, "");
  EXPECT_NE(Difference(twoSteps({kP, 8}, "11"), tenAndTen), "");
  // With this threshold, or with the marker bit cleared, the second +2 counts from the VOP's 8
  // again and gives 10, not 12.
  EXPECT_SAME_BYTES(twoSteps({.type = kP, .dcVlcThr = 4}, "11"), tenAndTen);
  EXPECT_SAME_BYTES(twoSteps({.type = kP, .marker = false}, "11"), tenAndTen);
  // 30 + 2 is limited to 31 and stays there after the second step; 29 + 2 reaches 31 directly.
  EXPECT_SAME_BYTES(twoSteps({kP, 30}, "11"), twoSteps({kP, 29}, ""));  // stops at 31
}

TEST(Mpeg4Syntax, InterLevelsAreDequantisedAndSaturated) {
  const Mpeg4Vol vol{.width = 16, .height = 16};
  // Without a matrix the H.263 method applies: (2 * 12 + 1) * 4 - 1 = 99 for the even quantiser
  // and 25 * 5 = 125 for the odd one. As a lone DC, each is divided by 8 and rounded, to 12 and
  // 16. 4095 * 31 saturates at 2047, whose 256 is clipped to 255.
  for (const auto& [quantiser, level, sample] :
       {std::tuple(4, 12, 12), std::tuple(5, 12, 16), std::tuple(31, 2047, 255)}) {
    Mpeg4Channel channel(16, 16);  // predicts from zeros
    Mpeg4Writer writer(vol);
    ASSERT_EQ(channel.Decode(Residual(writer.Vol().Vop({kP, quantiser}), "", level).Finish()), kOk);
    EXPECT_EQ(channel.picture[0], sample);
    // Column 8 belongs to Y1, which has no residual and keeps the prediction.
    EXPECT_EQ(channel.picture[8], 0);
  }
}

// Threshold 1 switches at quantiser 13: at 12 it must read like 7, given the same values, but with
// the DC coded separately; at 13 it must read like 0, but with the DC among the coefficients.
TEST(Mpeg4Syntax, TheDcJoinsTheOtherCoefficientsFromTheThresholdOn) {
  const auto picture = [](int dcVlcThr, int quantiser, bool separate) {
    Mpeg4Writer writer = Vop({.quantiser = quantiser, .dcVlcThr = dcVlcThr});
    writer.Packet(5, quantiser).Bits("011 0 11");
    for (int block = 0; block < 6; ++block) {
      separate ? writer.Bits(block < 4 ? "010 101" : "001 101") : writer.Coefficient(false, 0, 5);
      // Both forms end at position 63. Behind a separate DC, the run of 62 starts at position 1;
      // otherwise the level 5 has taken position 0, and the run starts at 1 as well.
      writer.Coefficient(true, 62, -2);
    }
    return PictureOf(writer);
  };
  EXPECT_SAME_BYTES(picture(1, 12, true), picture(7, 12, false));
  EXPECT_SAME_BYTES(picture(1, 13, false), picture(0, 13, true));
}

TEST(Mpeg4Syntax, AShortMatrixRepeatsItsLastWeight) {
  // All 64 weights are written here, so no zero has to end the list. In the short form the zero
  // ends it and 20 fills the rest; in the last form 40 does, which must change the picture.
  Bytes whole(64, 20);
  whole[0] = 8, whole[1] = 40;
  const Buffer picture = Started({.intraMatrix = {8, 40, 20, 0}}).picture;
  EXPECT_SAME_BYTES(picture, Started({.intraMatrix = whole}).picture);
  EXPECT_NE(Difference(picture, Started({.intraMatrix = {8, 40, 0}}).picture), "");
}

TEST(Mpeg4Syntax, ARefusedLayerBlocksDecodingUntilTheNext) {
  const auto vol = [](const Mpeg4Vol& v) { return Mpeg4Writer(v).Vol().Finish(); };
  // The size cases lie one sample beyond a limit: 1920 by 1088 for any layer, then the 48 by 32 of
  // this channel. The former is tested first, as 1921 exceeds both but gets the code of the
  // general limit. The two user data blocks have 129 bytes together, one more than an input may
  // have.
  const std::pair<Status, Bytes> cases[] = {
      {0xA2C0000F, vol({.objectType = 2})},
      {0xA2C00010, vol({.shape = 3})},
      {0xA2C00011, vol({.obmc = true})},
      {0xA2C00012, vol({.sprite = true})},
      {0xA2C00012, vol({.verid = 1, .sprite = true})},
      {0xA2C00013, vol({.complexity = true})},
      {0xA2C00015, vol({.partitioned = true})},
      {0xA2C00016, vol({.reducedResolution = true})},
      {0xA2C00017, vol({.scalable = true})},
      {0xA2C00017, vol({.shape = 2})},
      {0xA2C0001A, vol({1921, 16})},
      {0xA2C0001A, vol({16, 1089})},
      {0xA2C0001C, Mpeg4Writer().UserData(100).UserData(29).Vop({}).Finish()},
      {0xA2C00021, vol({49, 32})},
      {0xA2C00021, vol({48, 33})},
  };
  Mpeg4Channel channel(48, 32);
  EXPECT_EQ(channel.Decode(NotCodedVop()), 0xA2C00023);
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    EXPECT_EQ(channel.Decode(test.second), test.first);
    // The refusal sticks: an input without a new layer gets the same code again.
    EXPECT_EQ(channel.Decode(NotCodedVop()), test.first);
    // The good layer lifts the refusal although this input fails for want of a VOP. The next input
    // relies on that layer, and its 128 bytes of user data pass because the 127 here do not count
    // towards it. This also readies the channel for the next case.
    EXPECT_EQ(channel.Decode(Mpeg4Writer().Vol().UserData(127).Finish()), 0xA2C0001E);
    EXPECT_EQ(channel.Decode(Mpeg4Writer().UserData(128).Vop({.seconds = 128, .coded = false}).Finish()),
              kOk);
  }
}

TEST(Mpeg4Syntax, ABadVopGetsItsCodeAndLeavesTheReference) {
  // Six bits can carry the quantiser 32, which five cannot. With a precision of 0, no quantiser is
  // written at all.
  const auto precise = [](int bits, int quantiser) {
    return Mpeg4Writer({.quantPrecision = bits}).Vol().Vop({kP, quantiser}).Skipped(6);
  };
  // Ones or skipped macroblocks follow most bad codes, so that the decoder meets the code itself
  // and not the end of the input. Packet 6 is one past the last macroblock, 5. In the last case
  // the DC has position 0, so a run of 63 leads to position 64, outside the block.
  const std::pair<Status, Mpeg4Writer> cases[] = {
      {0xA2C00018, Mpeg4Writer().StartCode(0xB5).Bits("0 0010")},
      {0xA2C00019, Vop({Mpeg4Vop::kB})},
      {0xA2C0001D, Vop({.seconds = 129})},
      {0xA2C0001F, Vop({kP, 0}).Skipped(6)},
      {0xA2C0001F, precise(6, 32)},
      {0xA2C0001F, precise(0, 1)},
      {0xA2C0001F, Vop({kP, 8, 0}).Skipped(6)},
      {0xA2C0001F, Vop({kP}).Packet(0, 0).Skipped(6)},
      {0xA2C0001F, Vop({kP}).Packet(0, 8, 0).Skipped(6)},
      {0xA2C0001F, Vop({kP}).Packet(6, 8).Skipped(6)},
      {0xA2C0001F, Vop({}).Bits("000000010")},                                   // mcbpc
      {0xA2C0001F, Vop({kP}).Moved({{9, 9}}).Bits("0 000000000")},               // mcbpc
      {0xA2C0001F, Vop({kP}).Bits("0 1 000001")},                                // cbpy
      {0xA2C0001F, Vop({kP}).Bits("0 1 11 000000000001 0 1").Skipped(5)},        // motion code
      {0xA2C0001F, Vop({}).Bits("1 0 0011 000000000001").U(64, -1)},             // dct_dc_size
      {0xA2C0001F, Vop({kP}).Bits("0 1 1011 1 1 000000000111").Skipped(5)},      // coefficient
      {0xA2C0001F, Vop({kP}).Bits("0 1 1011 1 1 0000011 0 0000011").U(64, -1)},  // an escaped escape
      {0xA2C0001F, Vop({}).Bits("1 0 00010 011").Coefficient(true, 63, 1)},
  };
  // The pair is copied because Finish() changes the writer and the array is const.
  for (auto [code, writer] : cases) {
    const Bytes stream = writer.Finish();
    SCOPED_TRACE(testing::PrintToString(stream));
    Started channel;
    const Buffer reference = channel.picture;
    EXPECT_EQ(channel.Decode(stream), code);
    EXPECT_EQ(channel.out.writtenImageType, 0U);
    // A VOP that is not coded repeats the reference, which shows that nothing of the refused VOP
    // got into it.
    EXPECT_EQ(channel.Decode(NotCodedVop()), kOk);
    EXPECT_SAME_BYTES(channel.picture, reference);
  }
}

TEST(Mpeg4Syntax, NoCutOfAVopPassesForTheWhole) {
  Started channel;
  Mpeg4Writer writer = Vop({kP, 8, 2});
  // Six macroblocks in all: one moved, one with residual behind a packet header, three skipped and
  // one moved.
  Residual(writer.Moved({{5, 5}}).Packet(1, 8, 2)).Skipped(3).Moved({{0, 40}});
  for (const Bytes& stream : {NotCodedVop(), writer.Finish(), TexturedPicture({})}) {
    // The last byte may be all stuffing.
    for (size_t size = 1; size + 1 < stream.size(); ++size) {
      const Status status = Started().Decode(std::span(stream).first(size));
      // A cut can leave the decoder reading zeros. In a layer header these may look like an
      // unsupported object type, overlapped motion compensation or complexity estimation, hence
      // the last three codes.
      EXPECT_TRUE(IsOneOf(status, 0xA2C0001E, 0xA2C0001F, 0xA2C00011, 0xA2C00013, 0xA2C0000F)) << size;
    }
  }
  EXPECT_EQ(channel.Decode(Bytes{0, 0, 1, 0xB6}), 0xA2C0001E);
  const Bytes textured = TexturedPicture({});
  EXPECT_EQ(channel.Decode(std::span(textured).first(textured.size() - 3)), 0xA2C0001E);
}

// The zeros beyond an input's end are no code, but it is the end that has to be reported.
TEST(Mpeg4Syntax, ACutInsideALongCodeIsTheEndOfTheInput) {
  for (Mpeg4Writer writer : {Vop({kP}).Bits("0 1 11 000000000011 0 000000000011 0").Skipped(5),  // motion
                             Vop({}).Bits("1 0 0011 00000000001").U(64, -1)}) {  // dct_dc_size
    const Bytes stream = writer.Finish();
    // In the first stream, 59 bits precede the motion code. 8 bytes therefore end five bits into
    // it, and 9 bytes end right behind its sign, before the second code.
    for (const size_t size : {8, 9})
      EXPECT_EQ(Started().Decode(std::span(stream).first(size)), 0xA2C0001E) << size;
  }
}

}  // namespace
}  // namespace ormix::test
