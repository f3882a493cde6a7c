// The H.264 decoder on camera streams. The argument is the number of worker threads, which small pictures do
// not use. CPU time is the whole process's.
#include <benchmark/benchmark.h>

#include <deque>
#include <thread>

#include "support/h264_decoder.h"

namespace ormix::bench {
namespace {

// Decodes the stream in `units` decoders at once, each on a thread of its own.
void DecodeH264(benchmark::State& state, const char* name, uint32_t width, uint32_t height, int units) {
  const test::Bytes stream = test::ReadFile(test::VectorPath(std::string("bench/") + name));
  if (stream.empty()) return state.SkipWithError("the stream is not there");
  const std::vector<test::ByteSpan> inputs = test::SplitAccessUnits(stream);
  VidExtThreads threads{VID_EXT_THREADS, 1, static_cast<uint32_t>(state.range(0))};
  std::deque<test::H264Decoder> decoders;
  for (int i = 0; i < units; ++i) decoders.emplace_back(width, height, &threads);

  const auto play = [&](test::H264Decoder& decoder) { decoder.Run(inputs, [](Status) {}); };
  while (state.KeepRunningBatch(static_cast<int64_t>(inputs.size()) * units)) {
    std::vector<std::jthread> others;
    for (int i = 1; i < units; ++i) others.emplace_back(play, std::ref(decoders[i]));
    play(decoders[0]);
  }
  state.SetItemsProcessed(state.iterations());
}

void Timing(benchmark::internal::Benchmark* run) { run->MeasureProcessCPUTime()->UseRealTime()->MinTime(2); }

BENCHMARK_CAPTURE(DecodeH264, CifMain, "cif-main.264", 352, 288, 1)->Arg(0)->Apply(Timing);
BENCHMARK_CAPTURE(DecodeH264, 1080pHigh, "1080p-high.264", 1920, 1088, 1)->Arg(2)->Arg(7)->Apply(Timing);
BENCHMARK_CAPTURE(DecodeH264, 1080pBaseline, "1080p-baseline.264", 1920, 1088, 1)
    ->Arg(2)
    ->Arg(7)
    ->Apply(Timing);
BENCHMARK_CAPTURE(DecodeH264, 1080pHighEightUnits, "1080p-high.264", 1920, 1088, 8)
    ->Arg(2)
    ->Arg(7)
    ->Apply(Timing);

}  // namespace
}  // namespace ormix::bench
