// Channels side by side, their commands, their memory, and the exchange of a decoder.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/registry.h"
#include "support/channels.h"
#include "support/gtest/heap_probe.h"
#include "videounit/vid_videounit.h"

namespace ormix::test {
namespace {

// A damaged stream and a channel that changes its codec on every call must leave the pictures of
// the three channels beside them byte for byte as each gives them alone.
TEST(MultiDec, AChannelIsNotDisturbedByGarbageOrAReopenBesideIt) {
  const Stream h264 = Stream::Small("h264/high-matrices.264"),
               mpeg4 = Stream::Small("mpeg4/quarter-sample.m4v");
  Stream jpeg = Stream::Small("jpeg/own-tables.jpg");
  jpeg.inputs.resize(5, jpeg.inputs[0]);
  // These are channel numbers too. kReopened is 0 because SetParam below receives a list with a
  // single entry.
  enum { kReopened, kH264, kGarbage, kMpeg4, kJpeg, kCount };
  const Stream* streams[kCount] = {&h264, &h264, &h264, &mpeg4, &jpeg};

  // Opened for twelve threads and given seven, the first channel can later ask for more than it took.
  VidExtThreads threads{VID_EXT_THREADS, 1, 12};
  VidExtDeinterlace deinterlace{VID_EXT_DEINTERLACE, 0, 0};
  std::vector<VidUnitParam> params;
  for (const Stream* stream : streams)
    params.push_back(ChannelParam(stream->decoderType, stream->width, stream->height, 96, 64));
  params[kReopened].decoder.extension = &threads;
  Channels unit(params);
  ASSERT_EQ(unit.OpenStatus(), kOk);

  // The list only points at the records, so they must outlive the loop that passes it on every odd
  // call.
  void* const records[] = {&threads, &deinterlace};
  VidExtList list{VID_EXT_LIST_MARKER, 2, records};
  std::vector<Bytes> pictures[kCount];
  for (size_t call = 0; call < 100; ++call) {
    VidUnitParam reopened = params[kReopened];
    // The codec alternates with each call, while the input stays H.264 data, so the even calls
    // feed H.264 bytes to an MPEG-4 decoder.
    reopened.decoder = call % 2 ? VidDecOpenParam{H264_DEC, 0, 176, 144, {}, &list}
                                : VidDecOpenParam{MPEG4_DEC, 0, 176, 144};
    ASSERT_EQ(unit.SetParam({reopened}), kOk);

    Buffer damaged = h264.inputs[call % h264.inputs.size()];
    // XOR with a nonzero value always changes the byte. The buffer has to live until Process,
    // since the inputs point into it.
    damaged[damaged.size() / 2] ^= 0x5A;
    for (int i = 0; i < kCount; ++i) {
      // A finished stream gets the end flag together with damaged bytes. Those must add no
      // picture, while pictures still held back may come out.
      const bool ended = call >= streams[i]->inputs.size();
      const Buffer& data = i == kGarbage || ended ? damaged : streams[i]->inputs[call];
      unit.in.commands[i] = IMG_MULTI_DEC_START;
      unit.in.inputs[i] = {
          .data = data.data(), .length = static_cast<uint32_t>(data.size()), .endFlag = ended};
    }
    unit.Process();
    for (int i = 0; i < kCount; ++i) {
      if (unit.out.statuses[i] == kOk)
        pictures[i].emplace_back(unit.pictures[i].begin(), unit.pictures[i].end());
    }
  }
  // One picture per input is due, so the count also fails if 100 calls do not reach the end of a
  // stream.
  for (const int i : {kH264, kMpeg4, kJpeg}) {
    EXPECT_EQ(pictures[i].size(), streams[i]->inputs.size());
    EXPECT_TRUE(pictures[i] == DecodeAlone(params[i], *streams[i])) << i;
  }
}

TEST(MultiDec, CommandsStartAndSkipChannels) {
  const Stream stream = Stream::Small("jpeg/420.jpg");
  Channels unit(std::vector(64, ChannelParam(stream)));
  for (int i = 0; i < 64; ++i) {
    unit.in.commands[i] = IMG_MULTI_DEC_FLAG;
    unit.in.inputs[i] = {stream.inputs[0].data(), static_cast<uint32_t>(stream.inputs[0].size())};
    // 77 is a marker: it survives wherever Process leaves the status unwritten, which is expected
    // of the 63 channels that are not started.
    unit.out.statuses[i] = 77;
  }
  unit.in.commands[63] = IMG_MULTI_DEC_START;
  EXPECT_EQ(unit.Process(), kOk);
  EXPECT_EQ(std::ranges::count(unit.out.statuses, 77), 63);
  // The loop gave the inputs no extension, so the record read here was attached during Process.
  EXPECT_EQ(static_cast<const VidExtMultiDecFlag*>(unit.in.inputs[0].extension)->type, 301U);

  // A refused command fails the whole call, yet its channel still has to report no picture and
  // carry the end flag from input to output.
  unit.in.commands[63] = 5;
  unit.in.inputs[63].endFlag = 1;
  EXPECT_EQ(unit.Process(), 0xC5400007);
  EXPECT_TRUE(unit.out.statuses[63] == VID_NO_PICTURE && unit.out.outputs[63].endFlag == 1);
  unit.in.commands[63] = IMG_MULTI_DEC_SKIP;
  EXPECT_EQ(unit.Process(), kOk);
}

TEST(MultiDec, RefusesBadRecordsWithoutReadingPastThem) {
  // Both counts lie just outside 1 to 64. The heap block holds nothing but the count, so reading
  // any channel entry would run past its end.
  for (const uint64_t count : {0, 65})
    EXPECT_EQ(Unit(IMG_MULTI_DEC, *std::make_unique<uint64_t>(count)).OpenStatus(), 0xC5400010);
  const VidUnitParam good = ChannelParam(JPEG_DEC, 64, 64, 64, 64);
  // The valid channel comes first, so the refusal has to come from looking at the second one.
  EXPECT_EQ(Channels({good, ChannelParam(4, 64, 64, 64, 64)}).OpenStatus(), 0xC0400017);
  // In 32 bits, 0xFFFFFFFE times itself wraps to 4, so a size computed without a range check would
  // look tiny.
  EXPECT_EQ(Channels({good, ChannelParam(JPEG_DEC, 0xFFFFFFFE, 0xFFFFFFFE, 64, 64)}).OpenStatus(),
            0xC0400017);
  // Here the sum counts: 64 channels of 8192 * 4096 = 2^25 pixels make 2^31, one more than a
  // signed 32-bit number holds.
  EXPECT_EQ(Channels(std::vector(64, ChannelParam(JPEG_DEC, 8192, 4096, 64, 64))).OpenStatus(), 0xC0400017);
  EXPECT_EQ(Channels({good, ChannelParam(MPEG4_DEC, 72, 64, 64, 64)}).OpenStatus(), 0xC5400003);
}

TEST(MultiDec, TheDebugModeReportsNothingAndSteadyStateAllocatesNothing) {
  const Stream h264 = Stream::Small("h264/main-pyramid.264"), mpeg4 = Stream::Small("mpeg4/simple.m4v");
  const MemoryMode debug;
  testing::internal::CaptureStdout();
  {
    Channels unit({ChannelParam(h264, &kDeblockMode), ChannelParam(mpeg4)});
    EXPECT_EQ(unit.OpenStatus(), kOk);
    // One picture is decoded before the probe starts, so that allocations made on first use are
    // not counted.
    unit.Decode(0, h264.inputs[0]);
    {
      const HeapProbe heap;
      for (const Buffer& input : h264.inputs) unit.Decode(0, input);
      for (const Buffer& input : mpeg4.inputs) unit.Decode(1, input);
      EXPECT_EQ(heap.Allocations(), 0);
    }
    // Changing the codec and back happens after the probe's scope has ended, so it may allocate.
    // The unit is then closed before the captured output is read, which puts closing under the
    // check as well.
    for (const Stream* stream : {&mpeg4, &h264}) EXPECT_EQ(unit.SetParam({ChannelParam(*stream)}), kOk);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(VidUnit, BudgetsFollowTheirFormulas) {
  constexpr uint32_t kJpeg = 9526, kModule = 102400;
  VidUnitParam p = ChannelParam(JPEG_DEC, 704, 600, 64, 64);
  uint32_t bytes = 0;
  ASSERT_EQ(VidUnitGetMemSizeDirect(&p, &bytes), kOk);
  // A 4:2:0 picture of 600 lines takes 600 * 3 / 2 = 900 rows of bytes: 633600 + 360 + 9526 =
  // 643486.
  EXPECT_EQ(bytes, 704 * 900 + 360 + kJpeg);
  ASSERT_EQ(VidUnitGetMemSize(&p, &bytes), kOk);
  EXPECT_EQ(bytes, 704 * 912 + 344 + kJpeg + kModule);

  p.decoder.width = 800;
  p.mode = &kDeblockMode;
  p.logoEnable = 1, p.bannerEnable = 2, p.motionMode = 2;
  auto record = std::make_unique<ImgMultiDecParam>();
  record->channelCount = 2;
  record->channels[0] = record->channels[1] = p;
  ASSERT_EQ(FindModule(kImgRegistry, IMG_MULTI_DEC)->getmemsize(record.get(), &bytes), kOk);
  // Each channel needs 3448830 bytes, with four module blocks instead of one now that the extra
  // stages are on. Twice that plus 1576, which is added once, gives 6899236.
  EXPECT_EQ(bytes, 1576 + 2 * (6144 + 2 * 800 * 912 + 344 + kJpeg + 4 * kModule + 800 * 1827 + 102416));
}

TEST(VidUnit, SetParamRecoversFromEveryRefusal) {
  const Stream stream = Stream::Small("mpeg4/simple.m4v");
  VidUnitParam good = ChannelParam(stream);
  VidUnitHandle* handle = nullptr;
  ASSERT_EQ(VidUnitOpenOwnPool(&handle, &good), kOk);
  Buffer picture(128 * 96 * 3 / 2);
  const auto decode = [&] {
    const VidDecInput in{stream.inputs[0].data(), static_cast<uint32_t>(stream.inputs[0].size())};
    VidDecOutput out{picture.data()};
    return VidUnitProcess(handle->context, &in, &out);
  };

  // keepsDecoder tells whether the decoder set up before still works after the refusal; where it
  // is false, decoding must fail until good parameters are set.
  const struct {
    Status code;
    bool keepsDecoder;
    void (*spoil)(VidUnitParam&);
  } cases[] = {
      {0xA040003E, true, [](auto& p) { p.decoder.width = 0x80000000; }},
      {0xA0400015, true, [](auto& p) { p.decoder.decoderType = 4; }},
      {0xA0400039, true, [](auto& p) { p.decoder.decoderType = H264_DEC; }},
      {0xA040001B, true, [](auto& p) { p.output.yuvType = IMG_YUV_NV12; }},
      {0xC1E00001, true, [](auto& p) { p.motionMode = 1; }},
      {0xA0400023, false,
       [](auto& p) {
         p.decoder = {JPEG_DEC, 0, 127, 96};
       }},
      {0xC6A00030, false, [](auto& p) { p.decoder.decoderType = JPEG_DEC, p.output.width = 0; }},
  };
  for (const auto& test : cases) {
    // Every case starts from a fresh copy of the good parameters, so no spoiled value carries over
    // into the next.
    VidUnitParam bad = good;
    test.spoil(bad);
    EXPECT_EQ(VidUnitSetParam(handle->context, &bad), test.code);
    EXPECT_EQ(decode() == kOk, test.keepsDecoder) << std::hex << test.code;
    // This is the recovery itself, and it also gives the next case a working decoder to keep or
    // lose.
    EXPECT_EQ(VidUnitSetParam(handle->context, &good), kOk);
    EXPECT_EQ(decode(), kOk);
  }
  EXPECT_EQ(VidUnitCloseOwnPool(handle), kOk);
}

TEST(VidUnit, AnOwnPoolOpenThatRunsOutOfHeapLeavesNothing) {
  for (const VidUnitModeParam* mode : {&kDirectMode, &kDeblockMode}) {
    VidUnitParam param = ChannelParam(H264_DEC, 176, 144, 64, 64);
    param.mode = mode;
    Status statuses[5];
    // Each round refuses a later allocation. Four are made in either mode, numbered 0 to 3, so
    // failAt 4 is never reached and the open succeeds.
    for (int failAt = 0; failAt < 5; ++failAt) {
      const HeapProbe heap(failAt);
      VidUnitHandle* handle = nullptr;
      statuses[failAt] = VidUnitOpenOwnPool(&handle, &param);
      // A null handle cannot be closed here, so a failed open must have freed its earlier blocks
      // itself for the live count to be 0.
      if (handle) VidUnitCloseOwnPool(handle);
      EXPECT_EQ(heap.LiveBlocks(), 0);
    }
    EXPECT_TRUE(std::ranges::equal(statuses,
                                   std::vector<Status>{0xA0400016, 0xA0400016, 0xA0400016, 0xA0400017, kOk}));
  }
}

TEST(VidUnit, GivesItsOwnVersionAsTypeSix) {
  char text[100];
  uint32_t length = 0;
  // The length is checked against 100, the full size of text: 99 is refused even with the right
  // type.
  EXPECT_EQ(VidUnitGetVersion(text, 99, &length, 6), 0xA040002E);
  EXPECT_EQ(VidUnitGetVersion(text, 100, &length, 4), 0xA0400015);
  ASSERT_EQ(VidUnitGetVersion(text, 100, &length, 6), kOk);
  // Only the start is compared, because the compile time after it changes with the build.
  EXPECT_TRUE(std::string(text).starts_with("Version: video.videounitdec_v301.032, Compile time: "));
}

}  // namespace
}  // namespace ormix::test
