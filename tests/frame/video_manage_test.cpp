// The memory manager's arithmetic, and its debug reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/gtest/heap_probe.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

// Tests the memory manager through two helpers that give allocations and frees fixed owner names,
// so that debug reports can be compared as text. The pool tests follow the address arithmetic of a
// pool that only moves upwards, of rewound regions, and of the heap and scratch blocks beside it.
// The debug tests damage guard bytes or leave blocks behind and capture what is printed, partly
// when the manager is destroyed.
uint8_t* Take(VideoManageHandle* mem, uint64_t size, int32_t alignment = 8) {
  return static_cast<uint8_t*>(VideoManageMalloc(mem, size, alignment, kTagAllocate, {"owner", 1}));
}

int32_t Give(VideoManageHandle* mem, void* block) {
  return VideoManageFree(mem, block, kTagFree, {"user", 2});
}

// Without carriage returns, which a text-mode stream doubles.
std::string Printed(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  action();
  std::string text = testing::internal::GetCapturedStdout();
  std::erase(text, '\r');
  return text;
}

TEST(Pool, EveryAllocationCostsItsSizePlusItsAlignment) {
  const Manager mem(1000);
  uint64_t start = 0, top = 0;
  VideoManageGetTop(mem, &start);
  uint8_t* first = Take(mem, 10);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first), start);
  EXPECT_EQ(Give(mem, first), 0);
  // Freeing did not bring the space back. The first block cost 10 + 8 = 18 bytes, and start + 18
  // rounded up to a multiple of 8 is start + 24.
  EXPECT_EQ(Take(mem, 10), first + 24);
  VideoManageGetTop(mem, &top);
  EXPECT_EQ(top - start, 36U);

  // Of 1000 bytes 36 are used, which leaves 964. A size of 901 with alignment 64 needs 965 and
  // fails, while 900 below fits exactly. The two large sizes pass 2^31 and 2^32 once the alignment
  // is added; in 32 bits the last would wrap to 56.
  for (const uint64_t size : {0U, 901U, 0x7FFFFFF8U, 0xFFFFFFF8U})
    EXPECT_EQ(Take(mem, size, 64), nullptr) << size;
  const auto last = reinterpret_cast<uintptr_t>(Take(mem, 900, 64));
  EXPECT_TRUE(last != 0 && last % 64 == 0);
  EXPECT_EQ(Take(mem, 1), nullptr);
}

TEST(Pool, ARewoundRegionIsUsedAgainButNotPassed) {
  const Manager mem(1000);
  VidUnitPoolRegion region{};
  Take(mem, 8);
  VideoManageGetTop(mem, &region.start);
  uint8_t* old = Take(mem, 96);
  VideoManageMeasure(mem, &region);
  EXPECT_EQ(region.size, 104);
  uint8_t* neighbour = Take(mem, 8);

  VideoManageRewind(mem, &region);
  // The region holds 96 + 8 = 104 bytes. A request for 97 needs 105 and must fail although the
  // pool has room behind it, because the neighbour lies there.
  EXPECT_EQ(Take(mem, 97), nullptr);
  EXPECT_EQ(Take(mem, 96), old);
  VideoManageRestore(mem, &region);
  // Restoring puts the top back behind the neighbour, whose 8 bytes cost 16. Without it the next
  // block would be held to the region's limit.
  EXPECT_EQ(Take(mem, 500), neighbour + 16);
}

TEST(Pool, HeapBlocksAndScratchLieOutsideIt) {
  for (const char* mode : {"0", "1"}) {
    const MemoryMode memoryMode(mode);
    const Manager mem(0);
    const HeapProbe heap;
    EXPECT_EQ(VideoManageMallocHeap(mem, 0xFFFFFFF8, 16), nullptr);
    void* block = VideoManageMallocHeap(mem, 1 << 20, 64);
    EXPECT_TRUE(block && reinterpret_cast<uintptr_t>(block) % 64 == 0);
    EXPECT_EQ(VideoManageFreeHeap(mem, block), 0);
    // The count is 1, so the oversized request was refused before it reached the heap; its size
    // plus 16 would wrap to 8 in 32 bits.
    EXPECT_EQ(heap.Allocations(), 1);
    EXPECT_EQ(heap.LiveBlocks(), 0);

    void* scratch = VideoManageMallocFastScratch(mem, 0x18000, 8);
    EXPECT_NE(scratch, nullptr);
    // There is a single scratch block, so a second request gets the same address and shares its
    // bytes with the first.
    EXPECT_EQ(VideoManageMallocFastScratch(mem, 1, 8), scratch);
    EXPECT_EQ(VideoManageMallocFastScratch(mem, 0x18001, 8), nullptr);
  }
}

