// IMG_RESIZER and its five wrappers, as a host sees them.
#include "model.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// Even, so a check for odd values lets it through, and two of them added in 32 bits wrap to -4,
// which an upper limit on the sum alone would miss.
constexpr int32_t kHuge = 0x7FFFFFFE;

Status Resize(Unit& unit, TestPicture& src, TestPicture& dst) {
  ImgPicture from = src.Descriptor(), to = dst.Descriptor();
  return unit.Process(&from, &to);
}

// Writes every byte, padding included, in groups of two pixels. Rows must hold an even number of
// pixels, so that each starts on a whole group.
void Paint(TestPicture& uyvy, uint8_t y, uint8_t u, uint8_t v) {
  const uint8_t group[] = {u, y, v, y};
  for (size_t i = 0; i < uyvy.bytes.size(); ++i) uyvy.bytes[i] = group[i % 4];
}

TEST(Resizer, RefusesBadRecords) {
  // Entries that break two fields also pin the order of the checks: with dstHeight and srcYuvType
  // both 0 the height's 0xC6A0000A must win, and a bad dstYuvType is reported before a bad
  // srcImageType.
  ExpectRefusals(IMG_RESIZER, Record({420, 32, 16}, {420, 48, 24}),
                 {
                     {0xC6A0002F, [](auto& p) { p.srcWidth = 49154; }},
                     {0xC6A0002F, [](auto& p) { p.cutLeft = p.cutRight = INT32_MIN; }},
                     {0xC6A00030, [](auto& p) { p.dstWidth = 47; }},
                     {0xC6A00030,
                      [](auto& p) {
                        // The cut leaves 49152 source columns, so the source's 0xC6A0002F no
                        // longer applies and the destination's 49154 is what gets refused.
                        p = Record({422, 49154, 2}, {420, 49154, 2}), p.cutLeft = 2;
                      }},
                     {0xC6A00004,
                      [](auto& p) {
                        // With 42012 on both sides a width of 12290 is already refused, far below
                        // the 49154 that the entries above need. The next entry does the same for
                        // the destination.
                        p = Record({42012, 12290, 2}, {42012, 16, 2});
                      }},
                     {0xC6A00009,
                      [](auto& p) {
                        p = Record({42012, 16, 2}, {42012, 12290, 2});
                      }},
                     {0xC6A00005, [](auto& p) { p.srcHeight = 32768; }},
                     {0xC6A00005, [](auto& p) { p.srcHeight = 18, p.srcImageType = 2; }},
                     {0xC6A0000A, [](auto& p) { p.dstHeight = 0, p.srcYuvType = 0; }},
                     {0xC6A00007, [](auto& p) { p.srcYuvType = p.dstYuvType = 444; }},
                     {0xC6A0000C, [](auto& p) { p.dstYuvType = p.srcImageType = 0; }},
                     {0xC6A00008, [](auto& p) { p.srcImageType = p.dstImageType = 4; }},
                     {0xC6A0000D, [](auto& p) { p.dstImageType = 0; }},
                     {0xC6A0001C, [](auto& p) { p.cutTop = p.cutBottom = 8; }},
                     {0xC6A0001C, [](auto& p) { p.cutTop = p.cutBottom = kHuge; }},
                     {0xC6A0001C, [](auto& p) { p.cutTop = p.srcImageType = 2; }},
                     {0xC6A0001D, [](auto& p) { p.cutLeft = -2; }},
                     {0xC6A0001D, [](auto& p) { p.cutLeft = p.cutRight = kHuge; }},
                     {0xC6A0001A, [](auto& p) { p.fillTop = p.marginBottom = kHuge; }},
                     {0xC6A0001A, [](auto& p) { p.marginTop = p.dstImageType = 2; }},
                     {0xC6A0001A, [](auto& p) { p.srcImageType = p.dstImageType = 3, p.dstHeight = 26; }},
                     {0xC6A0001A, [](auto& p) { p.srcImageType = p.dstImageType = 3, p.fillBottom = 2; }},
                     {0xC6A0001B, [](auto& p) { p.marginLeft = 1; }},
                     {0xC6A0001B, [](auto& p) { p.fillLeft = p.marginRight = kHuge; }},
                     {0xC6A0001E, [](auto& p) { p.fillY = 256; }},
                     {0xC6A0001F, [](auto& p) { p.fillU = -1; }},
                     {0xC6A00020, [](auto& p) { p.fillV = 256; }},
                     {0xC6A0002B, [](auto& p) { p.dstYuvType = 42012; }},
                 });
}

