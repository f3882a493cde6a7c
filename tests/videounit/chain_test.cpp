// A channel's post-processing against direct output that is passed by hand through separately opened modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "dsp/picture.h"
#include "imagelib/filter/img_crossfilter.h"
#include "imagelib/filter/img_deblock.h"
#include "ormix/scale.h"
#include "support/channels.h"
#include "support/decoder.h"
#include "support/h264_writer.h"
#include "videounit/vid_videounit.h"

namespace ormix::test {
namespace {

constexpr int kOutWidth = 96, kOutHeight = 64;

Bytes Deblocked(Bytes picture, int w, int h) {
  const Manager mem(4096);
  const ImgDeblockParam param{w, h, w, w / 2, w, h, w, w / 2};
  ImgDeblockHandle* filter = nullptr;
  // A size that the filter refuses gives the picture back unfiltered. This is what the channel is
  // expected to deliver as well, so one expression serves for streams of either kind.
  if (ImgDeblockOpen(&filter, &param, mem) != kOk) return picture;
  Bytes filtered(picture.size());
  const YuvPlanes from = TightI420(picture.data(), w, h), to = TightI420(filtered.data(), w, h);
  const ImgDeblockPlanes planes{from.y.data, from.u.data, from.v.data, to.y.data, to.u.data, to.v.data, 20};
  EXPECT_EQ(ImgDeblockProcess(filter, &planes, &planes), kOk);
  return filtered;
}

// Runs the resizer alone, with the channel's output layout and image type but the fixed 96 x 64
// size and tight lines. Whatever the channel's own stride is, the caller has to add any padding.
// Of the crop record only cutLeft, fillBottom and fillV are passed on, so a test that sets other
// borders must extend the copy here.
Buffer Scaled(Bytes picture, int w, int h, const VidUnitParam& channel,
              uint32_t imageType = IMG_IMAGE_FRAME) {
  const VidUnitOutputParam& o = channel.output;
  ImgResizerParam p{.srcWidth = w,
                    .srcHeight = h,
                    .srcYuvType = IMG_YUV_I420,
                    .srcImageType = imageType,
                    .dstWidth = kOutWidth,
                    .dstHeight = kOutHeight,
                    .dstYuvType = o.yuvType,
                    .dstImageType = o.imageType};
  if (const VidExtCropBorder* border = channel.cropBorder) {
    p.cutLeft = static_cast<int32_t>(border->cutLeft);
    p.fillBottom = static_cast<int32_t>(border->fillBottom);
    p.fillV = static_cast<int32_t>(border->fillV);
  }
  // A packed layout needs two bytes per pixel and I420 one and a half: 12288 against 9216 bytes.
  Buffer scaled(kOutWidth * kOutHeight * (IsPacked(o.yuvType) ? 4 : 3) / 2);
  const ImgPicture from{.y = picture.data(), .yStride = w}, to{.y = scaled.data(), .yStride = kOutWidth};
  ImgPicture target = to;
  EXPECT_EQ(Unit(IMG_RESIZER, p).Process(&from, &target), kOk);
  return scaled;
}

// The three overlays overlap, so that their order shows.
class Overlays {
 public:
  // Fills the channel's overlay records and opens the same three modules separately. It changes
  // the channel, so it has to run before the record goes to Channels, and with the output layout
  // already chosen. The logo record points into image_ and weights_, so this object must stay in
  // place and alive while the channel is in use.
  explicit Overlays(VidUnitParam& channel) {
    const VidUnitOutputParam& o = channel.output;
    ImgBannerParam banner{40, 20,  10,        10,         kOutWidth,   kOutHeight, 200,      30,
                          30, 128, kOutWidth, kOutHeight, o.imageType, 0,          o.yuvType};
    ImgLogoParam logo{.image = image_.data(),
                      .bgWeight = weights_.data(),
                      .logoWidth = 32,
                      .logoHeight = 16,
                      .logoYuvType = o.yuvType,
                      .top = 16,
                      .left = 24,
                      .refWidth = kOutWidth,
                      .refHeight = kOutHeight,
                      .bgWidth = kOutWidth,
                      .bgHeight = kOutHeight,
                      .imageType = o.imageType,
                      .bgYuvType = o.yuvType};
    channel.bannerEnable = channel.logoEnable = channel.bannerLogoEnable = 1;
    // The size copied is that of the channel's own field, so the module's record must match it in
    // layout up to that length.
    std::memcpy(&channel.banner, &banner, sizeof channel.banner);
    std::memcpy(&channel.logo, &logo, sizeof channel.logo);
    channel.bannerLogo.bannerCount = 1;
    channel.bannerLogo.banners[0] = {20, 30, 20, 36, kOutWidth, kOutHeight, 0, 0, 250, 99};

    // The channel's record leaves the background's size and layout unset, because the channel is
    // to take them from its output. The separately opened module has no such source, so its copy
    // states them.
    ImgBannerLogoParam both = channel.bannerLogo;
    both.bgWidth = kOutWidth, both.bgHeight = kOutHeight, both.imageType = o.imageType,
    both.yuvType = o.yuvType;
    banner_.emplace(IMG_BANNER, banner);
    logo_.emplace(IMG_LOGO, logo);
    bannerLogo_.emplace(IMG_BANNER_LOGO, both);
  }

