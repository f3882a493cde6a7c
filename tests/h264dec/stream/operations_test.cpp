// Open, close, setparam, getstatus and getmemsize, and the argument checks of process.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "channel.h"
#include "support/gtest/heap_probe.h"

namespace ormix::test {
namespace {

const VidDecOps& Ops() { return *FindModule(kVidDecRegistry, H264_DEC); }

uint32_t MemSize(uint32_t width, uint32_t height, void* extension = nullptr) {
  VidDecOpenParam param{H264_DEC, 0, width, height, {}, extension};
  // Stays 0 if getmemsize writes nothing; the status is not looked at, so a refused size shows up
  // as 0.
  uint32_t bytes = 0;
  Ops().getmemsize(&param, &bytes);
  return bytes;
}

TEST(H264Operations, ThePoolThatGetMemSizeAsksForSuffices) {
  VidExtDeinterlace deinterlace{VID_EXT_DEINTERLACE, 1, 2};
  for (const auto& [width, height] : {std::pair(1, 1), {350, 470}, {1600, 1300}, {1921, 1080}}) {
    EXPECT_EQ(Decoder(H264_DEC, width, height).OpenStatus(), kOk);
    EXPECT_EQ(Decoder(H264_DEC, width, height, &deinterlace).OpenStatus(), kOk);
  }
  EXPECT_EQ(MemSize(UINT32_MAX, UINT32_MAX), 0U);
}

TEST(H264Operations, ThreadCount) {
  VidExtThreads threads{VID_EXT_THREADS, 1, 3};
  const uint32_t usual = MemSize(176, 144);
  // Three threads against the usual two leave the price of one context. Below, a count of 12 must
  // then cost ten more than usual, while a zero count or an `enable` other than 1 falls back to
  // two.
  const uint32_t perContext = MemSize(176, 144, &threads) - usual;
  for (const auto& [enable, count, counted] : {std::tuple(1U, 0U, 2U), {0, 5, 2}, {2, 5, 2}, {1, 12, 12}}) {
    threads = {VID_EXT_THREADS, enable, count};
    EXPECT_EQ(MemSize(176, 144, &threads), usual + (counted - 2) * perContext);
  }
  EXPECT_EQ(Decoder(H264_DEC, 176, 144, &threads).OpenStatus(), kOk);
  // The record still asks for 12 from the loop's last round, and opening writes the number back as
  // 7.
  EXPECT_EQ(threads.count, 7U);
}

TEST(H264Operations, EachAllocationOfOpenFailsWithItsOwnCode) {
  VidDecOpenParam param{H264_DEC, 0, 1280, 720};
  std::set<Status> codes;
  const auto open = [&](uint32_t poolSize) {
    // A new pool for each attempt, so nothing left by a failed open affects the next.
    const Manager mem(poolSize);
    void* handle = nullptr;
    const Status status = Ops().open(&handle, &param, mem);
    if (status == kOk) Ops().close(handle);
    codes.insert(status);
    return status;
  };
  // Bisects between pool sizes that end differently.
  const auto search = [&](const auto& self, uint32_t low, uint32_t high) -> void {
    // Equal results at both ends settle a range only below 1 MiB; a wider one is split regardless,
    // as another code may lie between. Ranges under 64 bytes are not opened at all.
    if (high - low < 64 || (open(low) == open(high) && high - low < 1 << 20)) return;
    self(self, low, (low + high) / 2);
    self(self, (low + high) / 2, high);
  };
  search(search, 64, MemSize(1280, 720));
  // The sets must be equal, so an unexpected code fails the test just as a missing one does.
  EXPECT_EQ(codes, (std::set<Status>{
                       kOk, ERR_VID_H264DEC_FASTMEM_PERSIST_MTDECODER,
                       ERR_VID_H264DEC_SLOWMEM_PERSIST_MT_BSBUF, ERR_VID_H264DEC_FASTMEM_PERSIST_PTDECODER,
                       ERR_VID_H264DEC_FASTMEM_SCRATCH, ERR_VID_H264DEC_SLOW_MEM_PTCONTEXT,
                       ERR_VID_H264DEC_SLOW_MEM_CABACBUF, ERR_VID_H264DEC_SLOW_MEM_PU8Y,
                       ERR_VID_H264DEC_SLOWMEM_PERSIST_DI_TMPBUF, ERR_VID_H264DEC_SLOW_MEM_DI_PREFIELD_BUF}));
}

TEST(H264Operations, SettingsAndStatus) {
  VidExtDeinterlace badMode{VID_EXT_DEINTERLACE, 1, 4};
  VidExtDigestCheck digest{VID_EXT_DIGEST_CHECK, 1};
  void* const both[] = {&digest, &badMode};
  VidExtList list{VID_EXT_LIST_MARKER, 2, both};
  EXPECT_EQ(Decoder(H264_DEC, 176, 144, &badMode).OpenStatus(), ERR_VID_H264DEC_DI_MODE);

  // Only an instance with deinterlace buffers reads the record, and it stops there.
  const Bytes sps = H264Sps().Write();
  H264Decoder small(176, 144), standard(704, 570);
  EXPECT_EQ(small.SetParam({.extension = &list}), kOk);
  EXPECT_EQ(small.Decode(sps), ERR_VID_H264DEC_PROCESS_CHECK_OUTPUT_PTR_NULL);
  // The digest record comes first in the list, yet the bad mode keeps it from taking effect: the
  // next Decode does not ask for a result record. The status below also still reports a width of
  // 704, not 16.
  EXPECT_EQ(standard.SetParam({.width = 16, .extension = &list}), ERR_VID_H264DEC_DI_MODE);
  EXPECT_EQ(standard.Decode(sps), VID_NO_PICTURE);

  std::array<uint32_t, 4> status{};
  EXPECT_EQ(standard.GetStatus(status.data()), kOk);
  EXPECT_EQ(status, (std::array<uint32_t, 4>{H264_DEC, 0, 704, 570}));
}

TEST(H264Operations, ProcessChecksItsArguments) {
  VidDecOpenParam param{H264_DEC, 0, 1920, 1080};
  const Manager mem(MemSize(1920, 1080));
  void* handle = nullptr;
  ASSERT_EQ(Ops().open(&handle, &param, mem), kOk);
  const uint8_t byte = 0;
  const auto process = [&](VidDecInput in) { return Ops().process(handle, &in, nullptr, nullptr); };
  // Each call gets past the checks that stopped the ones before it, which pins down their order.
  EXPECT_EQ(Ops().process(handle, nullptr, nullptr, nullptr), ERR_VID_H264DEC_PROCESS_PTDECINPUT);
  EXPECT_EQ(process({}), ERR_VID_H264DEC_PROCESS_PTDECINPUT_BS);
  EXPECT_EQ(process({&byte, 0}), ERR_VID_H264DEC_PROCESS_BS_LEN_ZERO);
  EXPECT_EQ(process({&byte, (1 << 20) + 1}), ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE);
  // Only one byte exists behind this length, so the missing output has to be noticed before the
  // stream is read.
  EXPECT_EQ(process({&byte, 1 << 20}), ERR_VID_H264DEC_PROCESS_PTDECOUTPUT);
  // With the end flag set, no input bytes are needed and the output is the first thing missed.
  EXPECT_EQ(process({.endFlag = 1}), ERR_VID_H264DEC_PROCESS_PTDECOUTPUT);
  EXPECT_EQ(Ops().close(handle), kOk);

  Channel channel;
  EXPECT_EQ(channel.Flush(), VID_NO_PICTURE);
  EXPECT_EQ(channel.out.endFlag, 1);
  channel.out.picture = nullptr;
  EXPECT_EQ(channel.Feed(Idr(1)), ERR_VID_H264DEC_PROCESS_PTDECOUTPUT);
}

// The large size is also the one that switches threads on.
TEST(H264Operations, AStoreThatCannotBeAllocatedIsTriedAgain) {
  const H264Sps large{.widthMbs = 80, .heightMbs = 45};
  for (int pool = 0; pool < 3; ++pool) {
    Channel channel(large);
    // Both inputs are written for the large size before the sets go back to the default one, so
    // the decoder starts small and has to replace its store.
    const Bytes idr = channel.Write(Idr(2)), withSets = Join({channel.Sets(), idr});
    channel.sps = {};
    ASSERT_EQ(channel.Feed(Join({channel.Sets(), channel.Write(Idr(1))})), kOk);
    {
      const HeapProbe probe(pool);
      // Decode and not Feed, which would make a Buffer and might grow `shown` while the heap is
      // being watched.
      EXPECT_EQ(channel.Decode(withSets), ERR_VID_H264DEC_SLOW_MEM_DPB_BUF);
      // The three blocks of the small store are gone and nothing of the new one remains, whichever
      // of its allocations failed.
      EXPECT_EQ(probe.LiveBlocks(), -3);
    }
    // After the failure a slice alone is refused; the sets have to be sent again.
    EXPECT_EQ(channel.Feed(idr), ERR_VID_H264DEC_SLICE_PPS_VALID);
    channel.Feed(withSets);
    EXPECT_EQ(channel.Drain(), (Values{1, 2}));

    const HeapProbe probe;
    // The size no longer changes, so the store is reused and the same input allocates nothing.
    for (int i = 0; i < 4; ++i) channel.Decode(withSets);
    EXPECT_EQ(probe.Allocations(), 0);
  }
}

}  // namespace
}  // namespace ormix::test
