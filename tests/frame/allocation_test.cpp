// Every pool allocation of every module's open fails in turn.
#include <gtest/gtest.h>

#include "frame/registry.h"
#include "host/module_cases.h"
#include "support/files.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

// Opens and closes on a pool cut down to `room` bytes, and gives the bytes that the open took.
int32_t OpenWithin(const ImgModuleOps& ops, void* param, uint32_t poolBytes, int32_t room, Status* status) {
  const Manager mem(poolBytes);
  VidUnitPoolRegion region{.size = room};
  VideoManageGetTop(mem, &region.start);
  VideoManageRewind(mem, &region);
  void* handle = nullptr;
  *status = ops.open(&handle, param, mem);
  VideoManageMeasure(mem, &region);
  EXPECT_EQ(handle != nullptr, *status == kOk);
  EXPECT_TRUE(!handle || ops.close(handle) == kOk);
  return region.size;
}

// One byte less than an open has taken fails its last allocation, so the walk goes back through all of them.
void FailEachAllocation(const ModuleCase* module) {
  SCOPED_TRACE(module->typeId);
  const ImgModuleOps& ops = *FindModule(kImgRegistry, module->typeId);
  uint32_t bytes = 0;
  ASSERT_EQ(ops.getmemsize(module->param, &bytes), kOk);
  constexpr int32_t kDebugSurplus = 0x40000;
  Status status = kOk;
  int32_t taken = OpenWithin(ops, module->param, bytes, static_cast<int32_t>(bytes) + kDebugSurplus, &status);
  ASSERT_EQ(status, kOk);
  while (taken > 0) taken = OpenWithin(ops, module->param, bytes, taken - 1, &status);
  EXPECT_NE(status, kOk);
}

TEST(Allocations, AnOpenThatRunsOutOfPoolGivesEverythingBack) {
  const MemoryMode debug;
  testing::internal::CaptureStdout();
  ForEachModuleCase(DataPath("").c_str(), FailEachAllocation);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace ormix::test
