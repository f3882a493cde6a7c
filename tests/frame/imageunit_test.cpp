// The exports, on a module that can be made to fail at each step.
#include <gtest/gtest.h>

#include "frame/handle.h"
#include "frame/img_imageunit.h"
#include "support/gtest/heap_probe.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

// Drives the image unit's exports with a fake module whose parameter says which step is to fail
// and with which status. The fake takes its handle and one buffer from the pool that the unit
// makes for it, so a failure can be placed before, between or after these allocations. A heap
// probe then shows whether anything was left behind. Other tests cover forwarding, refused
// arguments and the unit's own texts.
constexpr Status kNoHandleMemory = 0xCF000001, kNoBuffer = 0xCF000002, kRefused = 0xCF000003,
                 kOther = 0xCF000004;
constexpr uint32_t kBufferBytes = 100;

constexpr StatusText kTexts[] = {{kRefused, "REFUSED"}};
constexpr ModuleInfo kInfo{
    .version = "", .texts = kTexts, .versionNoBuffer = kOther, .versionTooShort = kOther};
constexpr HandleRules kRules{
    .bytes = 48, .alignment = 8, .noMemory = kNoHandleMemory, .closeNoHandle = kOther};

struct FakeParam {
  // Exactly enough for the handle and the buffer. One byte less makes the buffer fail, and
  // PoolBytes() - 1 makes the handle fail.
  uint32_t memSize = kRules.PoolBytes() + PoolCost(kBufferBytes, 16);
  Status getMemSize = kOk, open = kOk, close = kOk;
};

struct FakeHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  uint8_t* buffer;
  const FakeParam* param;

  Status ReleaseParts() const {
    // The buffer is null when the open stopped at kNoBuffer, and then there is nothing to give
    // back.
    if (buffer) VideoManageFree(mem, buffer);
    return kOk;
  }
};

Status FakeOpen(FakeHandle** out, const FakeParam* param, VideoManageHandle* mem) {
  return TakeHandle<kRules>(out, mem, [&](FakeHandle& handle) {
    handle.param = param;
    handle.buffer = TakeArray<uint8_t>(mem, kBufferBytes, 16);
    // The refusal comes after the buffer is taken, so a failing param->open also tests that a
    // finished buffer is returned.
    return handle.buffer ? param->open : kNoBuffer;
  });
}

Status FakeClose(FakeHandle* handle) {
  // A refused close returns before anything is released, so the handle stays usable and can be
  // closed again.
  return handle->param->close ? handle->param->close : ReleaseHandle<kRules>(handle);
}

template <Status kBase>
Status FakeDigits(const FakeHandle* /*handle*/, const int* a, const int* b, const int* c) {
  // The base tells which operation was reached and the digits tell the order of the arguments: 1,
  // 2 and 3 under base 1000 give 1123. Swapped arguments would give another number.
  return kBase + 100 * *a + 10 * *b + *c;
}

Status FakeGetMemSize(const FakeParam* param, uint32_t* bytes) {
  *bytes = param->memSize;
  return param->getMemSize;
}

// The bases follow the operations: 1000 is process, 2000 is setparam and 3000 is getstatus.
constexpr ImgModuleOps kFake = MakeModuleOps<kInfo, FakeOpen, FakeDigits<1000>, FakeClose, FakeDigits<2000>,
                                             FakeDigits<3000>, FakeGetMemSize>();

// The parameter is taken by value because the export needs the address of a writable one. With
// failAt at -1 the probe fails no allocation.
void ExpectCleanFailure(FakeParam param, Status expected, int failAt = -1, const ImgModuleOps& ops = kFake) {
  ImageUnitHandle* unit = nullptr;
  const HeapProbe heap(failAt);
  const Status status = ImageUnitOpenModule(&unit, &param, ops);
  EXPECT_EQ(heap.LiveBlocks(), 0);
  EXPECT_EQ(status, expected);
  EXPECT_EQ(unit, nullptr);
}

TEST(ImageUnit, AnOpenThatFailsAtAnyStepLeavesNothing) {
  ImgModuleOps incomplete = kFake;
  incomplete.setparam = nullptr;
  ExpectCleanFailure({}, 0xC0400006, -1, incomplete);
  ExpectCleanFailure({.getMemSize = kRefused}, 0xC0400017);
  for (const int block : {0, 1, 2}) ExpectCleanFailure({}, 0xC0400004, block);
  // These sizes lie just below 2^31, on it, and 16 below 2^32, where adding a small overhead
  // leaves the signed range or wraps to a small number. They must end as a failed allocation, not
  // as a tiny pool.
  for (const uint32_t huge : {0x7FFFFFC8U, 0x80000000U, 0xFFFFFFF0U}) ExpectCleanFailure({huge}, 0xC0400004);
  ExpectCleanFailure({kRules.PoolBytes() - 1}, kNoHandleMemory);
  ExpectCleanFailure({FakeParam{}.memSize - 1}, kNoBuffer);
  ExpectCleanFailure({.open = kRefused}, kRefused);
}

