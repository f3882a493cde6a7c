// Takes and gives back a module's handle, with the fast scratch block and the DMA handle if it wants them.
//
// A handle is a struct with a member `VideoManageHandle* mem`. One with a member `ImgKernelWork work` gets it
// filled. One that owns buffers or sub-modules has a function `Status ReleaseParts()`, which is also called
// when an open fails halfway, and finds null whatever was not taken yet.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "frame/status.h"
#include "frame/video_manage.h"

namespace ormix {

struct ImgKernelWork {
  uint8_t* scratch;  // kFastScratchBytes, shared by the unit's modules: nothing in it outlives a call
  uint64_t dmaHandle;
};

// For closeFreeFailed, in a module that passes the memory manager's own answer on.
inline constexpr auto kManagerFailure = static_cast<Status>(kVideoManageFailed);

// A module's allocation, and its codes for what can go wrong with it.
struct HandleRules {
  uint32_t bytes;  // fixed apart from the struct, because getmemsize answers are part of the interface
  int32_t alignment;
  AllocationTag tag = kTagAllocate;
  Status noMemory;
  Status noScratch = noMemory;
  Status noDmaHandle = noScratch;
  Status closeNoHandle;
  Status closeNoManager = closeNoHandle;
  Status closeFreeFailed = kManagerFailure;  // kOk: not reported

  constexpr uint32_t PoolBytes() const { return static_cast<uint32_t>(PoolCost(bytes, alignment)); }
};

// A module's close. Everything is given back even if a part fails; the part's status is then the answer.
template <const HandleRules& kRules, class Handle>
Status ReleaseHandle(Handle* handle, CallSite site = CallSite::Here()) {
  if (!handle) return kRules.closeNoHandle;
  VideoManageHandle* mem = handle->mem;
  if (!mem) return kRules.closeNoManager;

  Status status = kOk;
  if constexpr (requires { handle->ReleaseParts(); }) status = handle->ReleaseParts();
  if constexpr (requires { handle->work; }) {
    if (handle->work.scratch) VideoManageFreeFastScratch(mem, handle->work.scratch, kTagFastScratch, site);
  }
  if (VideoManageFree(mem, handle, kTagFree, site) != 0 && status == kOk) status = kRules.closeFreeFailed;
  return status;
}

// The end of a module's open: makes a zeroed handle and lets `Status init(Handle&)` complete it. A failure
// gives everything back and leaves *out alone.
template <const HandleRules& kRules, class Handle, class Init>
Status TakeHandle(Handle** out, VideoManageHandle* mem, Init init, CallSite site = CallSite::Here()) {
  static_assert(sizeof(Handle) <= kRules.bytes && alignof(Handle) <= kRules.alignment);
  static_assert(std::is_trivially_destructible_v<Handle>);
  void* block = VideoManageMalloc(mem, kRules.bytes, kRules.alignment, kRules.tag, site);
  if (!block) return kRules.noMemory;
  auto* handle = new (block) Handle();
  handle->mem = mem;

  const auto complete = [&]() -> Status {
    if constexpr (requires { handle->work; }) {
      void* scratch = VideoManageMallocFastScratch(mem, kFastScratchBytes, 8, kTagFastScratch, site);
      handle->work = {static_cast<uint8_t*>(scratch), VideoManageGetDmaHandle(mem)};
      if (!handle->work.scratch) return kRules.noScratch;
      if (!handle->work.dmaHandle) return kRules.noDmaHandle;
    }
    return init(*handle);
  };
  if (const Status status = complete(); status != kOk) {
    ReleaseHandle<kRules>(handle, site);
    return status;
  }
  *out = handle;
  return kOk;
}

// count uninitialised elements from the pool, or null.
template <class T>
T* TakeArray(VideoManageHandle* mem, uint64_t count, int32_t alignment, CallSite site = CallSite::Here()) {
  static_assert(std::is_trivially_copyable_v<T>);
  return static_cast<T*>(VideoManageMalloc(mem, count * sizeof(T), alignment, kTagAllocate, site));
}

// For ReleaseParts: frees the blocks that were taken. A failure to free one is not reported.
inline Status FreeBlocks(VideoManageHandle* mem, std::initializer_list<void*> blocks,
                         CallSite site = CallSite::Here()) {
  for (void* block : blocks) {
    if (block) VideoManageFree(mem, block, kTagFree, site);
  }
  return kOk;
}

}  // namespace ormix
