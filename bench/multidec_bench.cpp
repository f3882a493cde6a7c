// What channels and the scaler's copy cost on top of the decoder, on CIF H.264.
#include <benchmark/benchmark.h>

#include "support/channels.h"

namespace ormix::bench {
namespace {

// Every call gives each channel its next picture.
void MultiDecCif(benchmark::State& state, int channels, const VidUnitModeParam* mode) {
  if (!test::HaveVectors()) return state.SkipWithError("the stream is not there");
  const test::Stream stream({test::VectorPath("bench/cif-main.264"), H264_DEC, 352, 288});
  test::Channels unit(std::vector(channels, test::ChannelParam(stream, mode)));
  std::fill_n(unit.in.commands, channels, IMG_MULTI_DEC_START);
  while (state.KeepRunningBatch(static_cast<int64_t>(channels * stream.inputs.size()))) {
    for (const test::Buffer& input : stream.inputs) {
      std::fill_n(unit.in.inputs, channels, VidDecInput{input.data(), static_cast<uint32_t>(input.size())});
      unit.Process();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(MultiDecCif, OneChannelDirect, 1, &test::kDirectMode);
BENCHMARK_CAPTURE(MultiDecCif, OneChannel, 1, nullptr);
BENCHMARK_CAPTURE(MultiDecCif, SixtyFourChannels, 64, nullptr);

}  // namespace
}  // namespace ormix::bench
