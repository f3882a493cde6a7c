// Records and buffers of the compositors, the paste and the mosaic.
#include "ormix/compose.h"

#include "fuzz/modules/harness.h"
#include "imagelib/compose/merge_layouts.h"

namespace ormix::fuzz {
namespace {

// Draws layouts for four ways of combining or altering pictures, then allocates the pictures those
// layouts describe. Fields are drawn in order of dependence, since sizes bound cuts, positions and
// windows that follow. FuzzCompose selects the Draw and Run pair; a Run function must size its
// buffers from the record as drawn, because a field may have strayed from its proposal. For the
// paste, the cuts widen the room for top and left: a height of 48 cut by 8 and 8 on a background
// of 56 gives top 0 to 24.
ImgAddImageParam DrawAddImage(Fields& in) {
  ImgAddImageParam p{};
  p.fgWidth = in.Size(8);
  p.fgHeight = in.Size(8);
  p.fgImageType = in.ImageType();
  p.fgYuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_UYVY});
  p.bgWidth = in.Usually(int64_t{p.fgWidth} + in.Between(-8, 32, 8));
  p.bgHeight = in.Usually(int64_t{p.fgHeight} + in.Between(-8, 32, 8));
  p.bgImageType = in.ImageType();
  p.bgYuvType = in.Usually(p.fgYuvType);
  for (int32_t* cut : {&p.cutTop, &p.cutBottom}) *cut = in.Band(p.fgHeight);
  for (int32_t* cut : {&p.cutLeft, &p.cutRight}) *cut = in.Band(p.fgWidth);
  p.top = in.Between(0, int64_t{p.bgHeight} - p.fgHeight + p.cutTop + p.cutBottom, 2);
  p.left = in.Between(0, int64_t{p.bgWidth} - p.fgWidth + p.cutLeft + p.cutRight, 2);
  return p;
}

void RunAddImage(Call& call, const ImgAddImageParam& p) {
  const ImgBufferPair buffers{call.Buffer(PictureBytes(p.fgYuvType, p.fgWidth, p.fgHeight)),
                              call.Buffer(PictureBytes(p.bgYuvType, p.bgWidth, p.bgHeight))};
  call.Process(&buffers);
}

// No fuzzer would guess the cells' sizes, so they come from the module's own table.
MergeLayout LayoutOf(const ImgMergeParam& p) {
  // Style and size may have strayed outside the table, so they are tested before the lookup.
  // DrawMerge and RunMerge both come through here and therefore agree on the number of windows.
  if (p.style >= IMG_MERGE_STYLES || !ImgMergeBackgroundIndex(p.bgWidth, p.bgHeight)) return {};
  return ImgMergeLayout(p.style, p.bgWidth, p.bgHeight);
}

ImgMergeWindow DrawWindow(Fields& in, const MergeLayout& layout) {
  ImgMergeWindow window{};
  window.emptyFlag = in.OneOf({1, 0});
  // Exactly 1 means empty. A strayed flag such as 2 still gets its other fields here, and RunMerge
  // applies the same test when it allocates.
  if (window.emptyFlag == 1) return window;
  // Counts down from the last cell: with 4 windows, byte 0 gives 4 and byte 3 gives 1. The count
  // must not be zero, which the loop in DrawMerge ensures.
  const int32_t position = layout.windowCount - in.Byte() % layout.windowCount;
  window.position = in.Usually(position);
  // Looks the cell up by the local position, which is in range, since window.position may have
  // strayed.
  window.width = in.Usually(layout.Cell(position).width);
  window.height = in.Usually(layout.Cell(position).height);
  window.imageType = in.ImageType();
  window.yuvType = in.Usually(IMG_YUV_I420);
  window.highlightFlag = in.Between(0, 1);
  window.highlightColour[0] = in.Byte();
  return window;
}

