// The conversion modules: colour on 1080p pictures, and the D1 modules against a memcpy of their output.
#include "copies.h"
#include "ormix/convert.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::bench {
namespace {

using test::Buffer;
using test::Unit;

constexpr int32_t kWidth = 1920, kHeight = 1080;
// These are 622,080 and 829,440 bytes, at one and a half and two bytes a pixel.
constexpr size_t kPalI420Bytes = 720 * 576 * 3 / 2, kPalUyvyBytes = 720 * 576 * 2;

void I420ToRgb(benchmark::State& state) {
  const auto bits = static_cast<uint32_t>(state.range());
  Unit unit(IMG_YUV420_TO_RGB, ImgYuv420ToRgbParam{kWidth, kHeight, 0, 0, kWidth, kHeight, bits});
  // The RGB size follows the argument: 16 bits give 4,147,200 bytes, 24 give 6,220,800 and 32 give
  // 8,294,400.
  Buffer yuv = Buffer::Random(kWidth * kHeight * 3 / 2), rgb(kWidth * kHeight * bits / 8);
  const ImgYuv420ToRgbBuffers buffers{yuv.data(), rgb.data()};
  const ImgYuv420ToRgbOptions options{};
  MeasureInCopies(state, [&] { unit.Process(&buffers, &options); });
}
BENCHMARK(I420ToRgb)->Arg(16)->Arg(24)->Arg(32);

void RgbToYuv420(benchmark::State& state) {
  const auto bits = static_cast<uint32_t>(state.range());
  Unit unit(IMG_RGBTOYUV,
            ImgRgbToYuvParam{kWidth, kHeight, kWidth, bits, kWidth, kHeight, kWidth, IMG_YUV_I420, 1, 0});
  Buffer rgb = Buffer::Random(kWidth * kHeight * bits / 8), yuv(kWidth * kHeight * 3 / 2);
  const ImgRgbToYuvInput input{rgb.data()};
  // Just the first plane pointer is set. The buffer behind it has room for all three planes in a
  // row.
  ImgRgbToYuvOutput output{yuv.data(), nullptr, nullptr};
  MeasureInCopies(state, [&] { unit.Process(&input, &output); });
}
BENCHMARK(RgbToYuv420)->Arg(16)->Arg(24)->Arg(32);

void PnChange(benchmark::State& state, uint32_t yuvType, uint8_t from, uint8_t bufferUse) {
  // The target is whichever standard the source is not, so a capture names just the source. PAL
  // stands for 576 lines and NTSC for 480.
  const uint8_t to = from == IMG_TV_PAL ? IMG_TV_NTSC : IMG_TV_PAL;
  const int32_t srcLines = from == IMG_TV_PAL ? 576 : 480, dstLines = to == IMG_TV_PAL ? 576 : 480;
  Unit unit(IMG_PN_CHANGE, ImgPnChangeParam{720, srcLines, 720, 360, yuvType, IMG_IMAGE_FRAME, from, 720,
                                            dstLines, 720, 360, yuvType, IMG_IMAGE_FRAME, to, bufferUse});
  // Both buffers have the size of the largest case, a 576-line UYVY picture. A picture of 480
  // lines that is converted in place grows to 576, so the input must have room for the result too.
  Buffer input(kPalUyvyBytes, 1), output(kPalUyvyBytes);
  // With one buffer, source and target are the same memory and the second buffer goes unused. Each
  // run then converts what the run before left.
  const ImgPnChangeBuffers buffers{input.data(), (bufferUse == IMG_PN_ONE_BUFFER ? input : output).data()};
  // Bytes per line times output lines. I420 has 622,080 / 576 = 1080 bytes a line, which makes
  // 518,400 for 480 lines; UYVY has 1440 a line. Both divisions by 576 are exact, so dividing
  // first loses nothing.
  const size_t outputBytes = (yuvType == IMG_YUV_I420 ? kPalI420Bytes : kPalUyvyBytes) / 576 * dstLines;
  MeasureAgainstMemcpy(state, outputBytes, [&] { unit.Process(&buffers, &buffers); });
}
BENCHMARK_CAPTURE(PnChange, I420ToPal, IMG_YUV_I420, IMG_TV_NTSC, IMG_PN_TWO_BUFFERS);
BENCHMARK_CAPTURE(PnChange, I420ToNtsc, IMG_YUV_I420, IMG_TV_PAL, IMG_PN_ONE_BUFFER);
BENCHMARK_CAPTURE(PnChange, UyvyToPalInPlace, IMG_YUV_UYVY, IMG_TV_NTSC, IMG_PN_ONE_BUFFER);
BENCHMARK_CAPTURE(PnChange, UyvyToNtsc, IMG_YUV_UYVY, IMG_TV_PAL, IMG_PN_TWO_BUFFERS);

void Adapt16vs9(benchmark::State& state, uint32_t imageType, uint32_t yuvType, size_t bytes) {
  Unit unit(IMG_ADAPT_16vs9, ImgAdapt16vs9Param{720, 576, imageType, yuvType, IMG_TV_PAL});
  Buffer picture = Buffer::Random(bytes);
  // The module is given a single pointer and works in place, so later runs adapt a picture that
  // has been adapted before.
  const ImgAdapt16vs9Buffers buffers{picture.data()};
  MeasureAgainstMemcpy(state, bytes, [&] { unit.Process(&buffers, &buffers); });
}
BENCHMARK_CAPTURE(Adapt16vs9, Squeeze, IMG_IMAGE_FIELD_PAIR, IMG_YUV_I420, kPalI420Bytes);
BENCHMARK_CAPTURE(Adapt16vs9, Stretch, IMG_IMAGE_FRAME, IMG_YUV_UYVY, kPalUyvyBytes);

void D1Split(benchmark::State& state) {
  constexpr size_t kCifBytes = 352 * 288 * 3 / 2;
  Unit unit(IMG_YUV422_SPLIT, ImgD1SplitParam{720, 576, {{352, 288}, {352, 288}, {352, 288}, {352, 288}}});
  Buffer frame = Buffer::Random(kPalUyvyBytes), pictures(4 * kCifBytes);
  ImgD1SplitBuffers buffers{frame.data(), {}};
  // The four pictures lie back to back, 152,064 bytes apart, and together make the 608,256 bytes
  // that the memcpy is timed on.
  for (size_t i = 0; i < 4; ++i) buffers.outputs[i] = pictures.data() + i * kCifBytes;
  MeasureAgainstMemcpy(state, pictures.size(), [&] { unit.Process(&buffers, &buffers); });
}
BENCHMARK(D1Split);

}  // namespace
}  // namespace ormix::bench
