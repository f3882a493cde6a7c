// The little that the library needs of the operating system and the processor. platform_windows.cpp and
// platform_posix.cpp each implement it. The objects hold no resource until created, and must not be moved.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ormix {

// Room for the system's own object, so that no system header shows here.
struct NativeStorage {
  template <class T>
  T* As() {
    static_assert(sizeof(T) <= sizeof(bytes));
    static_assert(alignof(T) <= 8);
    return reinterpret_cast<T*>(bytes);
  }

  alignas(8) std::byte bytes[48];
};

class Semaphore {
 public:
  [[nodiscard]] bool Create(int32_t initialCount);
  void Destroy();
  void Release();
  void Wait();

 private:
  NativeStorage native_{};
};

// Not recursive.
class Mutex {
 public:
  void Create();
  void Destroy();
  void Lock();
  void Unlock();

 private:
  friend class Condition;
  NativeStorage native_{};
};

class ScopedLock {
 public:
  explicit ScopedLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~ScopedLock() { mutex_.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Mutex& mutex_;
};

class Condition {
 public:
  void Create();
  void Destroy();
  // Lets go of the locked mutex while it sleeps. It may return without having been woken.
  void Wait(Mutex& mutex);
  void WakeAll();

 private:
  NativeStorage native_{};
};

class Thread {
 public:
  using Routine = void (*)(void* argument);

  [[nodiscard]] bool Start(Routine routine, void* argument);
  // Waits until the routine has returned, and releases the thread.
  void Join();

 private:
  Routine routine_ = nullptr;
  void* argument_ = nullptr;
  NativeStorage native_{};
};

// Gives the rest of the time slice to another thread.
void YieldThread();

struct CpuidLeaf {
  uint32_t eax, ebx, ecx, edx;
};

CpuidLeaf ReadCpuid(uint32_t leaf);

}  // namespace ormix
