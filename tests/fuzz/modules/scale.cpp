// Records and buffers of the resizer and the modules that wrap it.
#include "ormix/scale.h"

#include "fuzz/modules/harness.h"

namespace ormix::fuzz {
namespace {

// Repeated entries carry more weight: I420 fills three of the ten places and UYVY two.
int32_t AnyYuvType(Fields& in) {
  return in.OneOf({IMG_YUV_I420, IMG_YUV_I420, IMG_YUV_I420, IMG_YUV_UYVY, IMG_YUV_UYVY, IMG_YUV_I422,
                   IMG_YUV_YUYV, IMG_YUV_NV12, IMG_YUV_NV21, IMG_YUV_YV12});
}

// Equal sizes, halves and doubles have kernels of their own.
int32_t Scaled(Fields& in, int64_t size) {
  // For 720 the related sizes are 720 twice, 360, 1440 and 180. The 64-bit parameter keeps the
  // doubling from overflowing.
  return in.Flag() ? in.Size() : in.OneOf({size, size, size / 2, size * 2, size / 4});
}

// The source sizes come first, since the destination is derived from them.
template <class Param>
Param DrawSizes(Fields& in) {
  Param p{};
  p.srcWidth = in.Size();
  p.srcHeight = in.Size();
  p.srcImageType = in.ImageType();
  p.dstWidth = Scaled(in, p.srcWidth);
  p.dstHeight = Scaled(in, p.srcHeight);
  p.dstImageType = in.ImageType();
  return p;
}

// The extension lives on the heap, so ext still points at it after Exercise moves the record. The
// unique_ptr also rules out copies, which would share it. Bytes() keeps the owner out of the
// record given to a unit.
struct Resizer : ImgResizerParam {
  std::unique_ptr<ImgResizerExt> ownExt;
  size_t Bytes() const { return sizeof(ImgResizerParam); }
};

Resizer DrawResizer(Fields& in) {
  auto p = DrawSizes<Resizer>(in);
  p.srcYuvType = AnyYuvType(in);
  p.dstYuvType = in.Flag() ? AnyYuvType(in) : p.srcYuvType;
  // Around an unchanged inside, so that "same size" also occurs with bands.
  const auto surround = [&](int32_t& size, int32_t& before, int32_t& after) {
    // Grows the size by its two bands: 100 with bands of 4 and 6 becomes 110. If the flag is not
    // set, size and bands stay as they are.
    if (!in.Flag()) return;
    before = in.Between(0, 16, 2);
    after = in.Between(0, 16, 2);
    size = in.Usually(int64_t{size} + before + after);
  };
  surround(p.srcHeight, p.cutTop, p.cutBottom);
  surround(p.srcWidth, p.cutLeft, p.cutRight);
  surround(p.dstHeight, p.fillTop, p.fillBottom);
  surround(p.dstWidth, p.fillLeft, p.fillRight);
  // Margins come after the fills and enclose them: a height of 100 with fills of 4 and 4 becomes
  // 108, and margins of 2 and 2 make it 112.
  surround(p.dstHeight, p.marginTop, p.marginBottom);
  surround(p.dstWidth, p.marginLeft, p.marginRight);
  for (int32_t* value : {&p.fillY, &p.fillU, &p.fillV}) *value = in.Between(0, 255);
  // Without the flag, ext stays null and the resizer runs without an extension.
  if (in.Flag()) {
    p.ownExt = std::make_unique<ImgResizerExt>();
    p.ownExt->magic = in.Usually(IMG_RESIZER_EXT_MAGIC);
    p.ownExt->mode = in.Usually(IMG_RESIZER_MODE_NEAREST);
    p.ext = p.ownExt.get();
  }
  return p;
}

// The picture structs are locals that the comparison of two calls does not see. Copying sceneFlag
// into a Result block after Process makes it part of that comparison.
void RunResizer(Call& call, const Resizer& p) {
  ImgPicture src = call.Picture(p.srcYuvType, p.srcWidth, p.srcHeight);
  ImgPicture dst = call.Picture(p.dstYuvType, p.dstWidth, p.dstHeight);
  call.Process(&src, &dst);
  *call.Result<uint32_t>() = dst.sceneFlag;
}

// Leaves out the destination's chroma stride, which DrawZoom draws for itself.
template <class Param>
Param DrawSizesAndStrides(Fields& in) {
  auto p = DrawSizes<Param>(in);
  p.srcYStride = in.Stride(p.srcWidth);
  p.srcUvStride = in.Usually(p.srcYStride / 2);
  p.dstYStride = in.Stride(p.dstWidth);
  return p;
}

ImgZoomParam DrawZoom(Fields& in) {
  auto p = DrawSizesAndStrides<ImgZoomParam>(in);
  p.dstUvStride = in.Usually(p.dstYStride / 2);
  p.srcYuvType = in.Usually(IMG_YUV_I420);
  p.dstYuvType = in.Usually(IMG_YUV_I420);
  p.zoomType = in.Between(0, 2);
  return p;
}

// The bands are measured against the destination, so they are drawn after its size.
ImgAptZoomParam DrawAptZoom(Fields& in) {
  auto p = DrawSizesAndStrides<ImgAptZoomParam>(in);
  p.srcYuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_UYVY});
  p.dstYuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_UYVY});
  for (int32_t* band : {&p.leftOffset, &p.rightOffset}) *band = in.Band(p.dstWidth, 4);
  for (int32_t* band : {&p.topOffset, &p.bottomOffset}) *band = in.Band(p.dstHeight, 4);
  return p;
}

