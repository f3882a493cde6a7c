// The noise filters' members on noisy pictures. The arguments are the width, the height and the feature word.
#include <algorithm>

#include "copies.h"
#include "imagelib/filter/hq3diir_kernels.h"
#include "imagelib/filter/temporal_kernels.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::bench {
namespace {

using test::Buffer;

// Two pictures of one flat scene, in turn.
class NoisyPictures {
 public:
  explicit NoisyPictures(const benchmark::State& state)
      : width(static_cast<int32_t>(state.range(0))), height(static_cast<int32_t>(state.range(1))) {
    // Keeps three random bits of each sample, so the scene is a flat 120 with noise of 0 to 7 on
    // top: 255 becomes 127.
    for (uint8_t& sample : both_) sample = 120 + sample % 8;
  }

  // The offset alternates between 0 and bytes, so two calls in a row never give the same picture.
  const uint8_t* Next() { return both_.data() + (turn_++ % 2) * bytes; }
  YuvPlanes Planes(Buffer& picture) const { return TightI420(picture.data(), width, height); }

  const int32_t width, height;
  // The cast comes before the multiplication, so the area is computed as size_t. Bytes is built
  // from area, and the private buffer from bytes, so this order of declaration must stay.
  const size_t area = static_cast<size_t>(width) * height, bytes = area * 3 / 2;

 private:
  Buffer both_ = Buffer::Random(2 * bytes);
  size_t turn_ = 0;
};

void SizesAndMembers(benchmark::internal::Benchmark* benchmark) {
  // Four runs in all: each feature word with both sizes.
  for (const CpuFeatureFlags features : {test::kPlainFeatures, test::kSse2Features})
    benchmark->Args({720, 576, features})->Args({1920, 1080, features});
}

// Includes the copy that renews the picture.
void TemporalFilter(benchmark::State& state) {
  NoisyPictures input(state);
  const ImgTemporalFilterKernel kernel = ImgTemporalFilterSelectKernel(state.range(2));
  Buffer picture(input.bytes), previous(input.bytes);
  test::Bytes work(TemporalWorkBytes(input.width));
  // These views point into the two buffers, so they stay valid while the loop rewrites the
  // samples.
  const YuvPlanes now = input.Planes(picture), before = input.Planes(previous);
  MeasureInCopies(state, [&] {
    // The kernel is given the picture as a writable plane, so it works on a copy and the two noisy
    // inputs stay as they were.
    std::copy_n(input.Next(), input.bytes, picture.data());
    // A pointer to member picks the same plane from both pictures. The work buffer is sized from
    // the full width and serves all three planes.
    for (const auto plane : {&YuvPlanes::y, &YuvPlanes::u, &YuvPlanes::v})
      kernel(now.*plane, before.*plane, 10, work.data());
  });
}
BENCHMARK(TemporalFilter)->Apply(SizesAndMembers);

void Hq3dIirFilter(benchmark::State& state) {
  NoisyPictures input(state);
  const ImgHq3dIirFilterKernel kernel = ImgHq3dIirFilterSelectKernel(state.range(2));
  // The tables are built once, before the loop, so their cost stays out of the measured time.
  Hq3dTables tables{};
  ImgHq3dIirFilterBuildDiffTable(8, tables.luma);
  ImgHq3dIirFilterBuildDiffTable(6, tables.chroma);
  ImgHq3dIirFilterBuildWeightTable(12, tables.weights);
  // History and previousMotion are declared outside the loop, so what one run leaves in them is
  // there for the next. At 1080p, previousMotion is 518,400 bytes, one for every four pixels.
  Buffer out(input.bytes), history(input.bytes), previousMotion(input.area / 4);
  test::Bytes work(Hq3dWorkBytes(input.width, input.area));
  MeasureInCopies(state, [&] {
    // The result goes to a buffer of its own, so the input can be read directly, and no copy is
    // included in the time as it is in TemporalFilter.
    kernel(TightI420(input.Next(), input.width, input.height), input.Planes(out),
           {&tables, history.data(), work.data(), previousMotion.data()});
  });
}
BENCHMARK(Hq3dIirFilter)->Apply(SizesAndMembers);

}  // namespace
}  // namespace ormix::bench
