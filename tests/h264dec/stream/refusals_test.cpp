// What the decoder refuses, with which code, and how it goes on.
#include <gtest/gtest.h>

#include "channel.h"

namespace ormix::test {
namespace {

using Codes = std::vector<uint32_t>;

// A picture, slice or set that must be refused, with the status expected for it.
template <class Record>
struct Refused {
  Status code;
  Record record;
};

template <class Record, size_t kCount, class Check>
void ForEach(const Refused<Record> (&cases)[kCount], Check check) {
  // The array is passed by reference, so its length is deduced and the place of a case can be
  // found from its address for the trace.
  for (const Refused<Record>& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    check(c.code, c.record);
  }
}

// Alone the set gives its code. Before a usable slice it is passed over, and the earlier set holds.
void ExpectSetRefused(Status code, const Bytes& set) {
  // The High profile keeps pictures back, so the IDR picture below is answered with VID_NO_PICTURE
  // and shown by the drain.
  Channel channel({.profile = 100});
  EXPECT_EQ(channel.Feed(set), code);
  EXPECT_EQ(channel.Feed(Join({set, channel.Write(Idr(7))})), VID_NO_PICTURE);
  EXPECT_EQ(channel.Drain(), Values{7});
}

// Keeps the first bytes of a NAL unit, as if the rest had been lost. The size must be below the
// real one, since a larger one would append zeros.
Bytes Cut(Bytes nal, size_t size) {
  nal.resize(size);
  return nal;
}

TEST(H264Refusals, SequenceParameterSets) {
  // Many values lie one past the limit, such as 17 reference frames. Others check the arithmetic:
  // an id of 256 would be 0 in a byte, and a crop of 0x80000000 doubles to 0 in 32 bits. Crops of
  // 32 and 32 take 2 * 64 = 128 samples, the whole width. With fields a vertical crop unit is 4
  // lines, so 8 units take all 32 lines.
  const Refused<H264Sps> cases[] = {
      {VID_H264DEC_PROFILE_NOT_SUPPORT, {.profile = 110}},
      {ERR_VID_H264DEC_SPS_ID_EXCEED_31, {.id = 256}},
      {VID_H264DEC_CHROMA_FORMAT_IDC_NOT_SUPPORT, {.profile = 100, .chromaFormat = 0}},
      {ERR_VID_H264DEC_LUMA_DEPTH_EXCEED_NOT_SUPPORT, {.profile = 100, .lumaDepthMinus8 = 2}},
      {ERR_VID_H264DEC_CHROMA_DEPTH_NOT_SUPPORT, {.profile = 100, .chromaDepthMinus8 = 2}},
      {ERR_VID_H264DEC_LOSSLESS_MOD_NOT_SUPPORT, {.profile = 100, .bypass = 1}},
      {ERR_VID_H264DEC_SPS_L2MFNM4, {.log2FrameNumMinus4 = 13}},
      {ERR_VID_H264DEC_SPS_L2MPOCLM4, {.orderType = 3}},
      {ERR_VID_H264DEC_SPS_L2MPOCLM4, {.log2LsbMinus4 = 13}},
      {ERR_VID_H264DEC_SPS_L2MPOCLM4, {.orderType = 1, .orderCycle = std::vector<int32_t>(256)}},
      {ERR_VID_H264DEC_SPS_REF_FRAMES_EXCEED, {.refFrames = 17}},
      {ERR_VID_H264DEC_SPS_PIC_WIDTH, {.widthMbs = 2049}},
      {ERR_VID_H264DEC_SPS_PIC_HEIGHT, {.heightMbs = 1025}},
      {ERR_VID_H264DEC_SPS_DIRECT_8x8_INFERENCE, {.fields = true, .direct8x8 = false}},
      {ERR_VID_H264DEC_SPS_HORI_CROP_LENGTH, {.cropLeft = 32, .cropRight = 32}},
      {ERR_VID_H264DEC_SPS_HORI_CROP_LENGTH, {.cropLeft = 0x80000000}},
      {ERR_VID_H264DEC_SPS_VERT_CROP_LENGTH, {.fields = true, .cropBottom = 8}},
  };
  ForEach(cases, [](Status code, const H264Sps& sps) { ExpectSetRefused(code, sps.Write()); });
  ExpectSetRefused(ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE, Cut(H264Sps().Write(), 10));
}

TEST(H264Refusals, PictureParameterSets) {
  // The initial quantiser is 26 plus the value, so 26 and -27 give 52 and -1, just outside 0 to
  // 51. A chroma offset of 256 would pass as 0 if it were cut to a byte before the check, and -13
  // is one below the lowest offset.
  const Refused<H264Pps> cases[] = {
      {ERR_VID_H264DEC_PPS_PPSID_EXCEED_255, {.id = 256}},
      {ERR_VID_H264DEC_PPS_SPSID, {.spsId = 32}},
      {ERR_VID_H264DEC_PPS_NUM_SLICE_GROUPS, {.sliceGroupsMinus1 = 1}},
      {ERR_VID_H264DEC_PPS_NUM_REF_IDX_L1_ACTIVE, {.activeMinus1 = {0, 32}}},
      {VID_H264DEC_PPS_WEIGHTED_BIPRED_IDC_ERROR, {.weightedBipredIdc = 3}},
      {ERR_VID_H264DEC_PPS_PIC_INIT_QP, {.qpMinus26 = 26}},
      {ERR_VID_H264DEC_PPS_PIC_INIT_QP, {.qpMinus26 = -27}},
      {ERR_VID_H264DEC_PPS_CHROMA_QP_INDEX_OFFSET, {.chromaQpOffset = 256}},
      {ERR_VID_H264DEC_PPS_CHROMA_QP_INDEX_OFFSET, {.secondChromaQpOffset = -13}},
  };
  ForEach(cases, [](Status code, const H264Pps& pps) { ExpectSetRefused(code, pps.Write()); });
  ExpectSetRefused(ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE, Cut(H264Pps().Write(), 6));
}

// The picture after an IDR picture is refused; so is every one after it, until the next IDR picture.
void ExpectPictureRefused(Status code, Channel& channel, const Bytes& picture) {
  // The sets go in with the IDR picture, so settings made by the caller take effect while the
  // decoder still has a good reference.
  ASSERT_EQ(channel.Feed(Join({channel.Sets(), channel.Write(Idr(7))})), kOk);
  EXPECT_EQ(channel.Feed(picture), code);
  // Some failures leave a written picture behind and others do not. noPicture has to agree with
  // what really happened to the buffer.
  EXPECT_EQ(channel.out.noPicture, !channel.WrotePicture());
  // Back to plain sets, so the next picture has nothing wrong with it. It is still refused with
  // the code of the first failure.
  channel.sps = {};
  channel.pps = {};
  EXPECT_EQ(channel.Feed(Join({channel.Sets(), channel.Write(Painted(2, 8))})), code);
  EXPECT_FALSE(channel.WrotePicture());
  // An IDR picture ends the refusal. The repeat after it shows that it also serves as a reference
  // again.
  EXPECT_EQ(channel.FeedEach({Idr(9), Repeated(1)}), kOk);
  // The last line across all eight macroblocks, so the lower row has to be right as well.
  EXPECT_EQ(channel.Line(31, 8), Values(8, 9));
}

TEST(H264Refusals, Slices) {
  constexpr uint32_t kP = Slice::kP, kB = Slice::kB;
  // Reordering {0, 5} from frame 1 asks for frame -5, and {2, 0} for a long-term picture that
  // nobody marked. The same {2, 0} in list 1 of a B slice has another code. 32 active entries over
  // one reference fail on the empty places, and not on the count, because a reordering is present,
  // even if empty. 67 marking operations are too many for a slice. 0x80000000 is far outside the
  // picture and would be negative as a signed number.
  const Refused<Slice> cases[] = {
      {ERR_VID_H264DEC_SLICE_PPSID, {.firstMb = 0x80000000, .mbCount = 0}},
      {VID_H264DEC_SLICE_TYPE_NOT_SUPPORT, {.type = 4}},
      {VID_H264DEC_SLICE_TYPE_NOT_SUPPORT, {.type = 10}},
      {VID_H264DEC_SLICE_DIRECT_TEMPORAL_NOT_SUPPORT, {.type = kB, .spatialDirect = false}},
      {ERR_VID_H264DEC_SLICE_NUM_REF_IDX_L0ACTIVE, {.type = kP, .activeCount = 33}},
      {ERR_VID_H264DEC_SLICE_NUM_REF_IDX_L1ACTIVE, {.type = kB, .list = 1, .activeCount = 257}},
      {ERR_VID_H264DEC_PPS_NUM_REF_IDX_L0_ACTIVE, {.type = kP, .activeCount = 0}},
      {ERR_VID_H264DEC_SLICE_REF_PIC_LIST_REORDERING_FLAG_L0, {.type = kP, .reordering = Codes(32)}},
      {ERR_VID_H264DEC_SLICE_REF_PIC_LIST_REORDERING_FLAG_L1,
       {.type = kB, .list = 1, .reordering = Codes(32)}},
      {ERR_VID_H264DEC_SLICE_PRED_WEIGHT_LUMA_LOG2_DENOM, {.type = kP, .lumaDenom = 8}},
      {ERR_VID_H264DEC_SLICE_PRED_WEIGHT_CHROMA_LOG2_DENOM, {.type = kP, .chromaDenom = 8}},
      {ERR_VID_H264DEC_SLICE_PRED_WEIGHT_LUMA_LOG2_DENOM, {.type = kP, .lumaWeight = 200}},
      {ERR_VID_H264DEC_NALU_TYPE, {.marking = Codes(2 * 67, 2)}},
      {ERR_VID_H264DEC_SLICE_QP, {.qpDelta = 26}},
      {ERR_VID_H264DEC_DISABLE_DEBLOCKING_FILTER_IDC, {.deblockingIdc = 3}},
      {ERR_VID_H264DEC_SLICE_ALPHA_C0_OFFSET_DIV2, {.deblockingIdc = 0, .alphaOffsetDiv2 = 7}},
      {ERR_VID_H264DEC_SPS_REFNUML0, {.type = kP, .idr = true}},
      {ERR_VID_H264DEC_SPS_REFNUML1, {.type = kB, .idr = true}},
      {ERR_VID_H264DEC_CANNOT_FOUND_REFFRAME, {.type = kP, .frameNum = 1, .reordering = Codes{0, 5}}},
      {ERR_VID_H264DEC_CANNOT_FOUND_REFFRAME, {.type = kP, .frameNum = 1, .reordering = Codes{2, 0}}},
      {ERR_VID_H264DEC_REF_FRAME_NULL, {.type = kB, .frameNum = 1, .list = 1, .reordering = Codes{2, 0}}},
      {ERR_VID_H264DEC_REF_FRAME_NULL, {.type = kP, .frameNum = 1, .activeCount = 32, .reordering = Codes{}}},
  };
  ForEach(cases, [](Status code, const Slice& slice) {
    Channel channel;
    // The PPS asks for 257 entries in list 0 and is taken nevertheless. The count is refused when
    // a P slice relies on it, which is the case with an activeCount of 0. Weighted prediction is
    // on so that the denominators and weights are read.
    channel.pps = {.activeMinus1 = {256, 0}, .weightedPred = true};
    ExpectPictureRefused(code, channel, channel.Write(slice));
  });
}

TEST(H264Refusals, PicturesOfSeveralNalUnits) {
  const H264Sps sps, mbaff{.fields = true, .mbaff = true};
  const H264Pps pps, cabac{.cabac = true}, other{.id = 1};
  // The two halves of one picture, 8 macroblocks each.
  const Slice left{.frameNum = 1, .mbCount = 8}, right{.frameNum = 1, .firstMb = 8};
  // As the second slice of a picture, a missing long-term reference gives
  // ERR_VID_H264DEC_REF_FRAME_NULL. In the first slice the same reordering gives
  // ERR_VID_H264DEC_CANNOT_FOUND_REFFRAME.
  const Slice fromNothing{.type = Slice::kP, .frameNum = 1, .firstMb = 8, .reordering = Codes{2, 0}};
  // The SPS goes right in front of the slice, so the change of size is met when the picture starts
  // and not when the set is read.
  const auto sized = [&](const H264Sps& size) { return Join({size.Write(), left.Write(size, pps)}); };
  // 9 macroblocks less a crop of 16 samples are 128 samples wide, the same as before, and yet the
  // set is refused: the coded width counts too. A slice that names another PPS than the first one
  // of its picture is refused even though that PPS exists.
  const Refused<Bytes> cases[] = {
      {VID_H264DEC_MBAFF_NOT_SUPPORT, sized(mbaff)},
      {ERR_VID_H264DEC_BSWIDTH_GREATER_MAXDECWIDTH, sized({.widthMbs = 2048})},
      {ERR_VID_H264DEC_BSHEIGHT_GREATER_MAXDECHEIGHT,
       sized({.widthMbs = 2048, .heightMbs = 2048, .fields = true})},
      {ERR_VID_H264DEC_SPS_PICHINMAPUNNITMINU1, sized({.widthMbs = 9, .cropRight = 8})},
      {VID_H264DEC_SLICE_TYPE_NOT_SUPPORT,
       Join({cabac.Write(), Slice{.type = Slice::kP, .cabacInitIdc = 3}.Write(sps, cabac)})},
      {ERR_VID_H264DEC_SLICE_PPSID, Join({other.Write(), left.Write(sps, pps), right.Write(sps, other)})},
      {ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE, Cut(left.Write(sps, pps), 7)},
      {ERR_VID_H264DEC_REF_FRAME_NULL, Join({left.Write(sps, pps), fromNothing.Write(sps, pps)})},
      // The first failure is the status, though the last slice is good.
      {ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE, Join({Cut(left.Write(sps, pps), 100), right.Write(sps, pps)})},
  };
  ForEach(cases, [](Status code, const Bytes& picture) {
    Channel channel;
    ExpectPictureRefused(code, channel, picture);
  });
}

// By the SPS before it, the second slice goes on with the field. By that of the picture, it is of a frame.
TEST(H264Refusals, ASliceOfAnotherStructureThanTheFirst) {
  Channel channel({.fields = true});
  const Bytes first = channel.Write({.structure = Slice::kTop, .mbCount = 4});
  // frame_num takes five bits by this set and four by the first. A reader that goes by the first
  // set takes the fifth bit, a zero, for the field flag and so sees a frame.
  channel.sps = {.log2FrameNumMinus4 = 1, .log2LsbMinus4 = 2, .fields = true};
  const Bytes second = channel.Write({.structure = Slice::kTop, .firstMb = 4, .mbCount = 12});
  // The picture holds on to the set it began with. The new SPS between its slices must not change
  // how the second one is read.
  EXPECT_EQ(channel.Feed(Join({first, channel.sps.Write(), second})), ERR_VID_H264DEC_SLICE_PPSID);
}

TEST(H264Refusals, SlicesWithoutParameterSets) {
  Channel channel;
  // The sets get id 1, so they are not the ones the channel started with.
  channel.pps = {.id = 1, .spsId = 1};
  channel.sps.id = 1;
  EXPECT_EQ(channel.Feed(Join({channel.pps.Write(), channel.sps.Write()})), VID_NO_PICTURE);
  EXPECT_EQ(channel.Feed(Idr(1)), ERR_VID_H264DEC_SLICE_PPS_VALID) << "a PPS before its SPS is dropped";
  // The SPS from the first input was kept, so sending the PPS again is enough.
  EXPECT_EQ(channel.Feed(Join({channel.pps.Write(), channel.Write(Idr(2))})), kOk);

  // With the extra bit the flag does nothing: the repeat still finds its sets and its reference.
  // The flag has to stand alone to work.
  channel.in.decoderFlags = 0x1000 | VID_H264_FORGET_SETS;
  EXPECT_EQ(channel.Feed(Repeated(1)), kOk);
  channel.in.decoderFlags = VID_H264_FORGET_SETS;
  EXPECT_EQ(channel.Feed(Repeated(2)), ERR_VID_H264DEC_SLICE_PPS_VALID);
  // The flag is still on, but the sets in this same input count, so forgetting comes before the
  // input is read. The references went with the old sets, which leaves the P picture with none.
  EXPECT_EQ(channel.Feed(Join({channel.Sets(), channel.Write(Repeated(2))})), ERR_VID_H264DEC_SPS_REFNUML0);
}

}  // namespace
}  // namespace ormix::test
