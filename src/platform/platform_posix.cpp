// The platform layer on POSIX threads.
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>

#include <cerrno>

#include "platform/platform.h"

namespace ormix {

// Puts POSIX semaphores, pthread mutexes, condition variables and threads behind the platform
// classes. The native object is reached through native_, so Create or Start must succeed before
// the other calls use it. Semaphores are private to the process.
bool Semaphore::Create(int32_t initialCount) {
  return sem_init(native_.As<sem_t>(), 0, static_cast<unsigned>(initialCount)) == 0;
}

void Semaphore::Destroy() { sem_destroy(native_.As<sem_t>()); }

void Semaphore::Release() { sem_post(native_.As<sem_t>()); }

void Semaphore::Wait() {
  // The host's signal handlers interrupt the wait.
  while (sem_wait(native_.As<sem_t>()) != 0 && errno == EINTR) {
  }
}

void Mutex::Create() { pthread_mutex_init(native_.As<pthread_mutex_t>(), nullptr); }

void Mutex::Destroy() { pthread_mutex_destroy(native_.As<pthread_mutex_t>()); }

void Mutex::Lock() { pthread_mutex_lock(native_.As<pthread_mutex_t>()); }

void Mutex::Unlock() { pthread_mutex_unlock(native_.As<pthread_mutex_t>()); }

void Condition::Create() { pthread_cond_init(native_.As<pthread_cond_t>(), nullptr); }

void Condition::Destroy() { pthread_cond_destroy(native_.As<pthread_cond_t>()); }

// The caller holds the mutex. The wait gives it up while asleep and has it again on return. POSIX
// allows a wakeup without a signal, so the awaited state must be tested again.
void Condition::Wait(Mutex& mutex) {
  pthread_cond_wait(native_.As<pthread_cond_t>(), mutex.native_.As<pthread_mutex_t>());
}

void Condition::WakeAll() { pthread_cond_broadcast(native_.As<pthread_cond_t>()); }

bool Thread::Start(Routine routine, void* argument) {
  routine_ = routine;
  argument_ = argument;
  // A lambda without captures converts to the C function pointer that pthread_create takes, so the
  // object itself travels as the argument.
  const auto entry = [](void* self) -> void* {
    const auto* thread = static_cast<const Thread*>(self);
    thread->routine_(thread->argument_);
    return nullptr;
  };
  return pthread_create(native_.As<pthread_t>(), nullptr, entry, this) == 0;
}

void Thread::Join() { pthread_join(*native_.As<pthread_t>(), nullptr); }

void YieldThread() { sched_yield(); }

}  // namespace ormix
