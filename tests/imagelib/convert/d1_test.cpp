// The three modules for D1 pictures, against line-by-line and index models.
#include "imagelib/convert/adapt_kernels.h"
#include "imagelib/convert/pnchange_kernels.h"
#include "support/buffer.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// Tests the modules that change D1 pictures between 480 and 576 lines, squeeze or stretch them by
// three quarters, and split one into four pictures of 352 columns. Each has a model here that
// builds the expected bytes in output order, so the whole result can be compared at once. The
// first two modules also run in place, and their plain kernels are compared with the same models
// where they apply. Further tests cover the records that are refused and the pool size of five
// convert modules.
constexpr uint32_t kI420 = IMG_YUV_I420, kUyvy = IMG_YUV_UYVY;

// UYVY takes two bytes a pixel and I420 one and a half: 691200 and 518400 bytes for 720 by 480.
size_t PictureBytes(int width, int height, uint32_t yuvType) {
  return width * height * (yuvType == kUyvy ? 4 : 3) / 2;
}

// Everything follows from the source format, the target being the other one with its own height.
// The target is declared a frame even when the source is a field pair, yet the expected picture
// keeps the source's count of fields.
constexpr ImgPnChangeParam PnParam(int width, uint32_t yuvType, uint32_t imageType, char from,
                                   uint8_t bufferUse) {
  const uint8_t to = from == 'N' ? 'P' : 'N';
  return {width,
          from == 'N' ? 480 : 576,
          width,
          width / 2,
          yuvType,
          imageType,
          static_cast<uint8_t>(from),
          width,
          to == 'N' ? 480 : 576,
          width,
          width / 2,
          yuvType,
          IMG_IMAGE_FRAME,
          to,
          bufferUse};
}

// Each field gets a twelfth of its lines in black at the top and again at the bottom. A luma plane
// of 576 lines has bars of 48 around 480 copied lines; as two fields it has bars of 24 around 240
// in each. The read pointer runs on from plane to plane, so the copied lines use up the input
// exactly.
Bytes WithBlackLines(const Buffer& ntsc, PnChangeShape shape) {
  Bytes pal;
  const uint8_t* from = ntsc.data();
  const auto plane = [&](int lineBytes, int lines, uint8_t even, uint8_t odd) {
    const int fieldLines = lines / shape.fieldsPerPlane, bar = fieldLines / 12;
    for (int line = 0; line < lines; ++line) {
      const bool black = line % fieldLines < bar || line % fieldLines >= fieldLines - bar;
      for (int x = 0; x < lineBytes; ++x) pal.push_back(black ? (x % 2 ? odd : even) : *from++);
    }
  };
  // In UYVY the even bytes are chroma and the odd ones luma, so black alternates 128 and 16.
  plane(shape.width * (shape.packed ? 2 : 1), 576, shape.packed ? 128 : 16, 16);
  for (int i = 0; i < (shape.packed ? 0 : 2); ++i) plane(shape.width / 2, 288, 128, 128);
  return pal;
}

