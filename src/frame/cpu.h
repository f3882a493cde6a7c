// The processor's features, and the process-wide kernel tables that are chosen by them.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/platform.h"

namespace ormix {

using CpuFeatureFlags = uint32_t;

inline constexpr CpuFeatureFlags kCpuMmx = 0x1;
inline constexpr CpuFeatureFlags kCpuSse = 0x2;
inline constexpr CpuFeatureFlags kCpuSseUsable = 0x4;
inline constexpr CpuFeatureFlags kCpuSse2 = 0x8;
inline constexpr CpuFeatureFlags kCpuSse3 = 0x10;
inline constexpr CpuFeatureFlags kCpuSsse3 = 0x20;
inline constexpr CpuFeatureFlags kCpuTsc = 0x40;
inline constexpr CpuFeatureFlags kCpuValid = 0x80;  // always set; alone, it selects the plain kernels
inline constexpr CpuFeatureFlags kCpuSse41 = 0x100;
inline constexpr CpuFeatureFlags kCpuSse42 = 0x200;

// The feature word of a processor that answers CPUID leaves 0 and 1 so.
CpuFeatureFlags CpuFeaturesFromCpuid(const CpuidLeaf& leaf0, const CpuidLeaf& leaf1);

CpuFeatureFlags CpuGetFeatures();

// Runs a set-up once in the process. Callers that come while it runs wait for its end.
class OnceFlag {
 public:
  template <class SetUp>
  void Run(SetUp setUp) {
    State seen = state_.load(std::memory_order_acquire);
    if (seen == State::kDone) return;
    if (seen == State::kFresh && state_.compare_exchange_strong(seen, State::kRunning)) {
      setUp();
      state_.store(State::kDone, std::memory_order_release);
    }
    while (state_.load(std::memory_order_acquire) != State::kDone) YieldThread();
  }

 private:
  enum class State : uint32_t { kFresh, kRunning, kDone };
  std::atomic<State> state_{State::kFresh};
};

// The table that Select, a pure function of the feature word, fills for this processor. The first caller in
// the process fills it, and it never changes afterwards.
template <auto Select>
const auto& PatchedKernels() {
  static constinit OnceFlag patched;
  static constinit decltype(Select(CpuFeatureFlags{})) table{};
  patched.Run([] { table = Select(CpuGetFeatures()); });
  return table;
}

}  // namespace ormix