TEST(Resizer, RefusesBadPicturesWithoutWriting) {
  Unit unit(IMG_RESIZER, Record({422, 32, 16}, {420, 16, 8}));
  // before is copied from dst ahead of any call, so the comparison at the end catches a write by
  // any of the refused ones.
  TestPicture src(422, 32, 16), dst(420, 16, 8), before = dst;
  const auto process = [&](uint8_t* from, int32_t srcStride, uint8_t* to, int32_t dstStride) {
    ImgPicture source{.y = from, .yStride = srcStride}, destination{.y = to, .yStride = dstStride};
    return unit.Process(&source, &destination);
  };
  uint8_t *in = src.bytes.data(), *out = dst.bytes.data();
  // Each call but the last repairs the fault just reported and leaves a later one in place. That
  // fixes the order: source stride, destination stride, source pointer, destination pointer, and
  // finally one buffer used for both.
  EXPECT_EQ(process(nullptr, 31, out, 15), 0xC6A00006);
  EXPECT_EQ(process(nullptr, 32, out, 15), 0xC6A0000B);
  EXPECT_EQ(process(nullptr, 32, nullptr, 16), 0xC6A0000F);
  EXPECT_EQ(process(in, 32, nullptr, 16), 0xC6A00010);
  EXPECT_EQ(process(out, 32, out, 16), 0xC6A00011);
  EXPECT_SAME_BYTES(dst.bytes, before.bytes);
}

TEST(Resizer, GetStatusLeavesTheReservedWordsAlone) {
  const ImgResizerExt ext{0xAAAA, 0x5555};
  ImgResizerParam p{32, 24, 420, 1, 2,  4,  6,  8,  {}, 64, 48, 420, 1,
                    2,  4,  6,   8, 10, 12, 14, 16, 1,  2,  3,  {},  &ext};
  Unit unit(IMG_RESIZER, p);
  ImgResizerParam status{};
  // These words were still zero when the unit was built. Setting them to 77 in both records now
  // makes the comparison fail if GetStatus writes its own values over them, while all the other
  // fields must be filled in to match p.
  p.reserved1[1] = status.reserved1[1] = p.reserved2[4] = status.reserved2[4] = 77;
  ASSERT_EQ(unit.GetStatus(&status), kOk);
  EXPECT_EQ(std::memcmp(&status, &p, sizeof p), 0);
}

TEST(Resizer, LosslessRoundTripsThroughOneUnit) {
  // Each trip ends in the layout it began with, so its last picture can be compared with start
  // byte for byte. Chroma survives the change to a format with a chroma row per line, because
  // repeated rows can be dropped again on the way back.
  const std::vector<Format> trips[] = {
      {{42012}, {42021}, {420}},
      {{42021}, {42012}, {420, 0, 0, 2}, {420}},
      {{4201}, {420}, {422}, {420}, {4221}, {420}},
      {{420, 0, 0, 2}, {420, 0, 0, 3}},
  };
  TestPicture start(420, 70, 12);
  // The first record enlarges a tiny picture and has nothing in common with the trips, so every
  // later conversion depends on SetParam replacing it completely.
  Unit unit(IMG_RESIZER, Record({420, 2, 2}, {420, 4, 4}));
  for (const std::vector<Format>& trip : trips) {
    Format from{420, 70, 12};
    TestPicture picture = start;
    for (Format to : trip) {
      // The table leaves the sizes at 0 or out; no step of a trip may scale, so each takes the
      // size of the one before.
      to.width = from.width, to.height = from.height;
      const ImgResizerParam p = Record(from, to);
      ASSERT_EQ(unit.SetParam(&p), kOk);
      // Seed 2 differs from start's default of 1, so that samples a conversion fails to write do
      // not pass for the right ones.
      TestPicture next(to.yuvType, to.width, to.height, 0, false, 2);
      ASSERT_EQ(Resize(unit, picture, next), kOk);
      picture = next;
      from = to;
    }
    EXPECT_SAME_BYTES(picture.bytes, start.bytes);
  }
}