TEST(PnChange, AddsBlackLinesAndDropsThemAgainInOneBufferOrTwo) {
  const ImgPnChangeKernelTable plain = ImgPnChangeSelectKernels(kPlainFeatures);
  for (const PnChangeShape shape : {PnChangeShape{720, false, 1},
                                    {720, false, 2},
                                    {704, false, 1},
                                    {704, false, 2},
                                    {720, true, 1},
                                    {704, true, 1}}) {
    SCOPED_TRACE(testing::Message() << shape.width << " " << shape.packed << " " << shape.fieldsPerPlane);
    const uint32_t yuvType = shape.packed ? kUyvy : kI420;
    const auto convert = [&](char from, uint8_t bufferUse, const Buffer& input, Buffer& output) {
      Unit unit(IMG_PN_CHANGE, PnParam(shape.width, yuvType, shape.fieldsPerPlane, from, bufferUse));
      const ImgPnChangeBuffers buffers{input.data(), output.data()};
      EXPECT_EQ(unit.Process(&buffers, &buffers), kOk);
    };
    const Buffer ntsc = Buffer::Random(PictureBytes(shape.width, 480, yuvType));
    const Bytes expected = WithBlackLines(ntsc, shape);
    Buffer pal(expected.size()), back(ntsc.size()), byPlain(expected.size());

    convert('N', IMG_PN_TWO_BUFFERS, ntsc, pal);
    ASSERT_SAME_BYTES(pal, expected);
    // Planar pictures are refused for this direction with IMG_PN_TWO_BUFFERS, so they pass
    // IMG_PN_ONE_BUFFER even though the output lies elsewhere.
    convert('P', shape.packed ? IMG_PN_TWO_BUFFERS : IMG_PN_ONE_BUFFER, pal, back);
    EXPECT_SAME_BYTES(back, ntsc);
    convert('P', IMG_PN_ONE_BUFFER, pal, pal);
    // The shorter picture now fills the front of pal, and what lies behind it is not compared.
    EXPECT_SAME_BYTES(std::span(pal.data(), ntsc.size()), ntsc);
    // The way back in place is open to packed pictures alone; a planar record for it is refused.
    // It takes the picture that the call before left at the front of pal.
    if (shape.packed) {
      convert('N', IMG_PN_ONE_BUFFER, pal, pal);
      EXPECT_SAME_BYTES(pal, expected);
    }

    plain.ntscToPal(ntsc.data(), byPlain.data(), shape);
    EXPECT_SAME_BYTES(byPlain, expected);
    plain.palToNtsc(byPlain.data(), byPlain.data(), shape);
    EXPECT_SAME_BYTES(std::span(byPlain.data(), ntsc.size()), ntsc);
  }
}

// The order of the checks shows where a case breaks two rules. A wrong bufferUse is reported ahead
// of a source height of 576, which has its own code when it stands alone. Two equal formats of 'X'
// get another code than a single wrong one, and so does an NV12 on both sides compared with types
// that differ.
TEST(PnChange, RefusesBadRecords) {
  static constexpr ImgPnChangeParam kGood = PnParam(704, kI420, 2, 'N', IMG_PN_TWO_BUFFERS);
  ExpectRefusals(IMG_PN_CHANGE, kGood,
                 {
                     {0xC2A00003, [](auto& p) { p.srcWidth = 352; }},
                     {0xC2A00004, [](auto& p) { p.dstWidth = 352; }},
                     {0xC2A00005, [](auto& p) { p.srcHeight = 240; }},
                     {0xC2A00006, [](auto& p) { p.dstHeight = 288; }},
                     {0xC2A0000B, [](auto& p) { p.dstYuvType = 0; }},
                     {0xC2A0000C, [](auto& p) { p.srcYuvType = p.dstYuvType = IMG_YUV_NV12; }},
                     {0xC2A00007, [](auto& p) { p.srcYStride = 702; }},
                     {0xC2A00008, [](auto& p) { p.srcYStride = 720; }},
                     {0xC2A00009, [](auto& p) { p.dstYStride = 702; }},
                     {0xC2A0000A, [](auto& p) { p.dstUvStride = 0; }},
                     {0xC2A0000E, [](auto& p) { p.srcYuvType = p.dstYuvType = kUyvy; }},
                     {0xC2A0000F, [](auto& p) { p.dstImageType = 3; }},
                     {0xC2A00010, [](auto& p) { p.srcTvFormat = p.dstTvFormat = 'X'; }},
                     {0xC2A00011, [](auto& p) { p.srcTvFormat = 'X'; }},
                     {0xC2A00012, [](auto& p) { p.dstTvFormat = 'X'; }},
                     {0xC2A00013, [](auto& p) { p.bufferUse = 2, p.srcHeight = 576; }},
                     {0xC2A00005, [](auto& p) { p.srcHeight = 576; }},
                     {0xC2A00006, [](auto& p) { p.dstHeight = 480; }},
                     {0xC2A00015, [](auto& p) { p.bufferUse = IMG_PN_ONE_BUFFER; }},
                     {0xC2A00016, [](auto& p) { p = PnParam(704, kI420, 1, 'P', IMG_PN_TWO_BUFFERS); }},
                     {0xC2A00016, [](auto& p) { p.dstWidth = p.dstYStride = 720, p.dstUvStride = 360; }},
                     {0xC2A00007, [](auto& p) { p.srcYStride = 720, p.srcUvStride = 360; }},
                     {0xC2A00009, [](auto& p) { p.dstYStride = 720, p.dstUvStride = 360; }},
                     {0xC2A00004, [](auto& p) { p = PnParam(720, kUyvy, 1, 'N', 0), p.dstWidth = 704; }},
                 });
}

