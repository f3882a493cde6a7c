// Processor features, and the one-time patching under a race of platform threads.
#include <gtest/gtest.h>

#include "frame/cpu.h"

namespace ormix::test {
namespace {

// Checks how CPUID words become feature flags, then lets six threads race for one patched kernel
// table. Made-up leaves go through the pure mapping, while the real processor is asked only for
// the flags in 0x8F. In the race, a slow selector stands in for a kernel table, and the counts are
// read after the joins.
TEST(CpuFeatures, MapEachCpuidBit) {
  EXPECT_EQ(CpuFeaturesFromCpuid({}, {~0U, ~0U, ~0U, ~0U}), 0x80U);
  const std::pair<CpuidLeaf, CpuFeatureFlags> cases[] = {
      {{.edx = 1 << 23}, 0x81},  {{.edx = 1 << 25}, 0x86},  {{.edx = 1 << 26}, 0x88},
      {{.edx = 1 << 4}, 0xC0},   {{.ecx = 1 << 0}, 0x90},   {{.ecx = 1 << 9}, 0xA0},
      {{.ecx = 1 << 19}, 0x180}, {{.ecx = 1 << 20}, 0x280}, {{~0U, ~0U, ~0U, ~0U}, 0x3FF},
  };
  for (const auto& [leaf1, flags] : cases) EXPECT_EQ(CpuFeaturesFromCpuid({1}, leaf1), flags);
  EXPECT_EQ(CpuGetFeatures() & 0x8F, 0x8FU);
}

int selections = 0;

// The yields hold the first selection open long enough for the other threads to arrive while it is
// unfinished.
CpuFeatureFlags SlowSelect(CpuFeatureFlags features) {
  for (int i = 0; i < 100; ++i) YieldThread();
  ++selections;
  return features;
}

TEST(PatchedKernels, LaterOpenersWaitForTheFirst) {
  struct Race {
    Semaphore start;
    Mutex mutex;
    int sawPatched = 0;
  } race;
  ASSERT_TRUE(race.start.Create(0));
  race.mutex.Create();

  Thread threads[6];
  const Thread::Routine open = [](void* argument) {
    Race& shared = *static_cast<Race*>(argument);
    shared.start.Wait();
    const CpuFeatureFlags table = PatchedKernels<SlowSelect>();
    const ScopedLock lock(shared.mutex);
    // The selector returns its own argument, so a thread that got in before the patching ended
    // would see a different value and not be counted.
    shared.sawPatched += table == CpuGetFeatures();
  };
  for (Thread& thread : threads) ASSERT_TRUE(thread.Start(open, &race));
  for (size_t i = 0; i < std::size(threads); ++i) race.start.Release();
  for (Thread& thread : threads) thread.Join();

  EXPECT_EQ(selections, 1);
  EXPECT_EQ(race.sawPatched, 6);
  race.mutex.Destroy();
  race.start.Destroy();
}

}  // namespace
}  // namespace ormix::test
