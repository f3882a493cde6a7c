// The MPEG-4 decoder on camera footage, and on the small streams of the tools that the footage does not use.
#include <benchmark/benchmark.h>

#include "support/decoder.h"
#include "support/files.h"
#include "support/mpeg4_stream.h"

namespace ormix::bench {
namespace {

void Mpeg4(benchmark::State& state, const char* name, uint32_t width, uint32_t height) {
  const auto vops = test::SplitMpeg4Vops(test::ReadFile(test::VectorPath(name)));
  if (vops.empty()) return state.SkipWithError("the stream is not there");
  test::Decoder decoder(MPEG4_DEC, width, height);
  test::Bytes picture(width * height * 3 / 2);
  while (state.KeepRunningBatch(static_cast<int64_t>(vops.size()))) {
    for (const test::Buffer& data : vops) {
      VidDecInput in = test::InputOf(data);
      in.decoderFlags = VID_MPEG4_DEBLOCK_LEAST;
      VidDecOutput out{picture.data()};
      if (decoder.Process(in, out) != kOk) return state.SkipWithError("a VOP was refused");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(Mpeg4, D1, "bench/d1.m4v", 720, 576);
BENCHMARK_CAPTURE(Mpeg4, QuarterSample, "small/mpeg4/quarter-sample.m4v", 128, 96);
BENCHMARK_CAPTURE(Mpeg4, Matrices, "small/mpeg4/matrices.m4v", 128, 96);

}  // namespace
}  // namespace ormix::bench
