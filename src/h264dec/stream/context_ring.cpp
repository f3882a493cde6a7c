// Starting, collecting and stopping workers.
#include "h264dec/stream/context_ring.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "ormix/status_h264.h"

namespace ormix::h264 {
namespace {

constexpr auto kAlignment = static_cast<int32_t>(SliceDecoder::kAlignment);

void* TakeZeroed(VideoManageHandle* mem, size_t bytes, CallSite site = CallSite::Here()) {
  void* block = VideoManageMalloc(mem, bytes, kAlignment, kTagAllocate, site);
  return block ? std::memset(block, 0, bytes) : nullptr;
}

// False at once if the unit's own picture is an IDR picture, as there is then no other picture in
// front of it.
bool HasIdrBehindAnotherPicture(const AccessUnit& unit) {
  for (NalRecords rest = unit.records; !unit.picture.isIdr && !rest.empty();) {
    if (TakeNalUnit(rest).type == kNalIdrSlice) return true;
  }
  return false;
}

}  // namespace

// A context with its memory and, if threads are allowed, its thread.
struct ContextRing::Worker {
  // The caller releases kStart. The worker releases kOrder when the sequence may be used by others
  // again, and kDone when the access unit is finished.
  enum Signal { kStart, kOrder, kDone, kSignalCount };

  static void H264DecWorkerThread(void* argument) {
    Worker& self = *static_cast<Worker*>(argument);
    for (;;) {
      self.signals[kStart].Wait();
      // Checked only after a wake-up, so StopThread() has to set the flag before it releases
      // kStart.
      if (self.quit) return;
      self.context.H264DecDecodeAccessUnit(self.job, &self.signals[kOrder]);
      self.signals[kDone].Release();
    }
  }

  bool StartThread() {
    while (signalCount < kSignalCount && signals[signalCount].Create(0)) ++signalCount;
    // `signalCount` stops at the first semaphore that can't be created, so StopThread() destroys
    // just those that exist and joins only a thread that has started.
    running = signalCount == kSignalCount && thread.Start(H264DecWorkerThread, this);
    return running;
  }

  // The worker is idle.
  void StopThread() {
    if (running) {
      quit = true;
      signals[kStart].Release();
      thread.Join();
    }
    for (int i = 0; i < signalCount; ++i) signals[i].Destroy();
  }

  H264DecContext context;
  SliceDecoder::Memory memory;
  PictureJob job;
  void* records;  // the job's own copy
  Status result;  // collected, and not yet reported
  bool busy;      // started, and not yet collected

