// The memory manager. Under AddressSanitizer every byte that it has not handed out is poisoned, so an overrun
// inside the pool is caught like one on the heap.
#include "frame/video_manage.h"

#include <cstdlib>
#include <new>

#include "frame/status.h"
#include "frame/video_manage_debug.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace ormix {

// Serves a unit's memory from one fixed pool by moving an offset forward, and adds a shared
// scratch block and separate heap blocks. VideoManageOpen takes the pool and the scratch block,
// and VideoManageClose gives them back. Freeing a pool block does not return its space; only a
// rewind lets a region be used again. In debug mode, blocks get guards and records, and a free
// fails if its record cannot be cleared.
struct VideoManageHandle {
  uint8_t* pool;
  uint8_t* fastScratch;  // the block, with its guards in debug mode
  int32_t capacity;      // bytes of pool
  int32_t used;
  int32_t limit;                // what used may grow to: capacity, or the end of a rewound region
  VideoManageRecords* records;  // null outside debug mode
};

namespace {

constexpr int32_t kBlockAlignment = 16;
constexpr int32_t kScratchAlignment = 128;
// Room for the guards of kSlots blocks, so that they do not use up what the caller asked for.
constexpr uint32_t kDebugPoolSurplus = VideoManageRecords::kSlots * 2 * kGuardBytes;

// Only the lowest bit counts: "1" and "3" turn debug mode on, "2" and text without a number do
// not.
bool DebugModeRequested() {
  const char* mode = std::getenv("ZNT_VideoManage_MODE");
  return mode && (std::strtol(mode, nullptr, 10) & 1);
}

// The byte before an aligned block holds the distance back to what malloc gave.
uint8_t* VideoManageAlignedMalloc(uint64_t size, int32_t alignment) {
  if (size > INT32_MAX) return nullptr;
  // Avoids a remainder by zero and keeps one byte free for the distance.
  if (alignment == 0) alignment = 1;
  auto* raw = static_cast<uint8_t*>(std::malloc(size + alignment));
  if (!raw) return nullptr;

  // From 1 up to the alignment, never 0, so there is always a byte before the block. With
  // alignment 128, a raw address of 4112 gives 112 and a block at 4224; an aligned address moves
  // by a full 128. The distance must fit a byte.
  const auto distance = static_cast<uint8_t>(alignment - reinterpret_cast<uintptr_t>(raw) % alignment);
  uint8_t* block = raw + distance;
  block[-1] = distance;
  ASAN_POISON_MEMORY_REGION(block + size, alignment - distance);
  return block;
}

// Takes only what VideoManageAlignedMalloc returned, not a user address behind a guard. Null is
// allowed, which lets a half-finished open be released.
void VideoManageAlignedFree(void* address) {
  auto* block = static_cast<uint8_t*>(address);
  if (block) std::free(block - block[-1]);
}

template <class T>
T* NewBlock() {
  uint8_t* block = VideoManageAlignedMalloc(sizeof(T), kBlockAlignment);
  // The braces zero the members, so VideoManageRelease finds null for whatever was not taken.
  return block ? new (block) T{} : nullptr;
}

void VideoManageRelease(VideoManageHandle* mem) {
  VideoManageAlignedFree(mem->pool);
  VideoManageAlignedFree(mem->fastScratch);
  VideoManageAlignedFree(mem->records);
  // Last, because the other pointers are read from it.
  VideoManageAlignedFree(mem);
}

uint8_t* VideoManagePoolAlloc(VideoManageHandle& mem, uint64_t size, int32_t alignment) {
  // The cost depends on size and alignment alone, not on the actual padding, so pool use can be
  // worked out before the pool exists. Allocate has checked that it fits 32 bits.
  const auto cost = static_cast<int32_t>(PoolCost(size, alignment));
  // Written as a difference, since used + cost could overflow.
  if (mem.limit - mem.used < cost) return nullptr;

  uint8_t* top = mem.pool + mem.used;
  const auto address = reinterpret_cast<uintptr_t>(top);
  // At address 1000 with alignment 32 the block starts at 1024, 24 bytes on. Alignment 0 takes the
  // top as it is.
  uint8_t* block = top + (alignment > 0 ? RoundUp(address, alignment) - address : 0);
  mem.used += cost;
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  return block;
}

// Takes a block with takeBlock(bytes), and in debug mode fences and records it.
template <class TakeBlock>
void* Allocate(VideoManageHandle* mem, uint64_t size, int32_t alignment, uint8_t tag, CallSite site,
               TakeBlock takeBlock) {
  if (!mem || size == 0 || size > INT32_MAX) return nullptr;
  // The guards are added before the block is taken, so they count towards the pool and the size
  // limit.
  const uint64_t bytes = size + (mem->records ? 2 * kGuardBytes : 0);
  if (PoolCost(bytes, alignment) > INT32_MAX) return nullptr;

  uint8_t* block = takeBlock(bytes);
  if (!block || !mem->records) return block;
  uint8_t* user = VideoManageFence(block, static_cast<int32_t>(size), tag);
  VideoManageAddRecord(*mem->records, {user, static_cast<int32_t>(size), site.file, site.line, tag});
  return user;
}

uint8_t* ScratchWorkArea(const VideoManageHandle& mem) {
  return mem.fastScratch + (mem.records ? kGuardBytes : 0);
}

uint64_t PoolAddress(const VideoManageHandle& mem, int32_t offset) {
  return reinterpret_cast<uintptr_t>(mem.pool + offset);
}

// On failure, what was taken stays in mem for the caller to release. The environment is read here
// only; later calls go by whether records is null.
bool TakeBlocks(VideoManageHandle& mem, uint64_t poolSize) {
  const bool debug = DebugModeRequested();
  if (debug) {
    mem.records = NewBlock<VideoManageRecords>();
    if (!mem.records) return false;
    poolSize += kDebugPoolSurplus;
  }

  mem.pool = VideoManageAlignedMalloc(poolSize, kBlockAlignment);
  if (!mem.pool) return false;
  // The cast fits, because larger sizes have already been refused.
  mem.capacity = mem.limit = static_cast<int32_t>(poolSize);
  ASAN_POISON_MEMORY_REGION(mem.pool, poolSize);

  mem.fastScratch =
      VideoManageAlignedMalloc(kFastScratchBytes + (debug ? 2 * kGuardBytes : 0), kScratchAlignment);
  if (!mem.fastScratch) return false;
  if (debug) VideoManageFence(mem.fastScratch, kFastScratchBytes, kTagFastScratch);
  return true;
}

}  // namespace

