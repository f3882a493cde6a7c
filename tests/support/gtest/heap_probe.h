// Watches this thread's calls of malloc and free while it lives, and can make one allocation fail.
// Only the library should run meanwhile: on some systems the C++ runtime's allocations are seen too.
#pragma once

namespace ormix::test {

class HeapProbe {
 public:
  // failAt counts allocations from 0.
  explicit HeapProbe(int failAt = -1);
  ~HeapProbe();

  int Allocations() const { return allocations_; }
  int LiveBlocks() const { return liveBlocks_; }

  bool AdmitAllocation();
  void NoteFree() { --liveBlocks_; }

 private:
  int failAt_;
  int allocations_ = 0;
  int liveBlocks_ = 0;
};

}  // namespace ormix::test
