// The composition modules, on 1080p pictures where they take them.
#include <vector>

#include "copies.h"
#include "dsp/picture.h"
#include "imagelib/compose/merge_layouts.h"
#include "ormix/compose.h"
#include "ormix/scale.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::bench {
namespace {

using test::Buffer;
using test::Unit;

// One region of the full 1920x1080 is listed, so the work covers every pixel.
void MosaicWholePicture(benchmark::State& state) {
  const ImgMosaicParam param{
      1920, 1080, 1920, 960, IMG_YUV_I420, IMG_IMAGE_FRAME, 1, {{0, 0, 1920, 1080, 16}}};
  Unit unit(IMG_MOSAIC, param);
  Buffer picture = Buffer::Random(1920 * 1080 * 3 / 2);
  // Both pointers name the same picture. The module works in place, and every run after the first
  // starts from what the run before left.
  ImgBufferPair buffers{picture.data(), picture.data()};
  MeasureInCopies(state, [&] { unit.Process(&buffers, &buffers); });
}
BENCHMARK(MosaicWholePicture);

constexpr size_t k1080pBytes = 1920 * 1080 * 3 / 2;

// The argument is the foreground's image type.
void PasteWholePicture(benchmark::State& state) {
  const auto imageType = static_cast<uint32_t>(state.range());
  Unit unit(IMG_ADD_IMAGE, ImgAddImageParam{1920, 1080, IMG_IMAGE_FRAME, IMG_YUV_I420, 1920, 1080, imageType,
                                            IMG_YUV_I420, 0, 0, 0, 0, 0, 0});
  Buffer foreground(k1080pBytes, 1), background(k1080pBytes);
  const ImgBufferPair buffers{foreground.data(), background.data()};
  MeasureInCopies(state, [&] { unit.Process(&buffers, &buffers); });
}
BENCHMARK(PasteWholePicture)->Arg(IMG_IMAGE_FRAME)->Arg(IMG_IMAGE_FIELD_PAIR);

// The argument is the style.
void Merge(benchmark::State& state) {
  ImgMergeParam param{
      static_cast<uint16_t>(state.range()), 1024, 768, IMG_IMAGE_FRAME, IMG_YUV_I420, {}, {}, 0, 0, 0, 0, {}};
  // The layout is worked out from the same style and size that the unit is opened with, so the
  // windows below match its cells one for one.
  const MergeLayout layout = ImgMergeLayout(param.style, param.bgWidth, param.bgHeight);
  Buffer windows(1024 * 768 * 3 / 2, 1), output(windows.size());
  ImgMergeBuffers buffers{};
  buffers.outputY = output.data();
  for (int32_t i = 0; i < layout.windowCount; ++i) {
    const Rect cell = layout.Cell(i + 1);
    // Windows are numbered from 1 in the layout and in the parameters, but from 0 in the arrays,
    // hence i + 1 in both places.
    param.windows[i] = {
        cell.width, cell.height, IMG_IMAGE_FRAME, IMG_YUV_I420, 0, {}, static_cast<uint8_t>(i + 1), 0};
    // The windows share one buffer in equal slices. Multiplying before dividing keeps the rounding
    // from adding up: five windows in 1,179,648 bytes would start at 0, 235929, 471859 and so on.
    buffers.windowY[i] = windows.data() + i * windows.size() / layout.windowCount;
  }
  // The unit takes the parameters when it is constructed, so the window records have to be filled
  // in before this line.
  Unit unit(IMG_MERGE, param);
  // The output is 1024x768 and not 1080p, so the unit of measure is a memcpy of its own 1,179,648
  // bytes.
  MeasureAgainstMemcpy(state, output.size(), [&] { unit.Process(&buffers, &buffers); });
}
BENCHMARK(Merge)->Arg(1)->Arg(5)->Arg(17)->Arg(22);

// Sixteen pictures of 720x576 for a grid on 1080p.
struct SixteenChannels {
  // Member initializers run before the constructor's body, so the pictures already exist here
  // although they are declared further down. The inputs and the output point into the struct's own
  // buffers, and a copy of the struct would still point into the original.
  SixteenChannels() {
    for (size_t i = 0; i < 16; ++i)
      inputs.push_back({pictures.data() + i * kBytes, nullptr, nullptr, 720, 0, 0, 0});
  }

  // One picture is 622,080 bytes, and channel i starts at i times that.
  static constexpr size_t kBytes = 720 * 576 * 3 / 2;
  Buffer pictures = Buffer::Random(16 * kBytes), background{k1080pBytes};
  std::vector<ImgPicture> inputs;
  ImgPicture output{background.data(), nullptr, nullptr, 1920, 0, 0, 0};
};

// The argument is the boundary flag.
void MergeZoomSixteen(benchmark::State& state) {
  SixteenChannels channels;
  ImgMergeZoomInput records[16];
  for (int32_t i = 0; i < 16; ++i) {
    records[i] = {0, IMG_MERGE_ZOOM_STRETCH, 0, 0, i + 1, 720, 576, IMG_IMAGE_FRAME, IMG_YUV_I420, 0, 0, 0,
                  0};
  }
  const auto boundaries = static_cast<uint32_t>(state.range());
  Unit unit(IMG_MERGE_ZOOM, ImgMergeZoomParam{16, 21600, 1920, 1080, IMG_IMAGE_FRAME, IMG_YUV_I420,
                                              boundaries, 0xFFFFFF, 4, 0, 0, 0, records});
  // The inputs are passed as a pointer into the channels' vector, so the channels must stay alive
  // and the vector must not grow while the loop runs.
  const ImgMergeZoomIo io{channels.inputs.data(), channels.output};
  MeasureInCopies(state, [&] { unit.Process(&io, &io); });
}
BENCHMARK(MergeZoomSixteen)->Arg(0)->Arg(1);

// The scaling of MergeZoomSixteen alone.
void SixteenResizerCalls(benchmark::State& state) {
  SixteenChannels channels;
  ImgResizerParam param{};
  param.srcWidth = 720, param.srcHeight = 576, param.dstWidth = 480, param.dstHeight = 270;
  param.srcYuvType = param.dstYuvType = IMG_YUV_I420;
  param.srcImageType = param.dstImageType = IMG_IMAGE_FRAME;
  Unit unit(IMG_RESIZER, param);
  // The same output picture is split into its three planes here, because each resizer call has to
  // be pointed at its own cell.
  const YuvPlanes planes = TightI420(channels.output.y, 1920, 1080);
  MeasureInCopies(state, [&] {
    for (int32_t i = 0; i < 16; ++i) {
      // The cells of 480x270 fill the picture row by row, four to a row. Cell 6 has left = 2 * 480
      // = 960 and top = 1 * 270 = 270.
      const int32_t left = i % 4 * 480, top = i / 4 * 270;
      // A cell keeps the strides of the whole picture, 1920 and 960, so that its rows land under
      // each other. The chroma offsets are half the luma ones: cell 6 starts at chroma row 135,
      // column 480. Left and top are even for all sixteen cells, so the halves are exact.
      ImgPicture cell{planes.y.Row(top) + left,
                      planes.u.Row(top / 2) + left / 2,
                      planes.v.Row(top / 2) + left / 2,
                      1920,
                      960,
                      0,
                      0};
      unit.Process(&channels.inputs[i], &cell);
    }
  });
}
BENCHMARK(SixteenResizerCalls);

}  // namespace
}  // namespace ormix::bench
