// The bitmap converter and the on-screen-display filter on 1080p bitmaps.
#include "copies.h"
#include "ormix/bitmap.h"
#include "support/bitmap.h"
#include "support/unit.h"

namespace ormix::bench {
namespace {

using test::Buffer;
using test::Unit;

// At 1920x1080, kPixels is 2,073,600, and the buffer sizes below are written as multiples of it.
constexpr int kWidth = 1920, kHeight = 1080, kPixels = kWidth * kHeight;

void Bitmap32ToI420(benchmark::State& state) {
  constexpr RgbColour kPalette[] = {{0, 0, 0}, {200, 30, 90}};
  // The palette index depends on (x + y) / 50 alone, so the picture is diagonal stripes: sums 0 to
  // 49 take colour 0, sums 50 to 99 take colour 1, and so on.
  const Buffer bitmap =
      test::MakeBitmap(kWidth, kHeight, 32, kPalette, [](int x, int y) { return (x + y) / 50 % 2; });
  Buffer picture(kPixels * 3 / 2), fg(kPixels * 5 / 4), bg(kPixels * 5 / 4);
  Unit unit(IMG_BMPTOYUVALPHA, ImgBmpToYuvAlphaParam{IMG_YUV_I420});
  const ImgBmpToYuvAlphaIo io{bitmap.data(), picture.data(), fg.data(), bg.data()};
  ImgBmpToYuvAlphaInfo info{};
  MeasureInCopies(state, [&] { unit.Process(&io, &info); });
}
BENCHMARK(Bitmap32ToI420);

void FilterOsd(benchmark::State& state) {
  // The unit's parameters carry just a pointer to this vector. It is declared before the unit and
  // so is destroyed after it.
  const std::vector<uint32_t> reference(kPixels, 0x808080);
  Unit unit(IMG_FILTER_OSD, ImgFilterOsdParam{4, 10, 64, kWidth, kHeight, reference.data(), 1});
  Buffer in = Buffer::Random(4 * kPixels), out(in.size());
  const ImgBufferPair pair{in.data(), out.data()};
  MeasureInCopies(state, [&] { unit.Process(&pair, &pair); });
}
BENCHMARK(FilterOsd);

}  // namespace
}  // namespace ormix::bench