int32_t VideoManageOpen(VideoManageHandle** out, const VideoManageOpenParam* param) {
  if (!out || !param) return kVideoManageFailed;
  auto* mem = NewBlock<VideoManageHandle>();
  if (!mem) return kVideoManageFailed;
  if (!TakeBlocks(*mem, param->poolSize)) {
    VideoManageRelease(mem);
    return kVideoManageFailed;
  }
  *out = mem;
  return 0;
}

// Blocks from VideoManageMallocHeap are not released here; each needs its own VideoManageFreeHeap.
int32_t VideoManageClose(VideoManageHandle* mem) {
  if (!mem) return kVideoManageFailed;
  if (mem->records) VideoManagePrintUsage(*mem->records);
  VideoManageRelease(mem);
  return 0;
}

void* VideoManageMalloc(VideoManageHandle* mem, uint64_t size, int32_t alignment, uint8_t tag,
                        CallSite site) {
  return Allocate(mem, size, alignment, tag, site,
                  [&](uint64_t bytes) { return VideoManagePoolAlloc(*mem, bytes, alignment); });
}

// Outside debug mode this only checks for null.
int32_t VideoManageFree(VideoManageHandle* mem, void* address, uint8_t /*tag*/, CallSite site) {
  if (!mem || !address) return kVideoManageFailed;
  if (mem->records && !VideoManageClearRecord(*mem->records, address, site)) return kVideoManageFailed;
  return 0;
}

void* VideoManageMallocHeap(VideoManageHandle* mem, uint64_t size, int32_t alignment, uint8_t tag,
                            CallSite site) {
  return Allocate(mem, size, alignment, tag, site,
                  [&](uint64_t bytes) { return VideoManageAlignedMalloc(bytes, alignment); });
}

int32_t VideoManageFreeHeap(VideoManageHandle* mem, void* address, uint8_t tag, CallSite site) {
  // Runs first, so in debug mode an address that the records refuse is not passed to free.
  if (VideoManageFree(mem, address, tag, site) != 0) return kVideoManageFailed;
  // Steps back over the front guard to the address that has the distance before it.
  VideoManageAlignedFree(static_cast<uint8_t*>(address) - (mem->records ? kGuardBytes : 0));
  return 0;
}

// Each call returns the same block, so two users at once would overwrite each other.
void* VideoManageMallocFastScratch(VideoManageHandle* mem, int32_t size, int32_t /*alignment*/,
                                   uint8_t /*tag*/, CallSite /*site*/) {
  return mem && size <= kFastScratchBytes ? ScratchWorkArea(*mem) : nullptr;
}

int32_t VideoManageFreeFastScratch(VideoManageHandle* mem, void* address, uint8_t /*tag*/, CallSite site) {
  if (!mem) return kVideoManageFailed;
  if (mem->records && !VideoManageCheckScratch(ScratchWorkArea(*mem), address, site))
    return kVideoManageFailed;
  return 0;
}

// A constant that is not 0, because TakeHandle treats 0 as a failure.
uint64_t VideoManageGetDmaHandle(const VideoManageHandle* /*mem*/) { return 1; }

int32_t VideoManageGetTop(const VideoManageHandle* mem, uint64_t* top) {
  if (!mem || !top) return kVideoManageFailed;
  *top = PoolAddress(*mem, mem->used);
  return 0;
}

// The region runs from its start address to the current top. A start 4096 bytes into the pool and
// a used of 10240 give a size of 6144.
int32_t VideoManageMeasure(const VideoManageHandle* mem, VidUnitPoolRegion* region) {
  if (!mem || !region) return kVideoManageFailed;
  region->size = static_cast<int32_t>(PoolAddress(*mem, mem->used) - region->start);
  return 0;
}

// Moves the top back so that the region can be handed out again, and no further. For a region at
// 4096 of size 6144 with used at 50000, it saves 50000, then sets used to 4096 and limit to 10240.
// Blocks handed out there before must no longer be used.
int32_t VideoManageRewind(VideoManageHandle* mem, VidUnitPoolRegion* region) {
  if (!mem || !region) return kVideoManageFailed;
  region->savedUsed = static_cast<uint32_t>(mem->used);
  mem->used = static_cast<int32_t>(region->start - PoolAddress(*mem, 0));
  mem->limit = mem->used + region->size;
  ASAN_POISON_MEMORY_REGION(mem->pool + mem->used, region->size);
  return 0;
}

// Puts the top back behind everything allocated before the rewind. The limit returns to the full
// capacity, not to an earlier limit, so rewinds must not be nested.
int32_t VideoManageRestore(VideoManageHandle* mem, const VidUnitPoolRegion* region) {
  if (!mem || !region) return kVideoManageFailed;
  mem->used = static_cast<int32_t>(region->savedUsed);
  mem->limit = mem->capacity;
  return 0;
}

}  // namespace ormix
