/*
 * Times a piece of work and expresses its fastest run as a multiple of a memcpy. FastestRun drives
 * the benchmark's loop and SecondsPerCopy supplies the unit, both through Seconds, so work and
 * unit are timed alike.
 */
#include "copies.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace ormix::bench {
namespace {

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  // Makes the compiler treat the memory written by the work as used, so that the writes are
  // finished before the clock is read again.
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double SecondsPerCopy(size_t bytes) {
  std::vector<uint8_t> from(bytes, 1), to(from.size());
  benchmark::DoNotOptimize(to.data());
  // The starting value is also a ceiling: a copy that took longer than a second would count as one
  // second.
  double fastest = 1;
  for (int i = 0; i < 200; ++i) {
    fastest = std::min(fastest, Seconds([&] { std::memcpy(to.data(), from.data(), from.size()); }));
  }
  return fastest;
}

double FastestRun(benchmark::State& state, const std::function<void()>& work) {
  double fastest = 1e9;
  while (state.KeepRunning()) fastest = std::min(fastest, Seconds(work));
  return fastest;
}

}  // namespace

void MeasureInCopies(benchmark::State& state, const std::function<void()>& work) {
  // Being static, the unit is timed once, at the first call, and shared by all later benchmarks of
  // the process. MeasureAgainstMemcpy times its unit anew at each call, as its size varies.
  static const double copy = SecondsPerCopy(1920 * 1080 * 3 / 2);
  state.counters["copies"] = FastestRun(state, work) / copy;
}

void MeasureAgainstMemcpy(benchmark::State& state, size_t bytes, const std::function<void()>& work) {
  state.counters["memcpys"] = FastestRun(state, work) / SecondsPerCopy(bytes);
}

}  // namespace ormix::bench