TEST(Resizer, YuyvToNv12TakesTheLumaStrideForAnUnsetChromaStride) {
  ImgResizerParam p = Record({4201, 16, 8}, {42012, 24, 12});
  p.marginTop = 4;
  Unit unit(IMG_RESIZER, p);
  // expected starts as a copy of dst, so the margin and the padding, which neither call should
  // touch, compare equal as well.
  TestPicture src(4201, 16, 8), dst(42012, 24, 12, 4), expected = dst;
  ASSERT_EQ(Resize(unit, src, expected), kOk);
  // The first call had no chroma pointers at all; this one gives them but leaves the chroma stride
  // 0. Both must use the luma stride of 24 + 4 = 28, or the chroma rows would land elsewhere.
  ImgPicture from = src.Descriptor(), to{dst.bytes.data(), &dst.At(1, 0, 0), &dst.At(2, 0, 0), dst.stride, 0};
  ASSERT_EQ(unit.Process(&from, &to), kOk);
  EXPECT_SAME_BYTES(dst.bytes, expected.bytes);
}

TEST(Resizer, FlagsSceneChangesAcrossSetParam) {
  // Each flag compares a picture with the one before it. The luma limit is no fixed difference:
  // 100 to 120 is no scene change, but 60 to 80 is. In the last row luma stays at 1 while U rises
  // and V falls by 20, so their sum is unchanged and the two must be looked at separately.
  const struct {
    uint8_t y, u, v;
    uint32_t flag;
  } pictures[] = {{0, 0, 0, 0},       {128, 128, 128, 1}, {128, 128, 128, 0}, {100, 128, 128, 1},
                  {120, 128, 128, 0}, {60, 128, 128, 1},  {80, 128, 128, 1},  {20, 128, 128, 1},
                  {1, 128, 128, 0},   {1, 148, 108, 1}};
  ImgResizerParam p = Record({422, 720, 8}, {420, 720, 8});
  Unit unit(IMG_RESIZER, p);
  TestPicture src(422, 720, 8), dst(420, 720, 8, 16);
  ImgPicture from = src.Descriptor(), to = dst.Descriptor();
  for (const auto& picture : pictures) {
    Paint(src, picture.y, picture.u, picture.v);
    // Neither expected value is 7, so a call that leaves the flag unwritten fails here.
    to.sceneFlag = 7;
    ASSERT_EQ(unit.Process(&from, &to), kOk);
    EXPECT_EQ(to.sceneFlag, picture.flag) << "picture " << &picture - pictures;
    // Switches between 1 and 2, so that the record really changes after every picture and the
    // remembered one has to outlive SetParam.
    p.dstImageType = 3 - p.dstImageType;
    ASSERT_EQ(unit.SetParam(&p), kOk);
  }

  // With a destination of 704 columns the call still succeeds but leaves the flag as it was set.
  p.dstWidth = 704;
  ASSERT_EQ(unit.SetParam(&p), kOk);
  to.sceneFlag = 7;
  ASSERT_EQ(unit.Process(&from, &to), kOk);
  EXPECT_EQ(to.sceneFlag, 7U);
}

