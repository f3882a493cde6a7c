// Records and buffers of the format converters.
#include "ormix/convert.h"

#include "fuzz/modules/harness.h"

namespace ormix::fuzz {
namespace {

// Proposes matching source and destination formats for the converters and allocates memory for
// both sides. FuzzConvert joins each Draw function to the Run function that understands its
// record. Run functions may also choose between buffer arrangements, such as shared or separate
// memory, with bytes left after the record. Here one flag sets the direction, 576 lines of PAL to
// 480 of NTSC or the reverse, so heights and television formats agree unless a field strays.
ImgPnChangeParam DrawPnChange(Fields& in) {
  const bool fromPal = in.Flag();
  ImgPnChangeParam p{};
  p.srcWidth = in.OneOf({720, 704});
  p.srcHeight = in.Usually(fromPal ? 576 : 480);
  p.srcYStride = in.Stride(p.srcWidth);
  p.srcUvStride = in.Usually(p.srcYStride / 2);
  p.srcYuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_UYVY});
  p.srcImageType = in.Between(1, 2);
  p.srcTvFormat = in.Usually(fromPal ? IMG_TV_PAL : IMG_TV_NTSC);
  p.dstWidth = in.Usually(p.srcWidth);
  p.dstHeight = in.Usually(fromPal ? 480 : 576);
  p.dstYStride = in.Stride(p.dstWidth);
  p.dstUvStride = in.Usually(p.dstYStride / 2);
  p.dstYuvType = in.Usually(p.srcYuvType);
  p.dstImageType = in.Between(1, 2);
  p.dstTvFormat = in.Usually(fromPal ? IMG_TV_NTSC : IMG_TV_PAL);
  p.bufferUse = in.Between(0, 1);
  return p;
}

void RunPnChange(Call& call, const ImgPnChangeParam& p) {
  const int64_t input = PictureBytes(p.srcYuvType, p.srcWidth, p.srcHeight);
  const int64_t output = PictureBytes(p.dstYuvType, p.dstWidth, p.dstHeight);
  // Sharing needs a record that asks for one buffer, and even then the flag may choose two.
  const bool shared = p.bufferUse == IMG_PN_ONE_BUFFER && call.in.Flag();
  // A shared buffer must hold the larger picture: for I420 from 720 x 576 to 720 x 480 that is
  // 622080 bytes, not 518400.
  uint8_t* picture = call.Buffer(shared ? std::max(input, output) : input);
  const ImgPnChangeBuffers buffers{picture, shared ? picture : call.Buffer(output)};
  call.Process(&buffers);
}

ImgAdapt16vs9Param DrawAdapt(Fields& in) {
  ImgAdapt16vs9Param p{};
  p.width = in.Usually(720);
  p.height = in.OneOf({576, 480});
  p.imageType = in.Between(1, 2);
  p.yuvType = in.OneOf({IMG_YUV_UYVY, IMG_YUV_I420});
  // Drawn independently of the height, so 576 lines may come with NTSC.
  p.tvFormat = in.OneOf({IMG_TV_PAL, IMG_TV_NTSC});
  return p;
}

void RunAdapt(Call& call, const ImgAdapt16vs9Param& p) {
  const ImgAdapt16vs9Buffers buffers{call.Buffer(PictureBytes(p.yuvType, p.width, p.height))};
  call.Process(&buffers);
}

ImgD1SplitParam DrawSplit(Fields& in) {
  ImgD1SplitParam p{};
  p.inputWidth = in.Usually(720);
  p.inputHeight = in.OneOf({576, 480});
  for (ImgD1SplitSize& output : p.outputs) {
    // Each output draws its own size, so one may have 240 lines and another 288.
    output.width = in.Usually(352);
    output.height = in.OneOf({240, 288});
  }
  return p;
}

void RunSplit(Call& call, const ImgD1SplitParam& p) {
  // The packed 4:2:2 input takes 2 bytes a pixel, 829440 for 720 x 576.
  ImgD1SplitBuffers buffers{call.Buffer(2 * Area(p.inputWidth, p.inputHeight))};
  for (int i = 0; i < IMG_D1_SPLIT_OUTPUTS; ++i) {
    buffers.outputs[i] = call.Buffer(PictureBytes(IMG_YUV_I420, p.outputs[i].width, p.outputs[i].height));
  }
  call.Process(&buffers);
}

