// The composition modules on 1080p pictures.
#include "copies.h"
#include "ormix/compose.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::bench {
namespace {

using test::Buffer;
using test::Unit;

void MosaicWholePicture(benchmark::State& state) {
  const ImgMosaicParam param{
      1920, 1080, 1920, 960, IMG_YUV_I420, IMG_IMAGE_FRAME, 1, {{0, 0, 1920, 1080, 16}}};
  Unit unit(IMG_MOSAIC, param);
  Buffer picture = Buffer::Random(1920 * 1080 * 3 / 2);
  ImgBufferPair buffers{picture.data(), picture.data()};
  MeasureInCopies(state, [&] { unit.Process(&buffers, &buffers); });
}
BENCHMARK(MosaicWholePicture);

}  // namespace
}  // namespace ormix::bench