#ifdef __has_feature
#if __has_feature(address_sanitizer)
TEST(PoolDeathTest, AddressSanitizerSeesAnOverrunInsideThePool) {
  const Manager mem(1000);
  volatile uint8_t* block = Take(mem, 16);
  // The second block starts at offset 24, so offset 16 is a gap inside the pool, which only the
  // manager's own poisoning can make an error.
  Take(mem, 16);
  EXPECT_DEATH(block[16] = 0, "use-after-poison");
}
#endif
#endif

TEST(DebugMode, FollowsBitZeroOfTheVariable) {
  // The value is read as a leading number: " 1x" counts as 1, and "abc" counts as 0.
  for (const auto& [value, debug] : {std::pair("3", true), {" 1x", true}, {"2", false}, {"abc", false}}) {
    const MemoryMode mode(value);
    EXPECT_EQ(Printed([] { Take(Manager(100), 1); }).empty(), !debug) << value;
  }
}

TEST(DebugMode, ReportsBrokenGuardsOnceAndListsLeaks) {
  const MemoryMode debug;
  const std::string report = Printed([] {
    const Manager mem(1000);
    uint8_t* freed = Take(mem, 10);
    // Offsets 0 to 2 are the block's own bytes. They appear in the report only because it prints
    // four bytes from the first broken one, at -1.
    freed[-1] = 1, freed[0] = 2, freed[1] = 3, freed[2] = 4, freed[10] = 5;
    Take(mem, 20);
    // The guard behind a block is 1024 bytes long, so this hits its last byte but one, and the
    // report's final two bytes lie beyond it.
    Take(mem, 30)[30 + 1022] = 6;
    EXPECT_EQ(Give(mem, freed), 0);
  });
  EXPECT_EQ(report,
            "[$videomanager]:   memory overflow-before at \n\t[owner] line:1!\n"
            "                  [offset:-1] 0x1 0x2 0x3 0x4 .... .... \n"
            "               free at user \t line:2\n"
            "[$videomanager]:   memory overflow-after at \n\t[owner] line:1!\n"
            "                  [offset:0] 0x5 0xdc 0xdc 0xdc .... .... \n"
            "               free at user \t line:2\n"
            "\n============= $videomanager: memory usage list =============\n"
            "       20 bytes, alloc at owner \tline:1\n"
            "       30 bytes, alloc at owner \tline:1\n"
            "[$videomanager]:   memory overflow-after at \n\t[owner] line:1!\n"
            "                  [offset:1022] 0x6 0xdc 0x0 0x0 .... .... \n"
            "===== $leaking: 2 , $total 50 bytes, $overflow:1 =====\n\n");
}

TEST(DebugMode, ChecksTheScratchAndNamesTheCaller) {
  const MemoryMode debug;
  const Manager mem(0);
  auto* scratch = static_cast<uint8_t*>(VideoManageMallocFastScratch(mem, 1, 8));
  const std::string wrong = Printed([&] { EXPECT_EQ(VideoManageFreeFastScratch(mem, scratch + 1), -1); });
  EXPECT_TRUE(wrong.starts_with("[$videomanager]:trying to free invalid fast scrach memory:0x"));
  // Without an explicit owner the report names the file of the calling line.
  EXPECT_NE(wrong.find("video_manage_test.cpp"), std::string::npos);

  // The guard follows the full 0x18000 bytes, not the one byte asked for. The free still returns
  // 0, as the break is only reported.
  scratch[0x18000] = 0;
  EXPECT_EQ(Printed([&] {
              EXPECT_EQ(VideoManageFreeFastScratch(mem, scratch, kTagFastScratch, {"user", 2}), 0);
            }),
            "[$videomanager]:   memory overflow-after at \n\t[user] line:2!\n"
            "                  [offset:0] 0x0 0xdb 0xdb 0xdb .... .... \n"
            "               scratch-overflow detected at user \t line:2\n");
}

TEST(DebugMode, RecordsOnly128Allocations) {
  const MemoryMode debug;
  const Manager mem(10000);
  uint8_t* blocks[129];
  for (uint8_t*& block : blocks) block = Take(mem, 1);
  const std::string report = Printed([&] {
    // The 129th block was handed out but not recorded, so its free is taken for an unknown address
    // and gives -1.
    for (uint8_t* block : blocks) EXPECT_EQ(Give(mem, block), block == blocks[128] ? -1 : 0);
  });
  EXPECT_TRUE(report.starts_with("[$videomanager]:trying to free invalid memory:0x"));
  EXPECT_TRUE(report.ends_with("\n                free at user \t line:2\n"));
}

}  // namespace
}  // namespace ormix::test