ImgYuv420ToRgbParam DrawToRgb(Fields& in) {
  ImgYuv420ToRgbParam p{};
  p.width = in.Size(1);
  p.height = in.Size(1);
  p.windowTop = in.Between(0, int64_t{p.height} - 1);
  p.windowLeft = in.Between(0, int64_t{p.width} - 1);
  // The window gets what remains right of windowLeft, less an optional band: width 100, left 20
  // and band 10 give 70. Subtracting in 64 bits avoids overflow when a field is extreme.
  p.windowWidth = in.Usually(int64_t{p.width} - p.windowLeft - in.Band(p.width, 1));
  p.windowHeight = in.Usually(int64_t{p.height} - p.windowTop - in.Band(p.height, 1));
  p.bitsPerPixel = in.OneOf({16, 24, 32});
  return p;
}

void RunToRgb(Call& call, const ImgYuv420ToRgbParam& p) {
  const int64_t area = Area(p.width, p.height);
  // Odd sizes make the two chroma terms differ: 5 x 5 needs 25 + 6 + 4 = 35 bytes.
  const ImgYuv420ToRgbBuffers buffers{call.Buffer(area + area / 4 + Area(p.width / 2, p.height / 2)),
                                      call.Buffer(area * (p.bitsPerPixel / 8))};
  const ImgYuv420ToRgbOption option{IMG_RGB_OPTION_TOP_DOWN, call.in.Flag()};
  // The option is linked in on a second flag, so a null option list is tried too. The option is a
  // local that outlives the Process call using it.
  const ImgYuv420ToRgbOptions options{.option = call.in.Flag() ? &option : nullptr};
  call.Process(&buffers, &options);
}

ImgRgbToYuvParam DrawFromRgb(Fields& in) {
  ImgRgbToYuvParam p{};
  p.srcWidth = in.Size();
  p.srcHeight = in.Size();
  p.srcStride = in.Stride(p.srcWidth);
  p.bitsPerPixel = in.OneOf({16, 24, 32});
  p.dstWidth = in.Usually(p.srcWidth);
  p.dstHeight = in.Usually(p.srcHeight);
  p.dstStride = in.Stride(p.dstWidth);
  p.dstYuvType = in.Usually(IMG_YUV_I420);
  p.bottomUp = in.Between(0, 1);
  return p;
}

void RunFromRgb(Call& call, const ImgRgbToYuvParam& p) {
  // The stride counts pixels, and a line is padded to 32 bits: 5 pixels of 16 bits are 80 bits,
  // hence 12 bytes.
  const int64_t lineBytes = (Area(p.srcStride, p.bitsPerPixel) + 31) / 32 * 4;
  const ImgRgbToYuvInput input{call.Buffer(Area(lineBytes, p.srcHeight))};
  // A new plane for each call, so the two chroma planes have separate memory.
  const auto chroma = [&] { return call.Plane(p.dstStride / 2, p.dstWidth / 2, p.dstHeight / 2); };
  // Either three planes with their own strides, or one buffer for a whole I420 picture whose width
  // is the stride.
  ImgRgbToYuvOutput output =
      call.in.Flag() ? ImgRgbToYuvOutput{call.Plane(p.dstStride, p.dstWidth, p.dstHeight), chroma(), chroma()}
                     : ImgRgbToYuvOutput{call.Buffer(PictureBytes(IMG_YUV_I420, p.dstStride, p.dstHeight))};
  call.Process(&input, &output);
}

}  // namespace

// An unlisted type id returns without drawing a record.
void FuzzConvert(uint32_t typeId, Fields& in) {
  switch (typeId) {
    case IMG_PN_CHANGE: return Exercise(typeId, in, DrawPnChange, RunPnChange);
    case IMG_ADAPT_16vs9: return Exercise(typeId, in, DrawAdapt, RunAdapt);
    case IMG_YUV422_SPLIT: return Exercise(typeId, in, DrawSplit, RunSplit);
    case IMG_YUV420_TO_RGB: return Exercise(typeId, in, DrawToRgb, RunToRgb);
    case IMG_RGBTOYUV: return Exercise(typeId, in, DrawFromRgb, RunFromRgb);
  }
}

}  // namespace ormix::fuzz
