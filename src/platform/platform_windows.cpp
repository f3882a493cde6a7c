// The platform layer on the Windows kernel, and the DLL's entry routine.
#include <windows.h>

#include "platform/platform.h"

namespace ormix {

// Puts Windows semaphores, critical sections, condition variables and threads behind the platform
// classes. Semaphores and threads are kernel handles stored in native_ and must be closed; the
// other two are initialised in place. Create or Start comes before the other calls.
bool Semaphore::Create(int32_t initialCount) {
  *native_.As<HANDLE>() = CreateSemaphoreA(nullptr, initialCount, MAXLONG, nullptr);
  return *native_.As<HANDLE>() != nullptr;
}

void Semaphore::Destroy() { CloseHandle(*native_.As<HANDLE>()); }

void Semaphore::Release() { ReleaseSemaphore(*native_.As<HANDLE>(), 1, nullptr); }

void Semaphore::Wait() { WaitForSingleObject(*native_.As<HANDLE>(), INFINITE); }

void Mutex::Create() { InitializeCriticalSection(native_.As<CRITICAL_SECTION>()); }

void Mutex::Destroy() { DeleteCriticalSection(native_.As<CRITICAL_SECTION>()); }

void Mutex::Lock() { EnterCriticalSection(native_.As<CRITICAL_SECTION>()); }

void Mutex::Unlock() { LeaveCriticalSection(native_.As<CRITICAL_SECTION>()); }

void Condition::Create() { InitializeConditionVariable(native_.As<CONDITION_VARIABLE>()); }

// Windows has no call to delete a condition variable, and none is needed.
void Condition::Destroy() {}

void Condition::Wait(Mutex& mutex) {
  // The critical section is released during the sleep and held again on return. Wakeups can be
  // spurious, so the caller tests its state again.
  SleepConditionVariableCS(native_.As<CONDITION_VARIABLE>(), mutex.native_.As<CRITICAL_SECTION>(), INFINITE);
}

void Condition::WakeAll() { WakeAllConditionVariable(native_.As<CONDITION_VARIABLE>()); }

bool Thread::Start(Routine routine, void* argument) {
  // Both fields are set before CreateThread, because the new thread may read them at once.
  routine_ = routine;
  argument_ = argument;
  const auto entry = [](void* self) -> DWORD {
    const auto* thread = static_cast<const Thread*>(self);
    thread->routine_(thread->argument_);
    return 0;
  };
  *native_.As<HANDLE>() = CreateThread(nullptr, 0, entry, this, 0, nullptr);
  return *native_.As<HANDLE>() != nullptr;
}

void Thread::Join() {
  WaitForSingleObject(*native_.As<HANDLE>(), INFINITE);
  // The handle is gone after this, so a started thread is joined once.
  CloseHandle(*native_.As<HANDLE>());
}

void YieldThread() { Sleep(0); }

}  // namespace ormix

// Memory comes and goes with units, so loading and unloading have nothing to do.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
