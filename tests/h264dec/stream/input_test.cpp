// The two input forms, access units, and the SEI messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "channel.h"
#include "h264dec/stream/md5.h"
#include "h264dec/stream/nal_units.h"

namespace ormix::test {
namespace {

constexpr auto kTop = Slice::kTop;
constexpr auto kBottom = Slice::kBottom;

// The units lose their start codes; `lengths` replaces the table's first entries.
Bytes PacketTable(std::initializer_list<Bytes> units, std::initializer_list<uint32_t> lengths = {}) {
  // The table takes the first 512 bytes, one length for each of up to 128 units, and unused
  // entries stay 0. It is copied in last, when the lengths are known.
  uint32_t table[128] = {};
  Bytes input(sizeof table);
  for (uint32_t* entry = table; const Bytes& unit : units) {
    *entry++ = static_cast<uint32_t>(unit.size() - 4);
    input.insert(input.end(), unit.begin() + 4, unit.end());
  }
  std::ranges::copy(lengths, table);
  std::memcpy(input.data(), table, sizeof table);
  return input;
}

NalWriter& PutUserData(NalWriter& sei, std::string_view payload) {
  // Type 5, a one-byte size that includes the 16 identifier bytes, then the identifier. A size
  // byte of 255 would announce a further one, so a payload may have at most 238 bytes. Returning
  // the writer lets several messages share a unit.
  sei.U(8, 5).U(8, 16 + payload.size()).U(64, ~0ULL).U(64, ~0ULL);
  for (const char byte : payload) sei.U(8, static_cast<uint8_t>(byte));
  return sei;
}

Bytes UserData(std::string_view payload) {
  NalWriter sei;
  return PutUserData(sei, payload).Finish(6);
}

TEST(H264Input, ByteStreamsBecomeRecords) {
  // A record opens with a three-byte length that counts itself: 0x67, 5 becomes 0, 0, 5, 0x67, 5.
  // The second case drops the escaping 3s, even a final one. The third skips the 7s, which follow
  // a unit's closing zeros without a start code, and the last drops empty units.
  const std::pair<Bytes, Bytes> cases[] = {
      {{0, 0, 0, 1, 0x67, 5, 0, 0, 1, 0x68}, {0, 0, 5, 0x67, 5, 0, 0, 4, 0x68}},
      {{0, 0, 1, 9, 0, 0, 3, 0, 0, 3, 1, 0, 0, 3}, {0, 0, 11, 9, 0, 0, 0, 0, 1, 0, 0}},
      {{0, 0, 1, 9, 0, 0, 2, 0, 0, 0, 7, 7, 0, 0, 0, 0, 1, 8}, {0, 0, 7, 9, 0, 0, 2, 0, 0, 4, 8}},
      {{0, 0, 1, 0, 0, 1, 9, 0, 0, 1}, {0, 0, 4, 9}},
  };
  for (const auto& [input, expected] : cases) {
    Buffer buffer(input.size());
    h264::NalRecords records;
    ASSERT_EQ(h264::WriteNalRecords(Buffer(input), buffer.data(), &records), kOk);
    EXPECT_SAME_BYTES(records, expected);
  }
}

TEST(H264Input, PacketTables) {
  Channel channel;
  const Bytes sps = channel.sps.Write(), pps = channel.pps.Write(), idr = channel.Write(Idr(0));
  EXPECT_EQ(channel.Feed(PacketTable({sps, pps, idr})), kOk);
  EXPECT_SAME_BYTES(channel.Picture(), Bytes(128 * 32 * 3 / 2, 0));

  // The picture is taken if it ends at byte 131,068, counting a start code for the filler only.
  const auto afterFiller = [&](size_t excess) {
    // PacketTable cuts 4 bytes off the filler too. With n bytes of picture, a start code of 4,
    // 131064 - n of filler and n make 131068, plus the excess.
    return channel.Feed(PacketTable({Bytes(131068 - (idr.size() - 4) + excess, 12), idr}));
  };
  EXPECT_EQ(afterFiller(0), kOk);
  EXPECT_EQ(afterFiller(1), VID_NO_PICTURE);

  // The 511 bytes are one short of a table, while the 600 zeros hold a whole table without a
  // single length.
  for (const Bytes& input : {PacketTable({idr}, {0}), PacketTable({idr}, {0xFFFFFFFF}),
                             PacketTable({sps, idr}, {9000}), Bytes(511, 7), Bytes(600, 0), Bytes{0, 0}}) {
    EXPECT_EQ(channel.Feed(input), ERR_VID_H264DEC_NALU_START_CODE);
  }
}

TEST(H264Input, OnlyTheFirstProgressivePictureOfAnInputIsDecoded) {
  Channel channel;
  EXPECT_EQ(channel.Feed(Join({channel.Write(Idr(1)), channel.Write(Painted(1, 2))})), kOk);
  // Even draining does not bring out the 2, so the second picture is dropped and not just delayed.
  // The tests below that expect two pictures from one input set `fields`.
  EXPECT_EQ(channel.Drain(), Values{1});
}

TEST(H264Input, InputsWithoutSlicesDisturbNothing) {
  Channel channel({.fields = true});
  const auto between = [&] {
    EXPECT_EQ(channel.Feed(Join({channel.Sets(), UserData("x")})), VID_NO_PICTURE);
  };
  // The first picture is a reference that the IDR picture must remove. If an input between the
  // fields lost that marking, two references would remain and the activeCount of 2 at the end
  // would be accepted.
  channel.FeedEach({Painted(5, 1), Idr(2, kTop)});
  between();
  EXPECT_EQ(channel.Feed(Painted(0, 3, kBottom)), kOk);
  between();
  EXPECT_EQ(channel.Feed(With(Repeated(1), [](Slice& s) { s.activeCount = 2; })), ERR_VID_H264DEC_MAX_REF_NUM)
      << "the IDR picture's marking was lost";
}

TEST(H264Input, TheNamedSequenceDecides) {
  Channel channel({.profile = 100, .fields = true});
  const Bytes otherSps = H264Sps{.id = 1}.Write();
  // This parameter set names sequence 0, of profile 100, though sequence 1 arrived last. The
  // offset 13 is beyond the limit of 12 and is refused here, but passes below in a set that names
  // sequence 1.
  EXPECT_EQ(channel.Feed(Join({otherSps, H264Pps{.secondChromaQpOffset = 13}.Write()})),
            ERR_VID_H264DEC_PPS_CHROMA_QP_INDEX_OFFSET);
  EXPECT_EQ(channel.Feed(H264Pps{.id = 1, .spsId = 1, .secondChromaQpOffset = 13}.Write()), VID_NO_PICTURE);

  // Two access units, and the delay of profile 100.
  EXPECT_EQ(channel.Feed(Join({channel.Write(Idr(1, kTop)), channel.Write(Painted(0, 2, kBottom))})),
            VID_NO_PICTURE);
  EXPECT_EQ(channel.Drain(), Values{1});
  EXPECT_EQ(channel.Line(1, 1), Values{2});
}

TEST(H264Input, ASetBetweenTwoPicturesBelongsToTheSecond) {
  Channel channel({.fields = true});
  // Written before the sets change, because Write uses them as they stand at the call.
  const Bytes first = channel.Write(Idr(1));
  channel.sps = {.log2FrameNumMinus4 = 5, .widthMbs = 4, .fields = true};
  channel.pps.qpMinus26 = 1;
  EXPECT_EQ(
      channel.Feed(Join({first, channel.Sets(), channel.Write(With(Idr(2), [](Slice& s) { s.order = 2; }))})),
      kOk);
  EXPECT_SAME_BYTES(channel.Picture(), Bytes(128 * 32 * 3 / 2, 1));
  EXPECT_EQ(channel.Drain(), (Values{1, 2}));
  EXPECT_EQ(channel.out.width, 64U);
}

TEST(H264Input, PicturesMayDifferInTheirOrderDeltaAlone) {
  Channel channel({.orderType = 1, .fields = true});
  channel.Feed(Idr(1));
  const auto unreferenced = [&](int32_t order, uint8_t value) {
    return channel.Write({.reference = false, .frameNum = 1, .order = order, .value = value});
  };
  // Both pictures are unreferenced and have frame number 1, so a decoder that ignored the order
  // would join them and show only two values.
  channel.Feed(Join({unreferenced(2, 2), unreferenced(4, 3)}));
  EXPECT_EQ(channel.Drain(), (Values{1, 2, 3}));
}

TEST(H264Sei, CodingModeMessages) {
  using namespace std::string_view_literals;
  Channel channel;
  const Bytes halves = Join({channel.Write({.idr = true, .mbCount = 8, .value = 1}),
                             channel.Write({.idr = true, .firstMb = 8, .value = 2})});
  const auto interleaves = [&](const Bytes& before) {
    EXPECT_EQ(channel.Feed(Join({before, halves})), kOk);
    return channel.Line(1, 1) == Values{2};
  };
  // The calls below depend on their order, as each starts from the mode that the last one left.
  // The sv suffix keeps the final zero, which makes the text ten bytes long.
  const Bytes field = UserData("V6..FIELD\0"sv);
  EXPECT_TRUE(interleaves(Join({field, channel.Sets()})));
  EXPECT_TRUE(interleaves({}));
  // An unknown mode name leaves interleaving on; FRM_I then switches it off.
  EXPECT_TRUE(interleaves(Join({UserData("V5..FRAMES"), channel.Sets()})));
  EXPECT_FALSE(interleaves(UserData("V5..FRM_I\0"sv)));
  EXPECT_FALSE(interleaves(UserData("V7..FIELD\0"sv)));
  // The later message displaces the field message, so the mode stays off.
  EXPECT_FALSE(interleaves(Join({field, UserData("other"), channel.Sets()})));

  NalWriter second, afterOtherType;
  // A mode text is missed behind a message of another type, here an empty one of type 0, but found
  // behind other user data.
  EXPECT_FALSE(interleaves(PutUserData(afterOtherType.U(16, 0), "V5..FIELD\0"sv).Finish(6)));
  EXPECT_TRUE(interleaves(PutUserData(PutUserData(second, "four"), "V5..FIELD\0"sv).Finish(6)));
  // Sets without any message end the mode, whereas the bare slices further up kept it.
  EXPECT_FALSE(interleaves(channel.Sets()));
  EXPECT_EQ(channel.Feed(UserData("V5..FI")), ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE);
}

TEST(H264Sei, AtMost128Messages) {
  for (const int count : {128, 129}) {
    NalWriter sei;
    for (int i = 1; i <= count; ++i) PutUserData(sei, i < count ? "four" : "end");
    EXPECT_EQ(Channel().Feed(sei.Finish(6)), count == 128 ? VID_NO_PICTURE : ERR_VID_H264DEC_NALU_TYPE);
  }
}

TEST(H264Sei, ARecoveryPointStartsOutput) {
  for (const bool recoveryPoint : {false, true}) {
    Channel channel;
    // The payload is one byte: 1 bit for the count 0, 4 zero bits, and a 1 with two zeros to fill
    // it up.
    if (recoveryPoint) channel.Feed(NalWriter().U(8, 6).U(8, 1).Ue(0).U(4, 0).U(3, 0b100).Finish(6));
    channel.Feed(Repeated(3));  // it has nothing to predict from, but it is a picture
    EXPECT_EQ(channel.WrotePicture(), recoveryPoint);
  }
}

TEST(H264Sei, Md5AtEveryPaddingLength) {
  // md5sum of the digests of 0, 1, ... 129 letters 'a', one after the other.
  Bytes digests;
  // MD5 adds a 1 bit and an 8-byte length, so 55 bytes still fit one 64-byte block and 56 need a
  // second; 119 and 120 repeat this a block later.
  for (size_t length = 0; length < 130; ++length) {
    std::ranges::copy(h264::H264DecMd5(Bytes(length, 'a')), std::back_inserter(digests));
  }
  EXPECT_EQ(h264::H264DecMd5(digests), (h264::Digest{0x2A, 0x63, 0x37, 0x66, 0xEE, 0xB4, 0x62, 0x9B, 0x70,
                                                     0x79, 0x15, 0x6D, 0xC2, 0x3C, 0x64, 0x7E}));
}

TEST(H264Sei, DigestCheck) {
  VidExtDigestCheck on{VID_EXT_DIGEST_CHECK, 1};
  VidExtDigestResult result{VID_EXT_DIGEST_RESULT, 7};
  Channel channel({}, &on);
  EXPECT_EQ(channel.Feed(channel.Sets()), ERR_VID_H264DEC_PROCESS_CHECK_OUTPUT_PTR_NULL);
  channel.out.extension = &result;

  const auto message = [](const h264::Digest& digest) {
    const std::string bytes(digest.begin(), digest.end());
    return UserData("ZNW..." + bytes.substr(0, 8) + ".." + bytes.substr(8));
  };
  // 4 bytes of start code, 1 of header, 2 of type and size, 16 of identifier, 24 of payload and 1
  // of trailing bits. The size matters for the leading zeros at the end of the test.
  ASSERT_EQ(message({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}).size(), 48U);
  // Among this many digests, some have a zero in either half.
  for (int value = 0; value < 100; ++value) {
    const Bytes picture = Join({channel.Sets(), channel.Write(Idr(static_cast<uint8_t>(value)))});
    h264::Digest digest = h264::H264DecMd5(picture);
    // In the first half of a digest, the message carries 255 in place of 0; zeros in the second
    // half stay.
    std::replace(digest.begin(), digest.begin() + 8, 0, 255);
    for (const uint32_t matches : {0, 1}) {
      // The first pass flips a bit and must not match; the second flips it back. Either way the
      // picture decodes, and only the result record tells them apart.
      digest[value % 16] ^= 0x10;
      EXPECT_EQ(channel.Feed(Join({picture, message(digest)})), kOk);
      EXPECT_EQ(result.result, matches);
    }
  }
  // This digest fits nothing. At 4 + 48 = 52 bytes the result is still 1, and at 53 the comparison
  // takes place and fails.
  for (const size_t leadingZeros : {4, 5}) {
    channel.Feed(
        Join({Bytes(leadingZeros), message({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})}));
    EXPECT_EQ(result.result, leadingZeros == 4 ? 1U : 0U) << "52 bytes are not compared";
  }
}

}  // namespace
}  // namespace ormix::test