ImgMergeParam DrawMerge(Fields& in) {
  ImgMergeParam p{};
  p.style = in.Between(0, IMG_MERGE_STYLES - 1);
  p.bgWidth = in.OneOf({352, 704, 720, 768, 1024, 1280});
  p.bgHeight = in.OneOf({288, 576, 480, 768, 800});
  p.bgImageType = in.ImageType();
  p.bgYuvType = in.Flag() ? in.OneOf({IMG_YUV_NV12, IMG_YUV_UYVY, IMG_YUV_YUYV}) : IMG_YUV_I420;
  p.fillColour[0] = in.Byte();
  p.boundaryColour[0] = in.Byte();
  p.boundaryWidth = in.Between(0, 24, 2);
  for (uint8_t* flag : {&p.fillFlag, &p.boundaryFlag, &p.highlightFlag}) *flag = in.OneOf({1, 0});
  // Needs the final style and background size, so it comes after both are drawn. Windows choose
  // their positions independently, so two may propose the same cell.
  const MergeLayout layout = LayoutOf(p);
  for (int32_t i = 0; i < layout.windowCount; ++i) p.windows[i] = DrawWindow(in, layout);
  return p;
}

void RunMerge(Call& call, const ImgMergeParam& p) {
  ImgMergeBuffers buffers{};
  for (int32_t i = 0, count = LayoutOf(p).windowCount; i < count; ++i) {
    const ImgMergeWindow& window = p.windows[i];
    // An empty window keeps its null pointer, and the later windows keep their index.
    if (window.emptyFlag == 1) continue;
    buffers.windowY[i] = call.Buffer(PictureBytes(window.yuvType, window.width, window.height));
  }
  const int64_t area = Area(p.bgWidth, p.bgHeight);
  // The flag is read just for I420, the one format here that is also offered as three separate
  // planes. At 352 x 288 these are 101376, 25344 and 25344 bytes; otherwise outputU and outputV
  // stay null.
  const bool separate = p.bgYuvType == IMG_YUV_I420 && call.in.Flag();
  buffers.outputY = call.Buffer(separate ? area : PictureBytes(p.bgYuvType, area, 1));
  if (separate) {
    buffers.outputU = call.Buffer(area / 4);
    buffers.outputV = call.Buffer(area / 4);
  }
  call.Process(&buffers);
}

// Owns the array that inputs points to. Bytes reports the plain record's size, without the vector.
struct MergeZoom : ImgMergeZoomParam {
  std::vector<ImgMergeZoomInput> ownInputs;
  size_t Bytes() const { return sizeof(ImgMergeZoomParam); }
};

ImgMergeZoomInput DrawInput(Fields& in, int32_t position) {
  ImgMergeZoomInput input{};
  input.flag = in.OneOf({IMG_MERGE_ZOOM_ABSENT, 0, 1});
  // Drawn before the test for absence, so an absent input has a position too.
  input.position = in.Usually(position);
  if (input.flag == IMG_MERGE_ZOOM_ABSENT) return input;
  input.zoomStyle = in.Between(1, 5);
  const auto [aspectWidth, aspectHeight] =
      in.Pick<std::pair<int, int>>({{0, 0}, {4, 3}, {16, 9}, {64, 45}, {32, 27}});
  input.aspectWidth = in.Usually(aspectWidth);
  input.aspectHeight = in.Usually(aspectHeight);
  input.width = in.Size();
  input.height = in.Size();
  input.imageType = in.ImageType();
  input.yuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_I422});
  input.focusFlag = in.Between(0, 1);
  input.focusColour = in.Usually(0xFF0000);
  return input;
}

MergeZoom DrawMergeZoom(Fields& in) {
  MergeZoom p{};
  const int32_t family = in.Pick({20000, 10000}), cells = in.Byte() % 26;
  // The id carries the number of cells in its hundreds: family 20000 with 9 cells and a last digit
  // of 3 gives 20903.
  p.layoutId = in.Usually(family + 100 * cells + in.Byte() % 10);
  p.maxInputs = in.OneOf({cells, IMG_MERGE_ZOOM_MAX_INPUTS});
  p.bgWidth = int64_t{in.Size()} + in.Pick({62, 0});
  p.bgHeight = int64_t{in.Size()} + in.Pick({62, 0});
  p.bgImageType = in.Between(1, 2);
  p.bgYuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_I422});
  p.boundaryFlag = in.OneOf({1, 0});
  p.boundaryColour = in.Usually(0x00FF00);
  p.boundaryWidth = in.OneOf({0, 2, 4, 6, 14});
  p.fillFlag = in.OneOf({1, 0});
  p.fillColour = in.Usually(0x0000FF);

  // Takes the count back out of the id, 20903 / 100 % 100 = 9, rather than from cells, because the
  // id may have strayed. A negative id gives no inputs.
  p.ownInputs.resize(std::max(p.layoutId / 100 % 100, 0));
  for (size_t i = 0, first = in.Byte(); i < p.ownInputs.size(); ++i) {
    // Proposes each position once, in rotated order: 4 inputs with first = 6 get 3, 4, 1, 2.
    p.ownInputs[i] = DrawInput(in, 1 + (first + i) % p.ownInputs.size());
  }
  // Taken after the resize, which could have moved the array.
  p.inputs = p.ownInputs.data();
  return p;
}

