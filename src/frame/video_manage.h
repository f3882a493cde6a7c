// A unit's memory manager: one pool that is handed out front to back and released whole, one scratch block
// that the unit's modules share, and heap blocks for what outgrows a pool. Nothing it gives is zeroed.
//
// With bit 0 of the environment variable ZNT_VideoManage_MODE set, allocations are fenced and recorded, and
// overruns, bad frees and leaks are reported on standard output.
#pragma once

#include <cstdint>

namespace ormix {

struct VideoManageHandle;

struct VideoManageOpenParam {
  uint32_t reserved[9];
  uint32_t poolSize;  // bytes
};

// A stretch of the pool that one sub-module after another lives in.
struct VidUnitPoolRegion {
  uint64_t start;  // an address, from VideoManageGetTop
  uint64_t reserved;
  uint32_t savedUsed;  // from VideoManageRewind
  int32_t size;        // bytes, from VideoManageMeasure
};

// The debug mode fills an allocation's guards with its tag.
enum AllocationTag : uint8_t {
  kTagFree = 218,
  kTagFastScratch = 219,
  kTagAllocate = 220,
  kTagLineBuffer = 222,
};

// Where a call was made, for the debug reports.
struct CallSite {
  static constexpr CallSite Here(const char* file = __builtin_FILE(), int32_t line = __builtin_LINE()) {
    return {file, line};
  }

  const char* file;
  int32_t line;
};

inline constexpr int32_t kFastScratchBytes = 0x18000;

// The operations that answer an int32_t give 0 or this.
inline constexpr int32_t kVideoManageFailed = -1;

// What an allocation takes from the pool, wherever it falls. Getmemsize answers are sums of these.
constexpr uint64_t PoolCost(uint64_t size, int32_t alignment) {
  return size + static_cast<uint64_t>(alignment);
}

int32_t VideoManageOpen(VideoManageHandle** out, const VideoManageOpenParam* param);
// Heap blocks are not released here: their owners must free them.
int32_t VideoManageClose(VideoManageHandle* mem);

// Null for a size of 0, and when the cost is above 2^31 - 1 or cannot be met. Alignments are powers of two
// up to 128. A free gives nothing back to the pool.
void* VideoManageMalloc(VideoManageHandle* mem, uint64_t size, int32_t alignment, uint8_t tag = kTagAllocate,
                        CallSite site = CallSite::Here());
int32_t VideoManageFree(VideoManageHandle* mem, void* address, uint8_t tag = kTagFree,
                        CallSite site = CallSite::Here());

void* VideoManageMallocHeap(VideoManageHandle* mem, uint64_t size, int32_t alignment,
                            uint8_t tag = kTagAllocate, CallSite site = CallSite::Here());
int32_t VideoManageFreeHeap(VideoManageHandle* mem, void* address, uint8_t tag = kTagFree,
                            CallSite site = CallSite::Here());

// Every caller gets the same 128-byte-aligned block, so nothing in it outlives a call of the library.
void* VideoManageMallocFastScratch(VideoManageHandle* mem, int32_t size, int32_t alignment,
                                   uint8_t tag = kTagFastScratch, CallSite site = CallSite::Here());
int32_t VideoManageFreeFastScratch(VideoManageHandle* mem, void* address, uint8_t tag = kTagFastScratch,
                                   CallSite site = CallSite::Here());

// Always 1: x86-64 has no DMA engine to share out.
uint64_t VideoManageGetDmaHandle(const VideoManageHandle* mem);

// Pool marks. GetTop before a sub-module's open and Measure after it describe its region. Between Rewind and
// Restore, allocations land in that region again, and one that would pass its end fails.
int32_t VideoManageGetTop(const VideoManageHandle* mem, uint64_t* top);
int32_t VideoManageMeasure(const VideoManageHandle* mem, VidUnitPoolRegion* region);
int32_t VideoManageRewind(VideoManageHandle* mem, VidUnitPoolRegion* region);
int32_t VideoManageRestore(VideoManageHandle* mem, const VidUnitPoolRegion* region);

}  // namespace ormix