TEST(ImageUnit, AFailedOpenLeavesOnlyTheUnitRecordOnTheDebugList) {
  const MemoryMode debug;
  ExpectCleanFailure({0x7FFFF000}, 0xC0400004);
  // Debug mode is also failed at a fourth heap block, one more than the loop in the test above.
  for (const int block : {0, 1, 2, 3}) ExpectCleanFailure({}, 0xC0400004, block);

  testing::internal::CaptureStdout();
  FakeParam param{.open = kRefused};
  ImageUnitHandle* unit = nullptr;
  EXPECT_EQ(ImageUnitOpenModule(&unit, &param, kFake), kRefused);
  // One entry of 24 bytes means that the 100-byte buffer and the handle were taken off the list
  // before the refusal was returned.
  EXPECT_NE(testing::internal::GetCapturedStdout().find("$leaking: 1 , $total 24 bytes"), std::string::npos);
}

TEST(ImageUnit, ForwardsCallsAlsoAfterAFailedClose) {
  const HeapProbe heap;
  FakeParam param{.close = kRefused};
  ImageUnitHandle* unit = nullptr;
  ASSERT_EQ(ImageUnitOpenModule(&unit, &param, kFake), kOk);
  EXPECT_EQ(ImageUnitClose(unit), kRefused);

  int a = 1, b = 2, c = 3;
  EXPECT_EQ(ImageUnitProcess(unit, &a, &b, &c), 1123U);
  EXPECT_EQ(ImageUnitSetParam(unit, &a, &b, &c), 2123U);
  EXPECT_EQ(ImageUnitGetStatus(unit, &a, &b, &c), 3123U);
  EXPECT_EQ(ImageUnitDebug(unit, nullptr), kOk);
  // The fake handle keeps a pointer to this parameter, so the change reaches the open unit and the
  // second close goes through. The parameter must therefore outlive the unit.
  param.close = kOk;
  EXPECT_EQ(ImageUnitClose(unit), kOk);
  EXPECT_EQ(heap.LiveBlocks(), 0);
}

TEST(ImageUnit, RefusesBadArguments) {
  ImageUnitHandle* unit = nullptr;
  char text[100];
  uint32_t length = 0;
  // The calls run in row order while the table is built, and the results are compared afterwards,
  // hence the row number in the message.
  const std::pair<Status, Status> answers[] = {
      {ImageUnitOpen(&unit, nullptr, nullptr, 99), 0xC0400003},
      {ImageUnitOpen(nullptr, text, nullptr, IMG_MOSAIC), 0xC0400003},
      {ImageUnitOpen(&unit, text, nullptr, 0), 0xC0400001},
      {ImageUnitOpen(&unit, text, nullptr, IMG_SELF), 0xC0400001},
      {ImageUnitProcess(nullptr, text, text, text), 0xC0400007},
      {ImageUnitClose(nullptr), 0xC0400008},
      {ImageUnitSetParam(nullptr, text, text, text), 0xC040000B},
      {ImageUnitGetStatus(nullptr, text, text, text), 0xC040000C},
      {ImageUnitDebug(nullptr, ""), 0xC040000D},
      {ImageUnitGetVersion(text, 100, &length, 15), 0xC0400001},
      {ImageUnitGetVersion(nullptr, 0, nullptr, IMG_SELF), 0xC0400011},
      {ImageUnitGetVersion(text, 0, nullptr, IMG_SELF), 0xC0400012},
      {ImageUnitGetVersion(text, 99, &length, IMG_SELF), 0xC0400013},
      {ImageUnitAnalyzeErrorCode(nullptr, 0xC0400005, 100, nullptr), 0xC0400010},
      {ImageUnitAnalyzeErrorCode(nullptr, 0xC0400005, 31, text), 0xC040000F},
      {ImageUnitAnalyzeErrorCode(nullptr, 0xC0400000, 100, text), 0xC040000F},
      {ImageUnitAnalyzeErrorCode(nullptr, 0xC0400018, 100, text), 0xC040000F},
  };
  for (const auto& answer : answers) EXPECT_EQ(answer.first, answer.second) << "row " << &answer - answers;
}

TEST(ImageUnit, GivesItsOwnTexts) {
  char text[100];
  for (Status code = 0xC0400001; code <= 0xC0400017; ++code) {
    EXPECT_EQ(ImageUnitAnalyzeErrorCode(nullptr, code, 100, text), kOk);
  }
  // The name has 31 characters, so 32 bytes with the terminator is the smallest length that works;
  // the table above has 31 refused.
  ASSERT_EQ(ImageUnitAnalyzeErrorCode(nullptr, 0xC0400005, 32, text), kOk);
  EXPECT_STREQ(text, "ERR_IMG_SELF_OPEN_MALLOC_HANDLE");

  uint32_t length = 0;
  ASSERT_EQ(ImageUnitGetVersion(text, 100, &length, IMG_SELF), kOk);
  EXPECT_TRUE(std::string(text).starts_with("Version: video.imageunit_v300.010, Compile time: "));
  // The head checked above has 49 characters. The compile date and time have fixed widths, and
  // with the space, full stop and newline they add 22, so the length holds for any build.
  EXPECT_EQ(length, 71U);
}

}  // namespace
}  // namespace ormix::test
