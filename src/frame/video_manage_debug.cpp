// The debug mode's checks. Hosts' scripts match the reports, so their spacing and spelling stay as they are.
#include "frame/video_manage_debug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ormix {
namespace {

enum class Side { kBefore, kAfter };
constexpr Side kSides[] = {Side::kBefore, Side::kAfter};

// Reports the first byte of a guard that has changed.
bool CheckGuard(const VideoManageRecord& record, Side side) {
  // The record keeps only the user address and size, so both guards are found from them: one ends
  // where the user area starts, the other starts right after its last byte.
  const bool before = side == Side::kBefore;
  const uint8_t* guard = before ? record.user - kGuardBytes : record.user + record.size;
  const uint8_t* broken =
      std::find_if(guard, guard + kGuardBytes, [&](uint8_t b) { return b != record.guard; });
  if (broken == guard + kGuardBytes) return true;

  // The dump shows four bytes from the first changed one, and zeros stand in beyond the end of the
  // block. If only the last byte of the guard after the area changed, blockEnd - broken is 1 and
  // just broken[0] is read.
  const uint8_t* blockEnd = record.user + record.size + kGuardBytes;
  const auto shown = [&](int i) { return i < blockEnd - broken ? broken[i] : 0U; };
  // Before the area the offset counts from its start, -1024 to -1; after it, from its end, 0 to
  // 1023.
  const auto offset = static_cast<int>(broken - (before ? record.user : guard));
  std::printf("[$videomanager]:   memory overflow-%s at \r\n\t[%s] line:%d!\r\n", before ? "before" : "after",
              record.file, record.line);
  std::printf("                  [offset:%d] 0x%x 0x%x 0x%x 0x%x .... .... \r\n", offset, shown(0), shown(1),
              shown(2), shown(3));
  return false;
}

void ReportOverflows(const VideoManageRecord& record, const char* action, CallSite site) {
  for (const Side side : kSides) {
    if (!CheckGuard(record, side))
      std::printf("               %s at %s \t line:%d\r\n", action, site.file, site.line);
  }
}

void ReportInvalidFree(const char* what, const void* address, CallSite site) {
  std::printf("[$videomanager]:trying to free invalid %s:0x%p\r\n", what, address);
  std::printf("                free at %s \t line:%d\r\n", site.file, site.line);
}

// A free slot has a null user, so a search for null finds the first free slot.
VideoManageRecord* VideoManageFindRecord(VideoManageRecords& records, const void* user) {
  for (VideoManageRecord& record : records.slots) {
    if (record.user == user) return &record;
  }
  return nullptr;
}

int32_t VideoManageCountRecords(const VideoManageRecords& records) {
  int32_t count = 0;
  for (const VideoManageRecord& record : records.slots) count += record.user != nullptr;
  return count;
}

}  // namespace

// With size 100, the guards fill bytes 0 to 1023 and 1124 to 2147 of the block. No padding
// precedes the second, so an overrun of one byte already lands in it.
uint8_t* VideoManageFence(uint8_t* block, int32_t size, uint8_t guard) {
  uint8_t* user = block + kGuardBytes;
  std::memset(block, guard, kGuardBytes);
  std::memset(user + size, guard, kGuardBytes);
  return user;
}

void VideoManageAddRecord(VideoManageRecords& records, const VideoManageRecord& record) {
  if (VideoManageRecord* slot = VideoManageFindRecord(records, nullptr)) *slot = record;
}

bool VideoManageClearRecord(VideoManageRecords& records, const void* address, CallSite site) {
  VideoManageRecord* record = VideoManageFindRecord(records, address);
  if (!record) {
    ReportInvalidFree("memory", address, site);
    return false;
  }
  // This must come before the slot is cleared, because the check needs its size, guard value and
  // allocation site. A broken guard is reported, but the free still counts as valid.
  ReportOverflows(*record, "free", site);
  *record = {};
  return true;
}

bool VideoManageCheckScratch(uint8_t* workArea, const void* address, CallSite site) {
  if (address != workArea) {
    ReportInvalidFree("fast scrach memory", address, site);
    return false;
  }
  // The temporary record spans the whole scratch block, whatever size was asked for, and gives the
  // freeing call as its site too.
  ReportOverflows({workArea, kFastScratchBytes, site.file, site.line, kTagFastScratch},
                  "scratch-overflow detected", site);
  return true;
}

void VideoManagePrintUsage(const VideoManageRecords& records) {
  const int32_t leaks = VideoManageCountRecords(records);
  if (leaks == 0) return;

  std::printf("\r\n============= $videomanager: memory usage list =============\r\n");
  // Up to 128 sizes can add up to more than 32 bits hold, so the sum is 64-bit and is capped only
  // for printing.
  int64_t total = 0;
  int32_t overflows = 0;
  for (const VideoManageRecord& record : records.slots) {
    if (!record.user) continue;
    std::printf(" %8d bytes, alloc at %s \tline:%d\r\n", record.size, record.file, record.line);
    total += record.size;
    // One allocation can count twice, once for each side.
    for (const Side side : kSides) overflows += !CheckGuard(record, side);
  }
  std::printf("===== $leaking: %d , $total %d bytes, $overflow:%d =====\r\n\r\n", leaks,
              static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)), overflows);
}

}  // namespace ormix