// For packed pictures the strides may be 1440, twice the width of 720, and a planar target may
// name a stride of 768. Just the opening is checked here.
TEST(PnChange, AcceptsTheStridesThatItDoesNotUse) {
  ImgPnChangeParam packed = PnParam(720, kUyvy, 1, 'N', IMG_PN_TWO_BUFFERS);
  packed.srcYStride = packed.dstYStride = 1440;
  EXPECT_EQ(Unit(IMG_PN_CHANGE, packed).OpenStatus(), kOk);
  ImgPnChangeParam planar = PnParam(720, kI420, 1, 'P', IMG_PN_ONE_BUFFER);
  planar.dstYStride = 768, planar.dstUvStride = 384;
  EXPECT_EQ(Unit(IMG_PN_CHANGE, planar).OpenStatus(), kOk);
}

// Halves round up, so 1 and 2 give 2, and a value averaged with itself is unchanged.
uint8_t Average(int a, int b) { return (a + b + 1) / 2; }

// The size of the result so far is also the offset of the line to read, since each pass appends a
// line as long as its source. Luma gives 90 + 540 + 90 = 720 bytes and chroma 45 + 270 + 45 = 360.
Bytes Squeezed(const Buffer& picture, int height) {
  Bytes result;
  while (result.size() < picture.size()) {
    const bool luma = result.size() < size_t{720} * height;
    const int width = luma ? 720 : 360, bar = luma ? 90 : 45;
    const uint8_t* line = picture.data() + result.size();
    result.insert(result.end(), bar, luma ? 1 : 128);
    for (int x = 0; x < width; x += 8) {
      // Eight samples become six. Index 3 is left out, so no pair joins the two halves of the
      // group, and the last one, 6 and 7, stays within the line.
      for (const int i : {0, 1, 2, 4, 5, 6}) result.push_back(Average(line[x + i], line[x + i + 1]));
    }
    result.insert(result.end(), bar, luma ? 1 : 128);
  }
  return result;
}

