// The ring of decode contexts and their worker threads. Everything here is called on the caller's thread.
//
// Access units go to the contexts in turn. The order token goes with each and comes back once its picture is
// set up; from then on the worker needs only its snapshot of the references and their row progress. Contexts
// are collected in the same order, so output never depends on which worker was faster.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/status.h"
#include "frame/video_manage.h"
#include "h264dec/stream/decode_context.h"

namespace ormix::h264 {

// Smaller frames are decoded on the caller's thread.
inline constexpr uint64_t kMinThreadedSamples = 901120;

struct RingConfig {
  int32_t maxWidthMbs;
  size_t bitstreamBytes;
  uint32_t threadCount;  // pictures in flight; there is one context more
  bool threadsAllowed;
  bool refreshMap;
};

// Zeroed memory awaits Open(). Close() also follows an Open() that failed or never came.
class ContextRing {
 public:
  static uint64_t PoolBytes(const RingConfig& config);
  Status Open(VideoManageHandle* mem, const RingConfig& config);
  void Close();

  // Waits for the order token if a worker has it. The sequence is the caller's until the next StartWorker().
  PictureSequence& Sequence();

  bool ThreadsOn() const { return threadsOn_; }
  bool IsReadyFor(const H264DecSps& sps) { return Sequence().dpb.IsLaidOutFor(sps); }
  // Discards every picture, lays the store out and switches threads on or off.
  Status PrepareFor(const H264DecSps& sps);
  // For an access unit that no context is to see: it counts as a failed picture.
  void Refuse(Status error);

  // Threads off.
  Status DecodeHere(const PictureJob& job);

  // Threads on. MakeRoom() comes first, and gives the status of the access unit that leaves the ring.
  Status MakeRoom(const AccessUnit& next);
  void StartWorker(const PictureJob& job);

  // False if no context is busy. Its status is kept for MakeRoom().
  bool CollectOldest();

 private:
  struct Worker;

  Status AddWorker();
  Worker& Ahead(uint32_t steps) const { return *workers_[(current_ + steps) % workerCount_]; }
  void ReclaimToken();
  void Collect(Worker& worker);
  void CollectAll();

  VideoManageHandle* mem_;
  RingConfig config_;
  PictureSequence sequence_;
  Worker* workers_[kMaxThreads + 1];
  uint32_t workerCount_;
  uint32_t current_;  // took the last access unit
  bool threadsOn_;
  bool tokenAway_;  // with the current worker
};

}  // namespace ormix::h264