  Semaphore signals[kSignalCount];
  int signalCount;
  Thread thread;
  bool running;
  bool quit;
};

uint64_t ContextRing::PoolBytes(const RingConfig& config) {
  uint64_t perContext = 0;
  // One entry for each allocation in AddWorker(). A buffer added there needs its size here too, or
  // the pool comes out too small.
  for (const size_t bytes : {sizeof(Worker), SliceDecoder::LineBytes(config.maxWidthMbs),
                             SliceDecoder::kBatchBytes, SliceDecoder::CabacBytes(), config.bitstreamBytes}) {
    perContext += PoolCost(bytes, kAlignment);
  }
  return perContext * (uint64_t{config.threadCount} + 1);
}

Status ContextRing::Open(VideoManageHandle* mem, const RingConfig& config) {
  mem_ = mem;
  config_ = config;
  sequence_.dpb.Create();
  while (workerCount_ <= config.threadCount) ORMIX_TRY(AddWorker());
  return kOk;
}

Status ContextRing::AddWorker() {
  void* block = VideoManageMalloc(mem_, sizeof(Worker), kAlignment);
  if (!block) return ERR_VID_H264DEC_FASTMEM_PERSIST_PTDECODER;
  Worker& worker = *new (block) Worker();
  // Entered in the ring before its buffers are allocated, so that Close() also frees a worker
  // whose set-up failed halfway. Its plain members start at zero, and a buffer that was not
  // reached is a null pointer there.
  workers_[workerCount_++] = &worker;

  worker.memory.lines = TakeZeroed(mem_, SliceDecoder::LineBytes(config_.maxWidthMbs));
  if (!worker.memory.lines) return ERR_VID_H264DEC_FASTMEM_SCRATCH;
  worker.memory.batch = TakeZeroed(mem_, SliceDecoder::kBatchBytes);
  if (!worker.memory.batch) return ERR_VID_H264DEC_SLOW_MEM_PTCONTEXT;
  worker.memory.cabac = TakeZeroed(mem_, SliceDecoder::CabacBytes());
  if (!worker.memory.cabac) return ERR_VID_H264DEC_SLOW_MEM_CABACBUF;
  worker.records = VideoManageMalloc(mem_, config_.bitstreamBytes, kAlignment);
  if (!worker.records) return ERR_VID_H264DEC_SLOW_MEM_PU8Y;

  worker.context.Init(&sequence_, worker.memory, config_.maxWidthMbs);
  if (config_.threadsAllowed && !worker.StartThread()) return ERR_VID_H264DEC_CREAT_THREAD;
  return kOk;
}

void ContextRing::Close() {
  if (!mem_) return;
  // Leaves all workers idle, which StopThread() relies on, and ends their use of the buffers and
  // pictures freed below.
  CollectAll();
  for (Worker* worker : std::span(workers_, workerCount_)) {
    worker->StopThread();
    const SliceDecoder::Memory memory = worker->memory;
    for (void* block : {memory.lines, worker->records, memory.batch, memory.cabac}) {
      if (block) VideoManageFree(mem_, block);
    }
    VideoManageFree(mem_, worker);
  }
  sequence_.dpb.Destroy(mem_);
}

void ContextRing::ReclaimToken() {
  // The worker releases kOrder once for each access unit, so a second wait would never return.
  // Clearing the flag along with the test makes further calls harmless.
  if (std::exchange(tokenAway_, false)) Ahead(0).signals[Worker::kOrder].Wait();
}

PictureSequence& ContextRing::Sequence() {
  ReclaimToken();
  return sequence_;
}

Status ContextRing::PrepareFor(const H264DecSps& sps) {
  // The pictures are about to be laid out anew, so no worker may still be decoding into them, and
  // the pending field must not go on pointing at one.
  CollectAll();
  sequence_.marker.Forget();
  sequence_.pendingField = nullptr;

  // The product is formed in 64 bits. A size of 1280 by 704 gives exactly 901120 and turns threads
  // on, if they are allowed; 1280 by 688 stays on the caller's thread.
  const bool threadsOn =
      config_.threadsAllowed && uint64_t{1} * sps.width * sps.height >= kMinThreadedSamples;
  const int workers = threadsOn ? static_cast<int>(config_.threadCount) : 0;
  ORMIX_TRY(sequence_.dpb.LayOut(mem_, sps, workers, config_.refreshMap));
  if (threadsOn != threadsOn_) {
    // A status kept from before the switch would otherwise come out of a later MakeRoom(), long
    // after its access unit.
    for (Worker* worker : std::span(workers_, workerCount_)) worker->result = kOk;
  }
  threadsOn_ = threadsOn;
  return kOk;
}

void ContextRing::Refuse(Status error) {
  // Earlier access units settle their own outcome first, before the error is armed for the current
  // period.
  CollectAll();
  sequence_.idrWait.Arm(sequence_.idrWait.Period(), error);
}

Status ContextRing::DecodeHere(const PictureJob& job) {
  H264DecContext& context = Ahead(0).context;
  // No token is needed, since decoding and collection both finish before the caller goes on. The
  // ring doesn't turn either: the same context serves each call.
  context.H264DecDecodeAccessUnit(job, nullptr);
  return context.Collect();
}

Status ContextRing::MakeRoom(const AccessUnit& next) {
  // Which of its pictures is decoded depends on whether an earlier one has failed.
  if (HasIdrBehindAnotherPicture(next)) CollectAll();
  // The next access unit goes to Ahead(1), which the previous call emptied; this call empties the
  // one after it. With four contexts and context 0 current, context 2 is collected and 1 is
  // started, which leaves 3, 0 and 1 in flight, as many as `threadCount`.
  Worker& oldest = Ahead(2);
  if (oldest.busy) Collect(oldest);
  // Taking the status out means that it is reported once.
  return std::exchange(oldest.result, kOk);
}

void ContextRing::StartWorker(const PictureJob& job) {
  Worker& worker = Ahead(1);
  auto* records = static_cast<uint8_t*>(worker.records);
  worker.job = job;
  // The caller's records may be gone before the worker reads them, so the job points to the
  // worker's own copy. They must fit in `bitstreamBytes`, the size of that buffer.
  worker.job.unit.records = {records, std::ranges::copy(job.unit.records, records).out};
  worker.busy = true;

  // Has to come before `current_` moves, because ReclaimToken() waits on the worker that is
  // current.
  ReclaimToken();
  current_ = (current_ + 1) % workerCount_;
  tokenAway_ = true;
  // Comes last, since the worker may read its job as soon as this is released.
  worker.signals[Worker::kStart].Release();
}

bool ContextRing::CollectOldest() {
  // Starts just after the current worker, where the oldest access unit is, and ends with the
  // current one itself. In an empty ring the loop doesn't run, so Ahead() never divides by a zero
  // count.
  for (uint32_t steps = 1; steps <= workerCount_; ++steps) {
    if (!Ahead(steps).busy) continue;
    Collect(Ahead(steps));
    return true;
  }
  return false;
}

void ContextRing::CollectAll() {
  while (CollectOldest()) {
  }
}

void ContextRing::Collect(Worker& worker) {
  worker.signals[Worker::kDone].Wait();
  // The newest worker may still be setting up its picture, while the context's Collect() changes
  // the same sequence. The token must be back before that.
  ReclaimToken();
  worker.result = worker.context.Collect();
  worker.busy = false;
}

}  // namespace ormix::h264
