// The Motion-JPEG decoder on camera pictures.
#include <benchmark/benchmark.h>

#include "support/decoder.h"
#include "support/files.h"
#include "support/jpeg_stream.h"

namespace ormix::bench {
namespace {

void Jpeg1080p(benchmark::State& state) {
  const auto pictures = test::SplitJpegPictures(test::ReadFile(test::VectorPath("bench/1080p.mjpg")));
  if (pictures.empty()) return state.SkipWithError("the stream is not there");
  test::Decoder decoder(JPEG_DEC, 1920, 1080);
  // One buffer of 3,110,400 bytes takes every picture in turn.
  test::Bytes picture(1920 * 1080 * 3 / 2);
  // A pass of this loop decodes the whole file and counts as one iteration per picture, so the
  // items reported are pictures. A refused picture ends the benchmark with an error, so a partial
  // pass is not reported as a speed.
  while (state.KeepRunningBatch(static_cast<int64_t>(pictures.size()))) {
    for (const test::Buffer& data : pictures) {
      VidDecOutput out{picture.data()};
      if (decoder.Process(test::InputOf(data), out) != kOk)
        return state.SkipWithError("a picture was refused");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Jpeg1080p);

}  // namespace
}  // namespace ormix::bench