  Buffer DrawnOn(Buffer picture) {
    const YuvPlanes p = TightI420(picture.data(), kOutWidth, kOutHeight);
    uint8_t* planes[] = {p.y.data, p.u.data, p.v.data};
    // Each module draws in place on the result of the one before. The order of this list is the
    // order expected from the channel, and since the overlays overlap, a swap would change the
    // samples.
    for (Unit* unit : {&*banner_, &*logo_, &*bannerLogo_}) EXPECT_EQ(unit->Process(planes, planes), kOk);
    return picture;
  }

 private:
  Buffer image_ = Buffer::Random(32 * 16 * 2, 1), weights_ = Buffer::Random(32 * 16 * 2, 2);
  std::optional<Unit> banner_, logo_, bannerLogo_;
};

// Feeds a stream to the channel and to a direct one, and calls check(decoded, width, height) for each
// picture.
template <class Check>
void Feed(Channels& unit, const Stream& stream, Check check) {
  // The direct channel gives the untouched decoded picture and sets the pace: the loop ends when
  // it reports its end. The two channels get the same input in each round and have to agree on the
  // status, also in rounds that give no picture.
  Channels direct({ChannelParam(stream, &kDirectMode)});
  const VidDecOutput &out = unit.out.outputs[0], &plain = direct.out.outputs[0];
  int pictures = 0;
  for (size_t i = 0; !plain.endFlag; ++i) {
    // Once the stream is used up the inputs are empty, which makes Decode send the end flag and
    // drains the pictures still held back.
    const auto input =
        i < stream.inputs.size() ? std::span<const uint8_t>(stream.inputs[i]) : std::span<const uint8_t>();
    // Each input has its own stamp, so a picture that comes out late or reordered shows which
    // input it belongs to.
    unit.in.inputs[0].timeStamp = direct.in.inputs[0].timeStamp = static_cast<int64_t>(100 + i);
    const Status status = direct.Decode(0, input);
    ASSERT_EQ(unit.Decode(0, input), status);
    if (status != kOk) continue;
    ASSERT_TRUE(out.width == plain.width && out.height == plain.height && out.timeStamp == plain.timeStamp);
    check(Bytes(plain.picture, plain.picture + plain.width * plain.height * 3 / 2), plain.width,
          plain.height);
    ++pictures;
  }
  // Without this, a stream that decoded to nothing would pass, as check would never run.
  EXPECT_GT(pictures, 0);
}

TEST(PostChain, EqualsTheModulesRunByHandAcrossSizeChangesAndAReopen) {
  VidUnitParam channel = ChannelParam(H264_DEC, 352, 288, kOutWidth, kOutHeight);
  VidExtCropBorder border{.type = VID_EXT_CROP_BORDER, .cutLeft = 8, .fillBottom = 6, .fillV = 200};
  channel.cropBorder = &border;
  channel.mode = &kDeblockMode;
  Overlays overlays(channel);
  Channels unit({channel});
  ASSERT_EQ(unit.OpenStatus(), kOk);
  unit.in.inputs[0].mbInfoFlag = 1;  // with no buffer for it

  // The deblocking filter refuses the cropped stream's size.
  for (const char* name : {"h264/main-pyramid.264", "h264/cropped.264", "h264/pcm.264"}) {
    Feed(unit, Stream::Small(name), [&](const Bytes& picture, int w, int h) {
      // The expected order of the stages is deblocking at the stream's size, then scaling, then
      // the overlays at the output size.
      ASSERT_SAME_BYTES(unit.pictures[0], overlays.DrawnOn(Scaled(Deblocked(picture, w, h), w, h, channel)))
          << name;
    });
  }

  // A width of 96 so far keeps deblocking on for 128 x 112; the same record again turns it off.
  channel.decoder = {MPEG4_DEC, 0, 128, 112};
  for (const bool deblocked : {true, false}) {
    ASSERT_EQ(unit.SetParam({channel}), kOk);
    Feed(unit, Stream::Small("mpeg4/simple.m4v"), [&](const Bytes& picture, int w, int h) {
      ASSERT_SAME_BYTES(
          unit.pictures[0],
          overlays.DrawnOn(Scaled(deblocked ? Deblocked(picture, w, h) : picture, w, h, channel)));
    });
  }
}

TEST(PostChain, OverlaysFollowTheStrideAndTheLayout) {
  const Stream stream = Stream::Small("jpeg/420.jpg");
  for (const uint32_t yuvType : {IMG_YUV_I420, IMG_YUV_UYVY}) {
    VidUnitParam channel = ChannelParam(JPEG_DEC, 128, 96, kOutWidth, kOutHeight);
    channel.output.yuvType = yuvType;
    Overlays overlays(channel);
    Channels unit({channel});
    // The stride grows only after the overlay records were filled and the unit was opened, so the
    // channel itself has to bring the new stride to its overlay modules.
    channel.output.yStride = kOutWidth + 16;
    ASSERT_EQ(unit.SetParam({channel}), kOk);
    Feed(unit, stream, [&](const Bytes& picture, int w, int h) {
      // Every line of either layout grows by a sixth.
      const Buffer tight = overlays.DrawnOn(Scaled(picture, w, h, channel));
      Bytes padded;
      for (size_t at = 0; at < tight.size();) {
        // A UYVY line has 192 bytes; an I420 line has 96 in luma, up to offset 6144, and 48 in
        // chroma. With the sixth added they become 224, 112 and 56.
        const size_t line = IsPacked(yuvType)             ? 2 * kOutWidth
                            : at < kOutWidth * kOutHeight ? kOutWidth
                                                          : kOutWidth / 2;
        padded.insert(padded.end(), tight.begin() + at, tight.begin() + at + line);
        // The added bytes are zeros, so the comparison also fails if the channel writes between
        // the lines.
        padded.resize(padded.size() + line / 6);
        at += line;
      }
      EXPECT_SAME_BYTES(unit.pictures[0], padded);
    });
  }
}

TEST(PostChain, TheFieldModeAndMotionDetectionReachTheirModules) {
  VidUnitParam channel = ChannelParam(MPEG4_DEC, 128, 96, kOutWidth, kOutHeight);
  VidExtFieldMode fields{VID_EXT_FIELD_MODE, IMG_IMAGE_INTERLEAVED};
  ImgMotionSurveilParam motion{.sensitivity = 1, .regionCount = 1, .regions = {{0, 0, 128, 96}}};
  uint8_t result = 9, expected = 9;
  channel.decoder.extension = &fields;
  channel.motionMode = 1;
  channel.motion = &motion;
  channel.motionResult = &result;
  Channels unit({channel});
  // Opening the channel fills in the caller's motion record, which started without a width. The
  // detector below is opened from that same record and depends on this.
  ASSERT_EQ(motion.width, 128);

  // The channel learns of the field mode through the decoder's extension. A detector on its own
  // has no such source and needs it in its record.
  motion.imageType = IMG_IMAGE_INTERLEAVED;
  Unit detector(IMG_MOTION_DETECT, motion);
  int alarms = 0;
  Feed(unit, Stream::Small("mpeg4/far-vectors.m4v"), [&](const Bytes& picture, int w, int h) {
    ASSERT_SAME_BYTES(unit.pictures[0], Scaled(picture, w, h, channel, IMG_IMAGE_INTERLEAVED));
    const ImgMotionSurveilInput input{picture.data(), &expected};
    ASSERT_EQ(detector.Process(&input, &input), kOk);
    EXPECT_EQ(result, expected);
    alarms += result;
  });
  // Equal results would prove little if no picture ever raised an alarm.
  EXPECT_GT(alarms, 0);

  // JPEG pictures are frames, even if only the decoder took the record.
  VidUnitParam refused = channel;
  refused.decoder.decoderType = JPEG_DEC;
  // The zero width gets the record refused, yet the decoder has already switched to JPEG by then,
  // which the next feed relies on. The output settings stay those of the old record, so the
  // expected picture is still scaled with channel.
  refused.output.width = 0;
  ASSERT_NE(unit.SetParam({refused}), kOk);
  Feed(unit, Stream::Small("jpeg/420.jpg"), [&](const Bytes& picture, int w, int h) {
    EXPECT_SAME_BYTES(unit.pictures[0], Scaled(picture, w, h, channel));
  });
}

TEST(PostChain, ARefusedSizeStaysRefusedAndARefusedRecordChangesNothing) {
  const Stream whole = Stream::Small("jpeg/420.jpg"), smaller = Stream::Small("jpeg/edge-mcus.jpg");
  VidUnitParam channel = ChannelParam(JPEG_DEC, 128, 96, kOutWidth, kOutHeight);
  // Cutting 110 columns is possible for the larger picture but not for the smaller one, so a
  // single channel meets both an accepted and a refused size.
  VidExtCropBorder border{.type = VID_EXT_CROP_BORDER, .cutLeft = 110};
  channel.cropBorder = &border;
  Overlays overlays(channel);
  Channels unit({channel});
  const auto check = [&](const Bytes& picture, int w, int h) {
    EXPECT_SAME_BYTES(unit.pictures[0], overlays.DrawnOn(Scaled(picture, w, h, channel)));
  };

  // Decoded twice because the second picture no longer brings a new size. It must be refused
  // again, and not go through a resizer that was never set up for it.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(unit.Decode(0, smaller.inputs[0]), ERR_IMG_RESIZER_CUTPOINT_ILLEGAL);
  Feed(unit, whole, check);

  VidUnitParam larger = channel;
  // The record changes the output, the logo and both kinds of banner at once. Any part that took
  // effect before the refusal would show in the next feed, which still expects the old settings.
  larger.output = {IMG_YUV_I420, IMG_IMAGE_FRAME, 640, 480, 640, 320};
  larger.logo.top = larger.banner.fgTop = 400;
  larger.bannerLogo.bannerCount = 37;
  EXPECT_EQ(unit.SetParam({larger}), ERR_IMG_MULTIDEC_SETPARAM_DECSETPARAM);
  Feed(unit, whole, check);

  unit.in.inputs[0].noPost = 1;
  // With noPost set, the channel still decodes and reports size and time stamp, which Feed goes on
  // comparing, but it must leave the picture buffer alone. The fill value shows whether it did.
  std::ranges::fill(unit.pictures[0], 5);
  Feed(unit, whole, [&](const Bytes&, int, int) { EXPECT_EQ(unit.pictures[0][0], 5); });
}

TEST(PostChain, GetStatusGivesWhatIsInForce) {
  VidUnitParam channel = ChannelParam(MPEG4_DEC, 128, 96, kOutWidth, kOutHeight);
  // The border values all differ, so two fields swapped on the way in or out would fail the
  // comparison.
  VidExtCropBorder border{VID_EXT_CROP_BORDER, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22},
      readBack{VID_EXT_CROP_BORDER};
  channel.cropBorder = &border;
  channel.output.yuvType = IMG_YUV_UYVY;
  channel.output.yStride = 200;
  const Overlays overlays(channel);
  Channels unit({channel, ChannelParam(Stream::Small("jpeg/420.jpg"), &kDirectMode)});

  const auto status = std::make_unique<ImgMultiDecStatus>();
  const VidUnitParam& got = status->channels[0];
  // The caller supplies the border record, with its type set, and GetStatus fills it through this
  // pointer.
  status->channels[0].cropBorder = &readBack;
  // The direct channel has a code of its own in statuses, and the call as a whole returns another.
  // The first channel's answer must be complete nevertheless.
  EXPECT_EQ(unit.GetStatus(*status), 0xC5400012);
  EXPECT_EQ(status->statuses[0], kOk);
  EXPECT_EQ(status->statuses[1], 0xC6A00017);
  EXPECT_EQ(std::memcmp(&readBack, &border, sizeof border), 0);
  EXPECT_EQ(std::memcmp(&got.banner, &channel.banner, sizeof got.banner), 0);
  // The record asked for a stride of 200, but after opening the stride in force is the output
  // width, 96. A wider one has to come through SetParam, as in
  // OverlaysFollowTheStrideAndTheLayout.
  EXPECT_TRUE(got.decoder.decoderType == MPEG4_DEC && got.output.yuvType == IMG_YUV_UYVY &&
              got.output.yStride == kOutWidth);
  // Overlays never sets bannerLogo.bgWidth in the channel's record, so the value read back shows
  // that the channel derived it from its output.
  EXPECT_TRUE(got.logoEnable == 1 && got.logo.left == 24 && got.bannerLogo.bgWidth == kOutWidth &&
              got.motionMode == 0);
}

// I_PCM pictures, so that the decoded samples are known.
TEST(OwnPool, TheCrossFilterRunsAtItsSizesOnly) {
  VidUnitParam channel = ChannelParam(H264_DEC, 800, 600, kOutWidth, kOutHeight);
  VidUnitHandle* handle = nullptr;
  ASSERT_EQ(VidUnitOpenOwnPool(&handle, &channel), kOk);
  // Both sizes are whole macroblocks, 40 x 30 and 40 x 29, and fit the 800 x 600 channel. They
  // differ only in height, and the cross filter is expected for the first alone.
  for (const auto& [w, h] : {std::pair(640, 480), {640, 464}}) {
    Buffer picture = Buffer::Random(w * h * 3 / 2), scaled(kOutWidth * kOutHeight * 3 / 2);
    const H264Sps sps{.widthMbs = static_cast<uint32_t>(w / 16), .heightMbs = static_cast<uint32_t>(h / 16)};
    // The slice's default deblockingIdc of 1 turns the loop filter off, so the decoder returns
    // exactly the random samples. A single IDR picture in the default profile comes out at once,
    // which is why one call is enough.
    const Bytes data = Join(
        {sps.Write(), H264Pps{}.Write(), H264Slice{.idr = true, .frame = picture.data()}.Write(sps, {})});
    const VidDecInput in = InputOf(data);
    VidDecOutput out{scaled.data()};
    ASSERT_EQ(VidUnitProcess(handle->context, &in, &out), kOk);

    // The filter works in place and overwrites the source samples. It must therefore run after the
    // stream has been written from them, and before Scaled makes the expected picture.
    if (h == 480) {
      const Manager mem(4096);
      const ImgCrossFilterParam param{w, h, w, w / 2, w, h, w, w / 2};
      const YuvPlanes p = TightI420(picture.data(), w, h);
      const ImgCrossFilterPlanes planes{p.y.data, p.u.data, p.v.data, p.y.data, p.u.data, p.v.data};
      ImgCrossFilterHandle* filter = nullptr;
      ASSERT_EQ(ImgCrossFilterOpen(&filter, &param, mem), kOk);
      ASSERT_EQ(ImgCrossFilterProcess(filter, &planes, &planes), kOk);
    }
    EXPECT_SAME_BYTES(scaled, Scaled({picture.begin(), picture.end()}, w, h, channel));
  }
  EXPECT_EQ(VidUnitCloseOwnPool(handle), kOk);
}

}  // namespace
}  // namespace ormix::test
