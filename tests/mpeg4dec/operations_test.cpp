// The MPEG-4 decoder's operations, its memory, and what a call reports.
#include <gtest/gtest.h>

#include "channel.h"
#include "support/gtest/heap_probe.h"

namespace ormix::test {
namespace {

const VidDecOps& Ops() { return *FindModule(kVidDecRegistry, MPEG4_DEC); }

// The parameter is taken by value because getmemsize wants a pointer it can write through.
uint32_t MemSize(VidDecOpenParam param) {
  uint32_t bytes = 0;
  EXPECT_EQ(Ops().getmemsize(&param, &bytes), kOk);
  return bytes;
}

TEST(Mpeg4Decoder, OpensInThePoolItAsksFor) {
  VidExtDeinterlace good{VID_EXT_DEINTERLACE, 1, 3}, bad{VID_EXT_DEINTERLACE, 1, 4};
  VidExtRecord other{VID_EXT_THREADS};
  // Widths must be multiples of 16 and heights of 8, but memory is counted in whole macroblocks,
  // so 280 lines cost as much as 288. Deinterlacing takes width * (height / 2 + 10) + 16 bytes
  // more. At 720 x 576 that is 214576, exactly what the pool without any record has over the one
  // with an unrelated record.
  const struct {
    uint32_t width, height;
    void* extension;
    Status status;
    uint32_t bytes;  // 0: not stated
  } cases[] = {
      {352, 288, nullptr, kOk, 547088},
      {352, 280, nullptr, kOk, 547088},
      {720, 576, nullptr, kOk, 2131248},
      {720, 576, &other, kOk, 1916672},
      {352, 288, &good, kOk, 547088 + 352 * 154 + 16},
      {0, 0, nullptr, kOk},
      {9824, 8, &good, kOk},
      {9840, 8, &good, 0xA2C00026},
      {352, 288, &bad, 0xA2C00025},
      {360, 288, nullptr, 0xA2C00022},
      {352, 284, nullptr, 0xA2C00022},
      {0xFFFFFFC0, 0xFFFFFFC0, &other, 0xA2C00009},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    EXPECT_EQ(Decoder(MPEG4_DEC, test.width, test.height, test.extension).OpenStatus(), test.status);
    if (test.bytes == 0) continue;
    EXPECT_EQ(MemSize({MPEG4_DEC, 0, test.width, test.height, {}, test.extension}), test.bytes);
  }
}

TEST(Mpeg4Decoder, NamesTheBlockThatDoesNotFit) {
  VidExtDeinterlace record{VID_EXT_DEINTERLACE};
  VidDecOpenParam param{MPEG4_DEC, 0, 32, 32, {}, &record};
  std::vector<Status> seen;
  // The pool grows in small steps up to the first size that is large enough. Each change of status
  // is noted once, so the list shows the order in which the blocks are allocated.
  for (uint32_t pool = 256; pool < MemSize(param) + 256; pool += 256) {
    const Manager mem(pool);
    void* handle = nullptr;
    const Status status = Ops().open(&handle, &param, mem);
    // A failed open may leave no handle to close.
    if (handle) Ops().close(handle);
    if (seen.empty() || seen.back() != status) seen.push_back(status);
  }
  EXPECT_EQ(seen, (std::vector<Status>{0xA2C00007, 0xA2C0000D, 0xA2C00009, 0xA2C0000A, 0xA2C0000C, 0xA2C00027,
                                       kOk}));
}

TEST(Mpeg4Decoder, ChecksADeinterlaceModeOnlyIfItHasTheBuffers) {
  VidExtDeinterlace bad{VID_EXT_DEINTERLACE, 1, 4};
  const VidDecOpenParam param{.width = 1, .extension = &bad};
  // At this size no deinterlace buffers are made by default, so the bad mode is not looked at. The
  // 352 x 480 decoder below has them and refuses it.
  EXPECT_EQ(Decoder(MPEG4_DEC, 640, 480).SetParam(param), kOk);
  Decoder decoder(MPEG4_DEC, 352, 480);
  EXPECT_EQ(decoder.SetParam(param), 0xA2C00025);
  // GetStatus must leave the reserved field alone, and must report the size given at opening, not
  // the width of 1 passed to SetParam.
  VidDecOpenParam status{.reserved = 9};
  ASSERT_EQ(decoder.GetStatus(&status), kOk);
  EXPECT_EQ(std::tuple(status.decoderType, status.reserved, status.width, status.height),
            std::tuple(5U, 9U, 352U, 480U));
}

TEST(Mpeg4Decoder, ChecksItsInputAndAllocatesNothing) {
  Decoder decoder(MPEG4_DEC, 48, 32);
  const Bytes stream = TexturedPicture({});
  VidDecOutput out{};
  // An end call does not pass its time stamp on, while the refused flag below does.
  EXPECT_EQ(decoder.Process({.timeStamp = 5, .endFlag = 1}, out), VID_NO_PICTURE);
  EXPECT_EQ(std::tuple(out.endFlag, out.timeStamp), std::tuple(1, 0));
  EXPECT_EQ(decoder.Process({.timeStamp = 6, .endFlag = 2}, out), 0xA2C00024);
  EXPECT_EQ(out.timeStamp, 6);
  EXPECT_EQ(decoder.Process({.length = 1}, out), 0xA2C00002);
  EXPECT_EQ(decoder.Process(InputOf(stream), out), 0xA2C00002);  // no picture buffer

  Buffer picture(48 * 32 * 3 / 2);
  out.picture = picture.data();
  // The probe starts after the test's own buffers exist, and its count is read before any other
  // check, so it covers the one Process call.
  const HeapProbe probe;
  const Status status = decoder.Process(InputOf(stream), out);
  EXPECT_EQ(probe.Allocations(), 0);
  EXPECT_EQ(status, kOk);
}

TEST(Mpeg4Decoder, ReportsEachKindOfVopAndFollowsTheLayersSize) {
  Mpeg4Channel channel(48, 32);
  const auto decode = [&](const Bytes& stream) {
    EXPECT_EQ(channel.Decode(stream, VID_MPEG4_NO_P_OUTPUT), kOk);
    return std::vector{channel.out.pictureType, channel.out.writtenImageType, channel.out.width,
                       channel.out.height};
  };
  using Report = std::vector<uint32_t>;
  // A layer of size 0 x 0 is accepted and reports no size. The next streams change the size
  // without reopening the decoder.
  EXPECT_EQ(decode(TexturedPicture({0, 0})), (Report{1, 1, 0, 0}));
  EXPECT_EQ(decode(TexturedPicture({16, 16})), (Report{1, 1, 16, 16}));
  EXPECT_EQ(decode(TexturedPicture({})), (Report{1, 1, 48, 32}));

  // This decoder gets the same streams without the flag that holds P-VOPs back, so its picture
  // shows what the other should have.
  Mpeg4Channel fresh(48, 32);
  ASSERT_EQ(fresh.Decode(TexturedPicture({})), kOk);
  // One moved macroblock and five skipped ones make up the six of a 48 x 32 picture.
  const Bytes moved = Mpeg4Writer().Vop({Mpeg4Vop::kP}).Moved({{7, 7}}).Skipped(5).Finish();
  EXPECT_EQ(decode(moved), (Report{2, 1, 48, 32}));
  EXPECT_SAME_BYTES(channel.picture, fresh.picture);  // the P-VOP was held back
  ASSERT_EQ(fresh.Decode(moved), kOk);
  EXPECT_EQ(decode(NotCodedVop()), (Report{3, 1, 48, 32}));
  EXPECT_SAME_BYTES(channel.picture, fresh.picture);  // but decoded
}

}  // namespace
}  // namespace ormix::test
