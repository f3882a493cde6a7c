// The deinterlacers, the deblocking and cross filters and motion detection, on D1 and 1080p pictures.
#include "copies.h"
#include "imagelib/filter/comb_kernels.h"
#include "imagelib/filter/cross_kernels.h"
#include "imagelib/filter/deblock_kernels.h"
#include "imagelib/filter/deinterlacers.h"
#include "ormix/filter.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::bench {
namespace {

using test::Buffer;

// Flat and noisy blocks in no order, so that the filters' decisions cannot be predicted.
struct Scene {
  // At this point output holds random bytes of its own, which serve as the source of block values
  // until the last line overwrites them.
  explicit Scene(const benchmark::State& state)
      : width(state.range(0)), height(width == 720 ? 576 : 1080), features(state.range(1)) {
    for (size_t i = 0; i < input.size(); ++i) {
      // All samples of an 8x8 block read the same byte. At width 720, row 17 and column 100 give
      // 17 / 8 * 720 + 100 / 8 = 1452. The chroma is walked as if it were further rows of the full
      // width.
      const uint8_t block = output[i / width / 8 * width + i % width / 8];
      // The base is 100 to 115, and blocks below 128 add noise of 0 to 31. Block value 200 gives a
      // flat 108, while 40 gives 108 plus noise. The highest sample is 146, so nothing overflows.
      input[i] = 100 + block % 16 + (block < 128 ? input[i] % 32 : 0);
    }
    // Benchmarks that filter in place work on the output, so it has to start as the same picture.
    output = input;
  }

  // The order of declaration matters: the initializer of height reads width, and those of the
  // buffers read both.
  int32_t width, height;
  CpuFeatureFlags features;
  Buffer input = Buffer::Random(width * height * 3 / 2), output = Buffer::Random(input.size(), 2);
  ConstYuvPlanes Src() const { return TightI420(input.data(), width, height); }
  YuvPlanes Dst() { return TightI420(output.data(), width, height); }
};

// The two arguments of each run are what Scene reads as range(0) and range(1).
void SizesAndMembers(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"width", "features"});
  for (const int32_t width : {720, 1920}) {
    for (const CpuFeatureFlags features : test::FeatureLevels()) benchmark->Args({width, features});
  }
}

// As the H.264 decoder runs them: the mode on luma, and the median on chroma.
template <DeinterlaceMode kMode>
void Deinterlace(benchmark::State& state) {
  Scene scene(state);
  // Both scratch buffers are sized for luma, and the smaller chroma planes reuse them.
  Buffer work(kDeinterlaceWorkRows * scene.width), field(scene.width * scene.height / 2);
  const VidDecDeinterlacers table = VidDecDeinterlaceSelect(scene.features);
  // Rows 0 and 1 with doubled strides present each plane as two interleaved fields.
  const auto run = [&](DeinterlaceMode mode, ConstPlane src, Plane dst) {
    table[mode](src.Row(0), src.Row(1), 2 * src.stride, dst.Row(0), dst.Row(1), 2 * dst.stride, dst.width,
                dst.height, work.data(), field.data(), 0);
  };
  MeasureInCopies(state, [&] {
    run(kMode, scene.Src().y, scene.Dst().y);
    run(kDeinterlaceMedian, scene.Src().u, scene.Dst().u);
    run(kDeinterlaceMedian, scene.Src().v, scene.Dst().v);
  });
}
BENCHMARK(Deinterlace<kDeinterlaceMedian>)->Apply(SizesAndMembers);
BENCHMARK(Deinterlace<kDeinterlaceLineDouble>)->Apply(SizesAndMembers);
BENCHMARK(Deinterlace<kDeinterlaceMotionAdaptive>)->Apply(SizesAndMembers);
BENCHMARK(Deinterlace<kDeinterlacePreviousField>)->Apply(SizesAndMembers);

void CombAverage(benchmark::State& state) {
  Scene scene(state);
  MeasureInCopies(state, [&] {
    // The kernel is handed one plane to read and write, so runs after the first average a picture
    // that is already averaged.
    for (const Plane plane : {scene.Dst().y, scene.Dst().u, scene.Dst().v})
      ImgDeinterlaceSelectCombKernel(scene.features)(plane);
  });
}
BENCHMARK(CombAverage)->Apply(SizesAndMembers);

void Deblock(benchmark::State& state) {
  Scene scene(state);
  // The source is never written, so every run filters the same picture, unlike the filters that
  // run in place.
  MeasureInCopies(state, [&] { ImgDeblockSelectKernel(scene.features)(scene.Src(), scene.Dst(), 20); });
}
BENCHMARK(Deblock)->Apply(SizesAndMembers);

// In place, as the video decoder unit runs it.
void CrossFilter(benchmark::State& state) {
  Scene scene(state);
  MeasureInCopies(state, [&] {
    // Source and target are the same plane, so each run filters the result of the one before.
    for (const Plane plane : {scene.Dst().y, scene.Dst().u, scene.Dst().v})
      ImgCrossFilterSelectKernel(scene.features)(plane, plane);
  });
}
BENCHMARK(CrossFilter)->Apply(SizesAndMembers);

// A still picture, so that the whole region is counted.
void MotionDetect(benchmark::State& state) {
  const Scene scene(state);
  const ImgMotionSurveilRegion all{0, 0, static_cast<int16_t>(scene.width),
                                   static_cast<int16_t>(scene.height)};
  test::Unit unit(
      IMG_MOTION_DETECT,
      ImgMotionSurveilParam{scene.width, scene.height, IMG_YUV_I420, IMG_IMAGE_FRAME, 0, 3, 1, {all}});
  uint8_t result = 0;
  // Each call passes the same picture again, so nothing moves between runs.
  const ImgMotionSurveilInput input{scene.input.data(), &result};
  MeasureInCopies(state, [&] { unit.Process(&input, &input); });
}
// The second argument is there because Scene reads it. The unit is not given the features, so one
// value is enough.
BENCHMARK(MotionDetect)->Args({720, 0})->Args({1920, 0});

}  // namespace
}  // namespace ormix::bench