// The luma stride alone sets the buffer size, whatever chroma stride the record holds: a stride of
// 16 and 4 lines of I420 give 96 bytes.
template <class Param>
void RunZoom(Call& call, const Param& p) {
  const ImgBufferPair buffers{call.Buffer(PictureBytes(p.srcYuvType, p.srcYStride, p.srcHeight)),
                              call.Buffer(PictureBytes(p.dstYuvType, p.dstYStride, p.dstHeight))};
  call.Process(&buffers);
}

ImgZoomUyvyParam DrawZoomUyvy(Fields& in) {
  auto p = DrawSizes<ImgZoomUyvyParam>(in);
  p.srcStride = in.Stride(p.srcWidth);
  p.dstStride = in.Stride(p.dstWidth);
  for (int32_t* band : {&p.leftBlack, &p.rightBlack}) *band = in.Band(p.dstWidth);
  for (int32_t* band : {&p.topBlack, &p.bottomBlack}) *band = in.Band(p.dstHeight);
  return p;
}

// Strides count pixels of two bytes each, so 16 by 4 needs 128 bytes.
void RunZoomUyvy(Call& call, const ImgZoomUyvyParam& p) {
  const ImgBufferPair buffers{call.Buffer(2 * Area(p.srcStride, p.srcHeight)),
                              call.Buffer(2 * Area(p.dstStride, p.dstHeight))};
  call.Process(&buffers);
}

// The result record comes from the call as well, so its bytes are compared between unit and twin
// like those of the pictures.
template <uint32_t kFrom, uint32_t kTo, class Result>
void RunConversion(Call& call, const ImgYuv422ToYuv420Param& p) {
  const ImgBufferPair buffers{call.Buffer(PictureBytes(kFrom, p.srcWidth, p.srcHeight)),
                              call.Buffer(PictureBytes(kTo, p.dstWidth, p.dstHeight))};
  call.Process(&buffers, call.Result<Result>());
}

}  // namespace

void FuzzScale(uint32_t typeId, Fields& in) {
  switch (typeId) {
    case IMG_RESIZER: return Exercise(typeId, in, DrawResizer, RunResizer);
    case IMG_ZOOM: return Exercise(typeId, in, DrawZoom, RunZoom);
    case IMG_APT_ZOOM_MOD: return Exercise(typeId, in, DrawAptZoom, RunZoom);
    case IMG_YUV422_ZOOM: return Exercise(typeId, in, DrawZoomUyvy, RunZoomUyvy);
    case IMG_YUV422_TO_YUV420:
      return Exercise(typeId, in, DrawSizes<ImgYuv422ToYuv420Param>,
                      RunConversion<IMG_YUV_UYVY, IMG_YUV_I420, ImgYuv422ToYuv420Output>);
    case IMG_YUV420_TO_YUV422:
      // Exercise deduces one Record type from both functions, so this compiles only while
      // ImgYuv420ToYuv422Param and the parameter type of RunConversion are the same type.
      return Exercise(typeId, in, DrawSizes<ImgYuv420ToYuv422Param>,
                      RunConversion<IMG_YUV_I420, IMG_YUV_UYVY, uint32_t>);
  }
}

}  // namespace ormix::fuzz