TEST(Resizer, SumsOfTallPicturesDoNotOverflow) {
  Unit unit(IMG_YUV422_TO_YUV420, ImgYuv422ToYuv420Param{720, 2, 1, 720, 2, 1});
  // 720 * 23400 * 255 is 4296240000. In 32 bits that would wrap to 1272704, an average below 1,
  // and a white picture would look black. The buffers are sized for the tall picture and serve the
  // small one too.
  Buffer input(720 * 23400 * 2, 255), output(720 * 23400 * 3 / 2);  // luma adds up to just over 2^32
  const ImgBufferPair buffers{input.data(), output.data()};
  ImgYuv422ToYuv420Output result{};
  ASSERT_EQ(unit.Process(&buffers, &result), kOk);
  // The small white picture counts as a change and becomes the one to compare with. The tall one
  // is just as white, so its flag is 0 only if the sum keeps its full value.
  EXPECT_EQ(result.sceneFlag, 1U);
  const ImgYuv422ToYuv420Param tall{720, 23400, 1, 720, 23400, 1};
  ASSERT_EQ(unit.SetParam(&tall), kOk);
  ASSERT_EQ(unit.Process(&buffers, &result), kOk);
  EXPECT_EQ(result.sceneFlag, 0U);
}

// The luma strides must match the padding that ExpectLikeResizer gives its pictures: 32 + 4 = 36
// for the source and 48 + 6 = 54 for the destination. kConvert has no strides and is run without
// padding.
constexpr ImgZoomParam kZoom{32, 16, 36, 18, 420, 1, 48, 24, 54, 27, 420, 2, 1};
constexpr ImgZoomUyvyParam kZoomUyvy{32, 16, 36, 3, 48, 24, 54, 1, 2, 4, 6, 8, 99};
constexpr ImgAptZoomParam kAptZoom{32, 24, 36, 18, 420, 48, 40, 54, 422, 2, 1, 4, 8, 12, 0, 99};
constexpr ImgYuv422ToYuv420Param kConvert{32, 16, 3, 48, 24, 3};

ImgResizerParam Banded(ImgResizerParam p, int top, int bottom, int left, int right) {
  p.fillTop = top, p.fillBottom = bottom, p.fillLeft = left, p.fillRight = right;
  p.fillY = 1, p.fillU = p.fillV = 128;
  return p;
}

// Gives the wrapper's output record, if it has one. sameBuffer is its answer to one buffer for both pictures.
template <class Param>
ImgYuv422ToYuv420Output ExpectLikeResizer(uint32_t typeId, const Param& param, const ImgResizerParam& inner,
                                          bool padded, Status sameBuffer) {
  SCOPED_TRACE(typeId);
  TestPicture src(inner.srcYuvType, inner.srcWidth, inner.srcHeight, padded ? 4 : 0);
  TestPicture dst(inner.dstYuvType, inner.dstWidth, inner.dstHeight, padded ? 6 : 0), expected = dst;
  Unit resizer(IMG_RESIZER, inner), wrapper(typeId, param);
  EXPECT_EQ(Resize(resizer, src, expected), kOk);

  Param status{}, refused = param;
  // After this refusal the wrapper must still report the old record, and the later Process calls
  // must still work by it.
  refused.srcHeight = 40000;
  EXPECT_NE(wrapper.SetParam(&refused), kOk);
  EXPECT_EQ(wrapper.GetStatus(&status), kOk);
  // For IMG_ZOOM the last four bytes are left out, since GetStatus does not fill in zoomType.
  EXPECT_EQ(std::memcmp(&status, &param, sizeof param - (typeId == IMG_ZOOM ? 4 : 0)), 0);

  // The nines mark fields that a wrapper does not write.
  ImgYuv422ToYuv420Output output{9, 9};
  const ImgBufferPair buffers{src.bytes.data(), dst.bytes.data()}, same{dst.bytes.data(), dst.bytes.data()};
  // This comes before the real conversion and uses dst itself, so damage outside the area written
  // later would show in the comparison of bytes.
  EXPECT_EQ(wrapper.Process(&same, &output), sameBuffer);
  // Saved before the next call can change output, so the caller sees what a refused Process wrote.
  const ImgYuv422ToYuv420Output afterRefusal = output;
  EXPECT_EQ(wrapper.Process(&buffers, &output), kOk);
  EXPECT_SAME_BYTES(dst.bytes, expected.bytes);
  return afterRefusal;
}

