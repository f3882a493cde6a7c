// The memory manager's debug mode: guard bytes, allocation records and their reports.
#pragma once

#include <cstdint>

#include "frame/video_manage.h"

namespace ormix {

// On each side of a block.
inline constexpr int32_t kGuardBytes = 1024;

struct VideoManageRecord {
  uint8_t* user;  // null in a free slot
  int32_t size;
  const char* file;
  int32_t line;
  uint8_t guard;
};

// Allocations beyond these slots succeed unrecorded, and their frees are reported as invalid.
struct VideoManageRecords {
  static constexpr int32_t kSlots = 128;
  VideoManageRecord slots[kSlots];
};

// Fills both guards of a block of size + 2 * kGuardBytes, and returns the user area between them.
uint8_t* VideoManageFence(uint8_t* block, int32_t size, uint8_t guard);

void VideoManageAddRecord(VideoManageRecords& records, const VideoManageRecord& record);

// Reports broken guards and frees the slot. Reports an address that has no record, and answers false.
bool VideoManageClearRecord(VideoManageRecords& records, const void* address, CallSite site);

// The same for the fast scratch, which has no record.
bool VideoManageCheckScratch(uint8_t* workArea, const void* address, CallSite site);

// Lists the allocations that are still live, if there are any.
void VideoManagePrintUsage(const VideoManageRecords& records);

}  // namespace ormix
