// Row progress. A context that has caught up with its reference sleeps, so that its core goes to whoever can
// use it; publishing costs a store and a load unless a sleeper is due.
#include <algorithm>

#include "h264dec/picture.h"

namespace ormix::h264 {
namespace {

// A sleeper is woken this many field lines later than it asked for. Woken at once, it would catch up again
// within a row, and pay for a wake-up on every one.
constexpr int32_t kHeadStart = 32;

constexpr int FirstParity(Structure structure) { return structure == kBottomField ? 1 : 0; }
constexpr int LastParity(Structure structure) { return structure == kTopField ? 0 : 1; }

}  // namespace

void RowProgress::Create() {
  mutex_.Create();
  advanced_.Create();
}

void RowProgress::Destroy() {
  advanced_.Destroy();
  mutex_.Destroy();
}

void RowProgress::Reset() {
  lines_[0] = 0;
  lines_[1] = 0;
  wakeAt_ = kComplete;
}

void RowProgress::Limit(Structure structure, int32_t lines) { limits_[FirstParity(structure)] = lines; }

void RowProgress::Publish(Structure structure, int32_t lines) {
  if (lines != kComplete) lines = std::min(lines, limits_[FirstParity(structure)]);
  if (lines <= Lines(structure)) return;
  for (int parity = FirstParity(structure); parity <= LastParity(structure); ++parity) lines_[parity] = lines;

  // Sequentially consistent: either this sees the sleeper's wish, or the sleeper sees these lines.
  if (lines < wakeAt_) return;
  const ScopedLock lock(mutex_);
  wakeAt_ = kComplete;
  advanced_.WakeAll();
}

int32_t RowProgress::Await(Structure structure, int32_t lines) const {
  if (Lines(structure) < lines) {
    const int32_t wish = std::min(lines, kComplete - kHeadStart) + kHeadStart;
    const ScopedLock lock(mutex_);
    for (;;) {
      wakeAt_ = std::min(wakeAt_.load(), wish);
      if (Lines(structure) >= lines) break;
      advanced_.Wait(mutex_);
    }
  }
  return Lines(structure);
}

int32_t RowProgress::Lines(Structure structure) const {
  return std::min(lines_[FirstParity(structure)].load(), lines_[LastParity(structure)].load());
}

}  // namespace ormix::h264