TEST(ResizerWrappers, DoWhatTheResizerDoes) {
  // The last argument shows whose code comes back for a shared buffer: the first two wrappers have
  // their own, the others pass on the resizer's 0xC6A00011.
  ExpectLikeResizer(IMG_ZOOM, kZoom, Record({420, 32, 16}, {420, 48, 24, 2}), true, 0xC0E00014);
  ExpectLikeResizer(IMG_YUV422_ZOOM, kZoomUyvy, Banded(Record({422, 32, 16, 3}, {422, 48, 24}), 2, 4, 6, 8),
                    true, 0xC5200010);
  ExpectLikeResizer(IMG_APT_ZOOM_MOD, kAptZoom, Banded(Record({420, 32, 24, 2}, {422, 48, 40}), 12, 0, 4, 8),
                    true, 0xC6A00011);

  const auto toI420 = ExpectLikeResizer(IMG_YUV422_TO_YUV420, kConvert,
                                        Record({422, 32, 16, 3}, {420, 48, 24, 3}), false, 0xC6A00011);
  // Even the refused call fills in the record here, with dstImageType 3 and sceneFlag 0. In the
  // other direction, below, sceneFlag keeps its 9.
  EXPECT_EQ(std::pair(toI420.dstImageType, toI420.sceneFlag), std::pair(3U, 0U));
  const auto toUyvy = ExpectLikeResizer(IMG_YUV420_TO_YUV422, kConvert,
                                        Record({420, 32, 16, 3}, {422, 48, 24, 3}), false, 0xC6A00011);
  EXPECT_EQ(std::pair(toUyvy.dstImageType, toUyvy.sceneFlag), std::pair(3U, 9U));
}

TEST(ResizerWrappers, ZoomGetStatusSkipsTheZoomType) {
  ImgZoomParam status{.zoomType = 77};
  // The unit was built with zoomType 1, so 77 survives only if GetStatus skips the field.
  ASSERT_EQ(Unit(IMG_ZOOM, kZoom).GetStatus(&status), kOk);
  EXPECT_EQ(status.zoomType, 77U);
}