void RunMergeZoom(Call& call, const MergeZoom& p) {
  std::vector<ImgPicture> inputs(p.ownInputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    const ImgMergeZoomInput& input = p.ownInputs[i];
    // The low byte of flag decides. An absent input keeps a default picture, so that inputs and
    // ownInputs stay in step.
    if ((input.flag & 0xFF) != IMG_MERGE_ZOOM_ABSENT)
      inputs[i] = call.Picture(input.yuvType, input.width, input.height);
  }
  const ImgMergeZoomIo io{inputs.data(), call.Picture(p.bgYuvType, p.bgWidth, p.bgHeight)};
  call.Process(&io);
}

// The record's length depends on its window count: 3 windows count as the fixed part plus 3
// entries. The clamp keeps a strayed count from reaching past the array or below zero.
struct Mosaic : ImgMosaicParam {
  size_t Bytes() const {
    return offsetof(ImgMosaicParam, windows) +
           sizeof windows[0] * std::clamp<int>(windowCount, 0, IMG_MOSAIC_MAX_WINDOWS);
  }
};

Mosaic DrawMosaic(Fields& in) {
  Mosaic p{};
  p.width = in.Size();
  p.height = in.Size();
  p.yStride = in.Stride(p.width);
  p.uvStride = in.Usually(p.yStride / 2);
  p.yuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_UYVY});
  p.imageType = in.Between(1, 2);
  p.windowCount = in.OneOf({1, 2, 3, IMG_MOSAIC_MAX_WINDOWS});
  for (int i = 0; i < std::min<int>(p.windowCount, IMG_MOSAIC_MAX_WINDOWS); ++i) {
    ImgMosaicWindow& window = p.windows[i];
    window.x = in.Between(0, int64_t{p.yStride} - 1);
    window.y = in.Between(0, int64_t{p.height} - 1);
    // The window takes what is left of the stride, less an optional band: stride 64, x 10 and band
    // 4 give 50. The 64-bit arithmetic keeps extreme fields from overflowing.
    window.width = in.Usually(int64_t{p.yStride} - window.x - in.Band(p.width, 1));
    window.height = in.Usually(int64_t{p.height} - window.y - in.Band(p.height, 1));
    // Bounded by the window's shorter side; if that is below 1, Between proposes 1.
    window.granularity = in.Between(1, std::min(window.width, window.height));
  }
  return p;
}

void RunMosaic(Call& call, const Mosaic& p) {
  const int64_t bytes = PictureBytes(p.yuvType, p.yStride, p.height);
  uint8_t* picture = call.Buffer(bytes);
  // With the flag set, input and output are the same buffer, which exercises working in place.
  const ImgBufferPair buffers{picture, call.in.Flag() ? picture : call.Buffer(bytes)};
  call.Process(&buffers);
}

}  // namespace

// A type id without a case here returns without consuming input.
void FuzzCompose(uint32_t typeId, Fields& in) {
  switch (typeId) {
    case IMG_ADD_IMAGE: return Exercise(typeId, in, DrawAddImage, RunAddImage);
    case IMG_MERGE: return Exercise(typeId, in, DrawMerge, RunMerge);
    case IMG_MERGE_ZOOM: return Exercise(typeId, in, DrawMergeZoom, RunMergeZoom);
    case IMG_MOSAIC: return Exercise(typeId, in, DrawMosaic, RunMosaic);
  }
}

}  // namespace ormix::fuzz