Bytes Stretched(const Buffer& picture, int height) {
  constexpr int kSources[8][2] = {{0, 0}, {1, 1}, {0, 2}, {1, 3}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  Bytes result;
  for (int y = 0; y < height; ++y) {
    const auto line = [&](int i) {
      return picture.data() + (height / 8 + y / 8 * 6 + kSources[y % 8][i]) * 1440;
    };
    for (int x = 0; x < 1440; ++x) result.push_back(Average(line(0)[x], line(1)[x]));
  }
  return result;
}

// The last record pairs 480 lines with 'P'. That works for UYVY, while I420 is refused when its
// height does not fit the format.
TEST(Adapt16vs9, InPlaceEqualsTheModel) {
  for (const ImgAdapt16vs9Param& p : {ImgAdapt16vs9Param{720, 576, 2, kI420, 'P'},
                                      {720, 480, 2, kI420, 'N'},
                                      {720, 576, 1, kUyvy, 'P'},
                                      {720, 480, 1, kUyvy, 'P'}}) {
    Buffer picture = Buffer::Random(PictureBytes(720, p.height, p.yuvType)), byPlain = picture;
    const Bytes expected = p.yuvType == kI420 ? Squeezed(picture, p.height) : Stretched(picture, p.height);
    const ImgAdapt16vs9Buffers buffers{picture.data()};
    ASSERT_EQ(Unit(IMG_ADAPT_16vs9, p).Process(&buffers, &buffers), kOk);
    EXPECT_SAME_BYTES(picture, expected);
    if (p.yuvType != kI420) continue;
    ImgAdapt16vs9SelectKernels(kPlainFeatures).squeezeI420(byPlain.data(), p.height);
    EXPECT_SAME_BYTES(byPlain, expected);
  }
}

// I420 has to come with image type 2 and UYVY with 1; each wrong pairing has a code of its own.
TEST(Adapt16vs9, RefusesBadRecords) {
  static constexpr ImgAdapt16vs9Param kGood{720, 576, 2, kI420, 'P'};
  ExpectRefusals(IMG_ADAPT_16vs9, kGood,
                 {
                     {0xC4200002, [](auto& p) { p.width = 704; }},
                     {0xC4200003, [](auto& p) { p.height = 288; }},
                     {0xC4200004, [](auto& p) { p.yuvType = IMG_YUV_YUYV; }},
                     {0xC4200005, [](auto& p) { p.imageType = 3; }},
                     {0xC4200006, [](auto& p) { p.yuvType = kUyvy; }},
                     {0xC4200007, [](auto& p) { p.imageType = 1; }},
                     {0xC4200008, [](auto& p) { p.tvFormat = 'p'; }},
                     {0xC4200003, [](auto& p) { p.height = 480; }},
                     {0xC4200003, [](auto& p) { p.tvFormat = 'N'; }},
                 });
}

// Output 1 is shorter than its neighbours, so the heights have to be honoured one by one.
constexpr ImgD1SplitParam kSplitPal{720, 576, {{352, 288}, {352, 240}, {352, 288}, {352, 288}}};
constexpr ImgD1SplitParam kSplitNtsc{720, 480, {{352, 240}, {352, 240}, {352, 240}, {352, 240}}};

TEST(D1Split, EverySampleComesFromItsPlace) {
  for (const ImgD1SplitParam& p : {kSplitPal, kSplitNtsc}) {
    const Buffer frame = Buffer::Random(1440 * p.inputHeight);
    Buffer outputs[4];
    ImgD1SplitBuffers buffers{frame.data(), {}};
    for (int i = 0; i < 4; ++i) {
      outputs[i] = Buffer(PictureBytes(352, p.outputs[i].height, kI420));
      buffers.outputs[i] = outputs[i].data();
    }
    Unit unit(IMG_YUV422_SPLIT, p);
    ASSERT_EQ(unit.Process(&buffers, &buffers), kOk);

    for (int i = 0; i < 4; ++i) {
      Bytes expected;
      const auto plane = [&](int subsampling, int firstByte) {
        for (uint32_t y = 0; y < p.outputs[i].height; y += subsampling) {
          for (int x = 0; x < 352; x += subsampling) {
            // Outputs 0 and 1 take the even lines and 2 and 3 the odd ones; the even outputs start
            // at column 8 and the odd at 360. Luma at 1, 1 of output 3 thus lies at 3 * 1440 + 2 *
            // 361 + 1 = 5043. Columns 0 to 7 and 712 to 719 are not used.
            expected.push_back(frame[(2 * y + i / 2) * 1440 + 2 * (x + (i % 2 ? 360 : 8)) + firstByte]);
          }
        }
      };
      // In UYVY, luma is at byte 1 of a pixel, U at byte 0 and V at byte 2 of a pair. A step of 2
      // both ways drops every other chroma line.
      plane(1, 1), plane(2, 0), plane(2, 2);
      EXPECT_SAME_BYTES(outputs[i], expected) << i;
    }
    // One absent output is enough to refuse the call, even on a unit that has just worked.
    buffers.outputs[1] = nullptr;
    EXPECT_EQ(unit.Process(&buffers, &buffers), 0xC1000057);
  }
}

// An output of 288 lines would need 576 input lines, and this picture has 480.
TEST(D1Split, RefusesBadRecords) {
  ExpectRefusals(IMG_YUV422_SPLIT, kSplitNtsc,
                 {
                     {0xC100004A, [](auto& p) { p.inputWidth = 704; }, 0xC1000050},
                     {0xC100004A, [](auto& p) { p.inputHeight = 0; }, 0xC1000050},
                     {0xC100004B, [](auto& p) { p.outputs[3].width = p.outputs[0].height = 0; }, 0xC1000051},
                     {0xC100004C, [](auto& p) { p.outputs[3].height = 120; }, 0xC1000052},
                     {0xC100004C, [](auto& p) { p.outputs[2].height = 288; }, 0xC1000052},
                 });
}

// MemSize is given the module and no record, so these figures have to hold for the largest picture
// too. They are exact, and a change in what a module asks for shows up here.
TEST(Convert, PoolSizesDoNotDependOnTheRecord) {
  EXPECT_EQ(MemSize(IMG_PN_CHANGE), 160U);
  EXPECT_EQ(MemSize(IMG_ADAPT_16vs9), 104U);
  EXPECT_EQ(MemSize(IMG_YUV422_SPLIT), 96U);
  EXPECT_EQ(MemSize(IMG_YUV420_TO_RGB), 88U);
  EXPECT_EQ(MemSize(IMG_RGBTOYUV), 262256U);
}

}  // namespace
}  // namespace ormix::test
