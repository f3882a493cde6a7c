// The unit of the picture benchmarks. One "copy" is a memcpy of a 1080p I420 picture, timed in the same run,
// so that figures can be compared between machines.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace ormix::bench {

// Runs work as the benchmark's loop, and reports its fastest run as the counter "copies".
void MeasureInCopies(benchmark::State& state, const std::function<void()>& work);

// The same with a memcpy of so many bytes as the unit, and "memcpys" as the counter.
void MeasureAgainstMemcpy(benchmark::State& state, size_t bytes, const std::function<void()>& work);

}  // namespace ormix::bench