TEST(ResizerWrappers, RefuseBadRecordsInOrder) {
  // Many entries also break the field that the next one tests, which chains the checks together: a
  // bad dstWidth is reported before a bad srcHeight, that before dstHeight, and that before
  // srcYStride. When a check moves, its neighbours in the list need another look.
  ExpectRefusals(IMG_ZOOM, kZoom,
                 {
                     {0xC0E00004, [](auto& p) { p.srcWidth = p.dstWidth = 12290; }},
                     {0xC0E0000A, [](auto& p) { p.dstWidth = p.srcHeight = 0; }},
                     {0xC0E00005, [](auto& p) { p.srcHeight = p.dstHeight = 3; }},
                     {0xC0E0000B, [](auto& p) { p.dstHeight = p.srcYStride = 3; }},
                     {0xC0E00006, [](auto& p) { p.srcYStride = 30; }},
                     {0xC0E00007, [](auto& p) { p.srcUvStride = p.dstYStride = 19; }},
                     {0xC0E0000C, [](auto& p) { p.dstYStride = 46; }},
                     {0xC0E0000D, [](auto& p) { p.dstUvStride = 28; }},
                     {0xC0E00008, [](auto& p) { p.srcYuvType = p.dstYuvType = 422; }},
                     {0xC0E0000E, [](auto& p) { p.dstYuvType = p.srcImageType = 0; }},
                     {0xC0E00009, [](auto& p) { p.srcImageType = p.dstImageType = 4; }},
                     {0xC0E0000F, [](auto& p) { p.dstImageType = 0; }},
                     {0xC0E00010, [](auto& p) { p.zoomType = 3; }},
                 },
                 CheckedIn::kGetMemSize);
  ExpectRefusals(IMG_YUV422_ZOOM, kZoomUyvy,
                 {
                     {0xC5200003, [](auto& p) { p.srcWidth = p.dstWidth = 12290; }},
                     {0xC5200004, [](auto& p) { p.dstWidth = p.srcHeight = 0; }},
                     {0xC5200005, [](auto& p) { p.srcHeight = p.dstHeight = 6146; }},
                     {0xC5200006, [](auto& p) { p.dstHeight = 6146; }},
                     {0xC5200007, [](auto& p) { p.srcStride = p.dstStride = 31; }},
                     {0xC5200008, [](auto& p) { p.dstStride = p.topBlack = 47; }},
                     {0xC5200018, [](auto& p) { p.topBlack = p.bottomBlack = 3; }},
                     {0xC5200019, [](auto& p) { p.bottomBlack = p.leftBlack = -2; }},
                     {0xC520001A, [](auto& p) { p.leftBlack = p.rightBlack = 1; }},
                     {0xC520001B, [](auto& p) { p.rightBlack = p.srcImageType = 5; }},
                     {0xC520000B, [](auto& p) { p.srcImageType = p.dstImageType = 0; }},
                     {0xC520000C, [](auto& p) { p.dstImageType = 4; }},
                 },
                 CheckedIn::kGetMemSize);
  // The offsets are also judged together. leftOffset 24 passes the check that refuses 32, but with
  // kAptZoom's rightOffset of 8 it adds up to 32 and gets another code. In the same way
  // bottomOffset 12 meets topOffset 12 and reaches 24.
  ExpectRefusals(IMG_APT_ZOOM_MOD, kAptZoom,
                 {
                     {0xC4E00008, [](auto& p) { p.srcWidth = p.srcHeight = 0; }},
                     {0xC4E00009, [](auto& p) { p.srcHeight = 26; }},
                     {0xC4E0000A, [](auto& p) { p.srcYStride = 30; }},
                     {0xC4E0000B, [](auto& p) { p.srcUvStride = p.dstWidth = 19; }},
                     {0xC4E0000C, [](auto& p) { p.dstWidth = p.dstHeight = 1; }},
                     {0xC4E0000D, [](auto& p) { p.dstHeight = p.dstYStride = 1; }},
                     {0xC4E0000E, [](auto& p) { p.dstYStride = p.leftOffset = 2; }},
                     {0xC4E00002, [](auto& p) { p.leftOffset = 32; }},
                     {0xC4E00003, [](auto& p) { p.rightOffset = 2; }},
                     {0xC4E00004, [](auto& p) { p.leftOffset = 24; }},
                     {0xC4E00005, [](auto& p) { p.topOffset = -4; }},
                     {0xC4E00006, [](auto& p) { p.bottomOffset = 24; }},
                     {0xC4E00007, [](auto& p) { p.bottomOffset = 12; }},
                     {0xC4E0000F, [](auto& p) { p.srcYuvType = p.dstYuvType = 4221; }},
                     {0xC4E00010, [](auto& p) { p.dstYuvType = 4221; }},
                     {0xC4E00012, [](auto& p) { p.srcImageType = 3, p.srcHeight = 25; }},
                     {0xC4E00013, [](auto& p) { p.dstImageType = 3; }},
                 },
                 CheckedIn::kGetMemSize);
  ExpectRefusals(IMG_YUV420_TO_YUV422, kConvert, {{0xC1000031, [](auto& p) { p.dstImageType = 2; }}},
                 CheckedIn::kGetMemSize);
}

TEST(ResizerWrappers, PassTheResizersRefusalsOn) {
  // The bands are even and positive, so the wrapper's own checks on them pass and the resizer
  // refuses their sum, with the code it gives for its own fillTop.
  ExpectRefusals(IMG_YUV422_ZOOM, kZoomUyvy,
                 {{0xC6A0001A, [](auto& p) { p.topBlack = p.bottomBlack = kHuge; }},
                  {0xC6A00024, [](auto& p) { p.srcImageType = 2; }}});
  // The side offsets 4 and 8 use up all 12 columns and leave none for the picture.
  ExpectRefusals(IMG_APT_ZOOM_MOD, kAptZoom, {{0xC6A0001B, [](auto& p) { p.dstWidth = 12; }}});
  ExpectRefusals(IMG_YUV422_TO_YUV420, kConvert, {{0xC6A00004, [](auto& p) { p.srcWidth = 0; }}});
}

}  // namespace
}  // namespace ormix::test
