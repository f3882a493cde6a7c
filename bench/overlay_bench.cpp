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
  // The same picture is passed in every run, so the banner is drawn again over the earlier ones.
  const ImgBannerPicture in{picture.data()};
  MeasureInCopies(state, [&] { unit.Process(&in, &in); });
}
BENCHMARK(Banner1920x120)->Arg(128)->Arg(255);

// An overlay that covers 256x128 pixels of the picture. The argument is the reference size in percent.
void Overlay256x128(benchmark::State& state, uint32_t typeId, uint32_t yuvType, uint32_t mode) {
  // Takes a length at 100 percent to the reference size. At 150, 256 becomes 384 and 1080 becomes
  // 1620. The division would truncate, but it is exact for the lengths and percentages used here.
  const auto scaled = [&](int32_t length) { return static_cast<int32_t>(length * state.range() / 100); };
  const int32_t width = scaled(256), height = scaled(128);
  // Two bytes a pixel is what UYVY needs, and is more than I420 and NV12 use.
  const Buffer image = Buffer::Random(2 * width * height), weights = Buffer::Random(2 * width * height, 2);
  test::Bytes glyphs;
  // Builds four lines of sixteen glyph widths, each ended by a 0. Counting from 1 puts the zeros
  // at 17, 34, 51 and 68. Sixteen glyphs of 16 fill the width of 256, and four lines of 32 fill
  // the height of 128.
  for (int32_t i = 1; i <= 4 * 17; ++i) glyphs.push_back(i % 17 == 0 ? 0 : scaled(16));
  // Image and reference size grow by the same factor, so the area covered in the picture stays the
  // same: at 150 percent, 384 * 1920 / 2880 is 256 again. Just the amount of scaling differs
  // between the arguments.
  Unit unit(typeId, ImgLogoParam{.image = image.data(),
                                 .fgWeight = weights.data(),
                                 .bgWeight = weights.data(),
                                 .logoWidth = width,
                                 .logoHeight = height,
                                 .logoYuvType = yuvType,
                                 .top = 64,
                                 .left = 64,
                                 .refWidth = scaled(1920),
                                 .refHeight = scaled(1080),
                                 .mode = mode,
                                 .lineHeight = scaled(32),
                                 .glyphWidths = glyphs.data(),
                                 .bgWidth = 1920,
                                 .bgHeight = 1080,
                                 .imageType = IMG_IMAGE_FRAME,
                                 .bgYuvType = yuvType});
  // A combination that the module refuses is reported as an error here, since the status of the
  // calls in the loop is not looked at.
  if (unit.OpenStatus() != kOk) return state.SkipWithError("refused");
  Buffer picture = Buffer::Random(1920 * 1080 * 2);
  // The offsets are those of I420: luma at 0, then the chroma planes at 2,073,600 and 2,592,000.
  // The same three pointers are passed for NV12 and UYVY.
  const ImgLogoPlanes planes{picture.data(), &picture[1920 * 1080], &picture[1920 * 1080 * 5 / 4]};
  MeasureInCopies(state, [&] { unit.Process(&planes, &planes); });
}
BENCHMARK_CAPTURE(Overlay256x128, LogoI420, IMG_LOGO, IMG_YUV_I420, 0)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(150);
// At 100 percent the image already has its final size; the other arguments make the module shrink
// it, 150 by a ratio that is not a whole number.
BENCHMARK_CAPTURE(Overlay256x128, LogoNv12, IMG_LOGO, IMG_YUV_NV12, 0)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(150);
BENCHMARK_CAPTURE(Overlay256x128, LogoUyvy, IMG_LOGO, IMG_YUV_UYVY, 0)->Arg(100)->Arg(150);
BENCHMARK_CAPTURE(Overlay256x128, TextI420, IMG_LOGO, IMG_YUV_I420, IMG_LOGO_MODE_TEXT)->Arg(100)->Arg(200);
BENCHMARK_CAPTURE(Overlay256x128, WatermarkI420, IMG_WATERMARKING, IMG_YUV_I420, 0)->Arg(100)->Arg(150);

}  // namespace
}  // namespace ormix::bench
