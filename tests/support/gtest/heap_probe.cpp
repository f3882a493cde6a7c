/*
 * Counts one thread's malloc and free calls and can make a chosen malloc return null. The
 * constructor publishes the probe in a global that both wrappers consult on every call, and the
 * destructor clears it, so only one probe can be in use at a time.
 */
#include "support/gtest/heap_probe.h"

#include <atomic>
#include <cstddef>
#include <thread>

namespace ormix::test {
namespace {

// Not thread_local, which MinGW implements with malloc.
std::atomic<HeapProbe*> probe;
std::atomic<std::thread::id> probedThread;

HeapProbe* ThisThreadsProbe() {
  HeapProbe* active = probe;
  return active && probedThread == std::this_thread::get_id() ? active : nullptr;
}

}  // namespace

HeapProbe::HeapProbe(int failAt) : failAt_(failAt) {
  // Stored before the probe, so that a thread which sees the probe also sees its owner.
  probedThread = std::this_thread::get_id();
  probe = this;
}

HeapProbe::~HeapProbe() { probe = nullptr; }

// A refused allocation is counted but adds no live block. The default failAt of -1 never matches,
// as the count starts at 0.
bool HeapProbe::AdmitAllocation() {
  if (allocations_++ == failAt_) return false;
  ++liveBlocks_;
  return true;
}

// The linker's --wrap option sends the calls here.
extern "C" {

void* __real_malloc(size_t size);
void __real_free(void* block);

void* __wrap_malloc(size_t size) {
  HeapProbe* active = ThisThreadsProbe();
  return !active || active->AdmitAllocation() ? __real_malloc(size) : nullptr;
}

void __wrap_free(void* block) {
  if (HeapProbe* active = ThisThreadsProbe(); active && block) active->NoteFree();
  __real_free(block);
}
}

}  // namespace ormix::test
