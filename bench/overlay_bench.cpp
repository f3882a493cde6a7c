// The overlay modules on 1080p pictures.
#include "copies.h"
#include "ormix/overlay.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::bench {
namespace {

using test::Buffer;
using test::Unit;

// The argument is alpha.
void Banner1920x120(benchmark::State& state) {
  const auto alpha = static_cast<uint8_t>(state.range());
  Unit unit(IMG_BANNER, ImgBannerParam{1920, 120, 900, 0, 1920, 1080, 0, 0, 200, alpha, 1920, 1080,
                                       IMG_IMAGE_FRAME, 0, IMG_YUV_I420});
  Buffer picture = Buffer::Random(1920 * 1080 * 3 / 2);
  const ImgBannerPicture in{picture.data()};
  MeasureInCopies(state, [&] { unit.Process(&in, &in); });
}
BENCHMARK(Banner1920x120)->Arg(128)->Arg(255);

}  // namespace
}  // namespace ormix::bench
