// Opens, sets and runs the modules behind a decoder.
#include "videounit/post_chain.h"

#include <cstring>

#include "dsp/picture.h"
#include "frame/extension.h"
#include "frame/handle.h"

namespace ormix {
namespace {

// Carries a decoded picture from the unit's buffers to the caller's. TakeBuffer comes first, then
// Open, which configures the modules; after that TrackSource and Run are called for the pictures,
// in this order, and SetParam may change the setup in between. The decoder writes into buffer A,
// or into B while deblocking is on, and the deblocker then moves the picture from B to A, where
// the scaler reads it. Source size and strides are shared state: a changed size marks them stale
// until the modules accept it.
constexpr int32_t kBufferAlignment = 16;
constexpr int32_t kDeblockQuantiser = 20;

// For the third argument that the modules require and do not read.
constexpr int kUnused = 0;

// A null handle means that the module has not been opened yet. An overlay first enabled by a later
// SetParam is therefore opened at that moment, from the same memory manager.
template <auto Open, auto SetParam, class Handle, class Param>
Status OpenOrSet(Handle*& handle, Param& param, VideoManageHandle* mem) {
  return handle ? SetParam(handle, &param) : Open(&handle, &param, mem);
}

// A module's parameters as they are now, to be put back if a later module refuses its own.
template <class Handle, class Param, auto GetStatus, auto SetParam>
class Snapshot {
 public:
  // With a null handle nothing is read, and Restore does nothing. A module that was first opened
  // during a refused change thus stays open, and the next attempt sets it instead of opening it
  // again.
  explicit Snapshot(Handle* handle) : handle_(handle) {
    if (handle_) GetStatus(handle_, &param_);
  }
  void Restore() {
    if (handle_) SetParam(handle_, &param_);
  }

 private:
  Handle* handle_;
  Param param_{};
};

bool IsCropBorder(const VidExtCropBorder* record) { return record && record->type == VID_EXT_CROP_BORDER; }

// Calls visit(recordField, resizerField) for each of the eleven values.
template <class Border, class Resizer, class Visit>
void PairCropBorder(Border& border, Resizer& resizer, Visit visit) {
  // One list serves both directions. The visitor's parameter types decide which side is written:
  // ResizerParam copies from the record, GetStatus copies back into it.
  visit(border.cutTop, resizer.cutTop);
  visit(border.cutBottom, resizer.cutBottom);
  visit(border.cutLeft, resizer.cutLeft);
  visit(border.cutRight, resizer.cutRight);
  visit(border.fillTop, resizer.fillTop);
  visit(border.fillBottom, resizer.fillBottom);
  visit(border.fillLeft, resizer.fillLeft);
  visit(border.fillRight, resizer.fillRight);
  visit(border.fillY, resizer.fillY);
  visit(border.fillU, resizer.fillU);
  visit(border.fillV, resizer.fillV);
}

ImgResizerParam ResizerParam(const VidUnitParam& p, uint32_t sourceImageType) {
  // Zeroing first matters: without a crop-border record, the cut and fill values all stay 0.
  ImgResizerParam resizer{};
  resizer.srcWidth = static_cast<int32_t>(p.decoder.width);
  resizer.srcHeight = static_cast<int32_t>(p.decoder.height);
  // The decoder's picture reaches the scaler as I420 whatever the output layout is.
  resizer.srcYuvType = IMG_YUV_I420;
  resizer.srcImageType = sourceImageType;
  resizer.dstWidth = static_cast<int32_t>(p.output.width);
  resizer.dstHeight = static_cast<int32_t>(p.output.height);
  resizer.dstYuvType = p.output.yuvType;
  resizer.dstImageType = p.output.imageType;
  if (IsCropBorder(p.cropBorder)) {
    PairCropBorder(*p.cropBorder, resizer,
                   [](uint32_t from, int32_t& to) { to = static_cast<int32_t>(from); });
  }
  return resizer;
}

template <class Param>
void DescribeBackground(Param& overlay, const VidUnitOutputParam& output) {
  overlay.bgWidth = static_cast<int32_t>(output.width);
  overlay.bgHeight = static_cast<int32_t>(output.height);
  overlay.imageType = output.imageType;
  overlay.interlaceMode = 0;
  // The overlay records name the layout field differently, so the right name is picked at compile
  // time.
  if constexpr (requires { overlay.bgYuvType; }) {
    overlay.bgYuvType = output.yuvType;
  } else {
    overlay.yuvType = output.yuvType;
  }
}

// A channel's record holds the head of the overlay's.
template <class Param, class Head>
Param OverlayParam(const Head& head, const VidUnitOutputParam& output) {
  Param param{};
  // This holds only while the channel's record has the same layout as the start of the overlay's.
  // What lies beyond it stays zero, apart from the background fields set next.
  std::memcpy(&param, &head, sizeof head);
  DescribeBackground(param, output);
  return param;
}

void DescribeSource(ImgMotionSurveilParam& motion, uint32_t width, uint32_t height, uint32_t imageType) {
  // Only the picture's description is replaced; the other detection settings in the record stay as
  // they were.
  motion.width = static_cast<int32_t>(width);
  motion.height = static_cast<int32_t>(height);
  motion.yuvType = IMG_YUV_I420;
  motion.imageType = imageType;
}

// Both filters work on tight pictures of one size.
ImgDeblockParam FilterParam(uint32_t width, uint32_t height) {
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  // Source and target get the same size and strides. For 640x480 the result is 640, 480, 640, 320,
  // twice.
  return {w, h, w, w / 2, w, h, w, w / 2};
}

}  // namespace

Status PostChain::TakeBuffer(VideoManageHandle* mem, const VidDecOpenParam& stream) {
  mem_ = mem;
  sourceWidth_ = stream.width;
  sourceHeight_ = stream.height;
  // An 800x600 video stream is decoded with 608 rows, so the buffer needs 800 * 608 = 486400 luma
  // samples and 729600 bytes in all. JPEG is left at 600 rows.
  const bool padded = stream.width == 800 && stream.height == 600 && stream.decoderType != JPEG_DEC;
  const uint64_t samples = uint64_t{stream.width} * (padded ? 608 : stream.height);
  bufferBytes_ = samples + samples / 2;
  // The size is tested before memory is asked for, and a picture over the limit gives the same
  // error as a failed allocation.
  bufferA_ = samples <= INT32_MAX ? TakeArray<uint8_t>(mem, bufferBytes_, kBufferAlignment) : nullptr;
  return bufferA_ ? kOk : ERR_VID_DEC_OPEN_MALLOC_DECOUT_IMAGE;
}

// The buffers are cleared because a decoder may report a picture that it has not wholly written.
Status PostChain::Open(VidUnitParam& param, bool withDeblock, bool withCrossFilter) {
  std::memset(bufferA_, 0, bufferBytes_);
  const ImgDeblockParam filter = FilterParam(sourceWidth_, sourceHeight_);
  const bool planar = param.output.yuvType == IMG_YUV_I420;
  // Deblocking is optional. If buffer B or the deblocker cannot be had, open goes on with
  // deblockOn_ false and the decoder writes straight into buffer A.
  if (withDeblock) bufferB_ = TakeArray<uint8_t>(mem_, bufferBytes_, kBufferAlignment);
  if (bufferB_) {
    std::memset(bufferB_, 0, bufferBytes_);
    // The deblocker is opened nowhere else. A chain opened with an output other than I420
    // therefore cannot deblock later, even if SetParam switches to I420.
    deblockOn_ = planar && ImgDeblockOpen(&deblock_, &filter, mem_) == kOk;
  }
  // Unlike the deblocker, a cross filter that was asked for and fails to open makes the whole open
  // fail.
  if (withCrossFilter && planar) ORMIX_TRY(ImgCrossFilterOpen(&crossFilter_, &filter, mem_));

  if (!IsOneOf(param.output.yuvType, IMG_YUV_I420, IMG_YUV_UYVY, IMG_YUV_I422, IMG_YUV_YUYV, IMG_YUV_NV12,
               IMG_YUV_NV21)) {
    return ERR_VID_DEC_OPEN_OUTPUT_YUVTYPE_UNSUPPORT;
  }
  ORMIX_TRY(Configure(param));
  // Configure has just put the caller's strides in force, so this must follow it.
  UseDefaultStrides();
  // The switches become 0 or 1 here. A motion mode of 2 is kept as 0 after open, whereas Configure
  // alone stores the value as given.
  enables_ = {enables_.logo == 1, enables_.banner == 1, enables_.bannerLogo == 1, enables_.motion == 1};
  if (enables_.motion) motionWord_ = param.motionWord;
  return kOk;
}

void PostChain::Close() {
  // The handles are tested one by one because an open may have stopped halfway, and because a
  // module that was not enabled has none.
  if (deblock_) ImgDeblockClose(deblock_);
  if (crossFilter_) ImgCrossFilterClose(crossFilter_);
  if (resizer_) ImgResizerClose(resizer_);
  if (logo_) ImgLogoClose(logo_);
  if (banner_) ImgBannerClose(banner_);
  if (bannerLogo_) ImgBannerLogoClose(bannerLogo_);
  if (motion_) ImgMotionSurveilClose(motion_);
  VideoManageFree(mem_, bufferA_);
  VideoManageFree(mem_, bufferB_);
}

Status PostChain::SetParam(VidUnitParam& param, bool withDeblock) {
  // The list is shorter than in Open: the two interleaved-chroma layouts, NV12 and NV21, are
  // refused here.
  if (!IsOneOf(param.output.yuvType, IMG_YUV_I420, IMG_YUV_UYVY, IMG_YUV_I422, IMG_YUV_YUYV)) {
    return ERR_VID_DEC_OPEN_OUTPUT_YUVTYPE_UNSUPPORT;
  }
  ORMIX_TRY(Configure(param));
  // The filter takes its size from the fields that Configure has just updated, so it cannot be
  // built earlier.
  const ImgDeblockParam filter = FilterParam(sourceWidth_, sourceHeight_);
  // The tests run from left to right, so the deblocker is touched only if it exists and the output
  // is I420. Its refusal turns deblocking off and is not an error.
  deblockOn_ = withDeblock && deblock_ && output_.yuvType == IMG_YUV_I420 &&
               ImgDeblockSetParam(deblock_, &filter) == kOk;
  if (enables_.motion == 1) motionByte_ = param.motionByte;
  return kOk;
}

Status PostChain::Configure(VidUnitParam& param) {
  // Without a field-mode extension, or with JPEG, the source is taken as whole frames.
  const auto* fieldMode = FindExtension<VidExtFieldMode>(param.decoder.extension, VID_EXT_FIELD_MODE);
  const bool hasFields = fieldMode && param.decoder.decoderType != JPEG_DEC;
  const uint32_t sourceImageType = hasFields ? fieldMode->srcImageType : uint32_t{IMG_IMAGE_FRAME};

  // The snapshots must be taken before ConfigureModules, which overwrites the modules' parameters
  // one after another. If the banner refuses, for example, the scaler and the logo have already
  // changed and are put back.
  Snapshot<ImgResizerHandle, ImgResizerParam, ImgResizerGetStatus, ImgResizerSetParam> resizer(resizer_);
  Snapshot<ImgLogoHandle, ImgLogoParam, ImgLogoGetStatus, ImgLogoSetParam> logo(logo_);
  Snapshot<ImgBannerHandle, ImgBannerParam, ImgBannerGetStatus, ImgBannerSetParam> banner(banner_);
  Snapshot<ImgMotionSurveilHandle, ImgMotionSurveilParam, ImgMotionSurveilGetStatus, ImgMotionSurveilSetParam>
      motion(motion_);
  if (const Status status = ConfigureModules(param, sourceImageType); status != kOk) {
    resizer.Restore();
    logo.Restore();
    banner.Restore();
    motion.Restore();
    return status;
  }

  // The chain's own fields change only after the modules have accepted, so the refusal path above
  // has none of them to undo.
  output_ = param.output;
  yStride_ = output_.yStride;
  uvStride_ = output_.uvStride;
  sourceWidth_ = param.decoder.width;
  sourceHeight_ = param.decoder.height;
  sourceImageType_ = sourceImageType;
  // The scaler has just been given this size, so the next picture needs no update unless it
  // differs.
  sourceStale_ = false;
  enables_ = {param.logoEnable, param.bannerEnable, param.bannerLogoEnable, param.motionMode};
  // Only the pointer is kept. The caller's result buffer must live as long as motion detection can
  // run.
  if (enables_.motion == 1) motionResult_ = param.motionResult;
  return kOk;
}

// The banner-logo comes last, because its status cannot be given back to it.
Status PostChain::ConfigureModules(VidUnitParam& param, uint32_t sourceImageType) {
  ImgResizerParam resizer = ResizerParam(param, sourceImageType);
  // The scaler is set up unconditionally, which is why Run and GetStatus use its handle without a
  // test.
  ORMIX_TRY(OpenOrSet<ImgResizerOpen, ImgResizerSetParam>(resizer_, resizer, mem_));
  if (param.logoEnable == 1) {
    const auto logo = OverlayParam<ImgLogoParam>(param.logo, param.output);
    ORMIX_TRY(OpenOrSet<ImgLogoOpen, ImgLogoSetParam>(logo_, logo, mem_));
  }
  if (param.bannerEnable == 1) {
    const auto banner = OverlayParam<ImgBannerParam>(param.banner, param.output);
    ORMIX_TRY(OpenOrSet<ImgBannerOpen, ImgBannerSetParam>(banner_, banner, mem_));
  }
  if (param.motionMode == 1) {
    if (!param.motion) return ERR_IMG_MOTINOSURVEIL_SELF_INIT_POINTER;
    // This writes the stream's size and format into the caller's motion record.
    DescribeSource(*param.motion, param.decoder.width, param.decoder.height, IMG_IMAGE_FRAME);
    ORMIX_TRY(OpenOrSet<ImgMotionSurveilOpen, ImgMotionSurveilSetParam>(motion_, *param.motion, mem_));
  }
  if (param.bannerLogoEnable != 1) return kOk;
  // The banner-logo record is used in place, so the caller's copy receives the background
  // description.
  DescribeBackground(param.bannerLogo, param.output);
  return OpenOrSet<ImgBannerLogoOpen, ImgBannerLogoSetParam>(bannerLogo_, param.bannerLogo, mem_);
}

Status PostChain::GetStatus(VidUnitParam& status) const {
  ImgResizerParam resizer{};
  ORMIX_TRY(ImgResizerGetStatus(resizer_, &resizer));
  status.output.yuvType = resizer.dstYuvType;
  status.output.imageType = resizer.dstImageType;
  status.output.width = static_cast<uint32_t>(resizer.dstWidth);
  status.output.height = static_cast<uint32_t>(resizer.dstHeight);
  // These are the strides in force, which can differ from the ones that the caller last gave.
  status.output.yStride = yStride_;
  status.output.uvStride = uvStride_;
  // The caller decides whether the border is reported, by attaching a record of the right type
  // beforehand. The pointer must therefore be set or null before the call.
  if (IsCropBorder(status.cropBorder)) {
    PairCropBorder(*status.cropBorder, resizer,
                   [](uint32_t& to, int32_t from) { to = static_cast<uint32_t>(from); });
  }

  ImgLogoParam logo{};
  ImgBannerParam banner{};
  status.logoEnable = enables_.logo;
  // Only the head that fits the channel's record is copied back. If the logo has no handle or
  // cannot answer, the caller's record is left alone and the call goes on.
  if (logo_ && ImgLogoGetStatus(logo_, &logo) == kOk) std::memcpy(&status.logo, &logo, sizeof status.logo);
  status.bannerEnable = enables_.banner;
  if (banner_ && ImgBannerGetStatus(banner_, &banner) == kOk)
    std::memcpy(&status.banner, &banner, sizeof status.banner);
  status.bannerLogoEnable = enables_.bannerLogo;
  // A failure here ends the call, unlike with the logo and the banner, since the module fills the
  // caller's record directly.
  if (bannerLogo_) ORMIX_TRY(ImgBannerLogoGetStatus(bannerLogo_, &status.bannerLogo));

  status.motionMode = enables_.motion;
  status.motionResult = motionResult_;
  status.motionWord = motionWord_;
  status.motionByte = motionByte_;
  return kOk;
}

void PostChain::ExpectStream(const VidDecOpenParam& stream) {
  if (stream.decoderType == JPEG_DEC) sourceImageType_ = IMG_IMAGE_FRAME;
  ExpectSource(stream.width, stream.height);
}

void PostChain::ExpectSource(uint32_t width, uint32_t height) {
  sourceWidth_ = width;
  sourceHeight_ = height;
  // The modules are not told yet; TrackSource does that when a picture arrives.
  sourceStale_ = true;
}

// Every decoder writes frames, so with a field mode the update runs for every picture.
Status PostChain::TrackSource(const VidDecOutput& decoded) {
  // A written type of 0 does not count as a change.
  const bool otherType = decoded.writtenImageType != 0 && decoded.writtenImageType != sourceImageType_;
  if (decoded.width != sourceWidth_ || decoded.height != sourceHeight_ || otherType)
    ExpectSource(decoded.width, decoded.height);
  // The flag outlives a failed update, so the next picture tries again. If 704x576 was expected
  // and 352x288 arrives, the new size is noted and the modules are updated before this picture is
  // scaled.
  return sourceStale_ ? VidUnitUpdateSourceSize() : kOk;
}

Status PostChain::VidUnitUpdateSourceSize() {
  if (enables_.motion == 1) {
    // The current settings are read back first, so that only the source description changes.
    ImgMotionSurveilParam motion{};
    ORMIX_TRY(ImgMotionSurveilGetStatus(motion_, &motion));
    DescribeSource(motion, sourceWidth_, sourceHeight_, sourceImageType_);
    ORMIX_TRY(ImgMotionSurveilSetParam(motion_, &motion));
  }
  ImgResizerParam resizer{};
  ORMIX_TRY(ImgResizerGetStatus(resizer_, &resizer));
  // Target size, crop and fill come from the scaler's own status and pass through unchanged.
  resizer.srcWidth = static_cast<int32_t>(sourceWidth_);
  resizer.srcHeight = static_cast<int32_t>(sourceHeight_);
  resizer.srcImageType = sourceImageType_;
  ORMIX_TRY(ImgResizerSetParam(resizer_, &resizer));
  UseDefaultStrides();
  // This is reached only when the updates above have succeeded; an earlier return leaves the flag
  // set.
  sourceStale_ = false;
  return kOk;
}

void PostChain::UseDefaultStrides() {
  const bool padded = output_.yuvType == IMG_YUV_I420;
  // Only I420 output keeps the caller's strides. For other layouts a width of 704 gives 704 and
  // 352, counted in samples, not bytes.
  yStride_ = padded ? output_.yStride : output_.width;
  uvStride_ = padded ? output_.uvStride : output_.width / 2;
}

Status PostChain::Run(uint8_t* target) const {
  if (enables_.motion == 1) {
    // Motion detection must come first, because the cross filter then changes the same buffer in
    // place.
    const ImgMotionSurveilInput input{DecoderTarget(), motionResult_};
    ORMIX_TRY(ImgMotionSurveilProcess(motion_, &input, &kUnused));
  }
  if (crossFilter_) ORMIX_TRY(VidUnitRunCrossFilter(DecoderTarget()));
  // This step also moves the picture from buffer B to A. Without it the scaler would read an old
  // picture.
  if (deblockOn_) ORMIX_TRY(VidUnitRunDeblock());

  const ImgPicture source{.y = bufferA_, .yStride = static_cast<int32_t>(sourceWidth_)};
  ImgPicture picture{.y = target, .yStride = static_cast<int32_t>(yStride_)};
  ORMIX_TRY(ImgResizerProcess(resizer_, &source, &picture));
  return VidUnitRunOverlays(picture);
}

// The two filters keep no state, so they are simply told each picture's size.
Status PostChain::VidUnitRunCrossFilter(uint8_t* picture) const {
  const auto is = [&](uint32_t width, uint32_t height) {
    return sourceWidth_ == width && sourceHeight_ == height;
  };
  // Other sizes pass through unfiltered, and that counts as success.
  if (!is(640, 480) && !is(800, 600) && !is(1024, 768)) return kOk;
  const ImgDeblockParam filter = FilterParam(sourceWidth_, sourceHeight_);
  ORMIX_TRY(ImgCrossFilterSetParam(crossFilter_, &filter));
  const YuvPlanes p = TightI420(picture, filter.width, filter.height);
  // Source and target are the same planes, so the filter works in place.
  const ImgCrossFilterPlanes planes{p.y.data, p.u.data, p.v.data, p.y.data, p.u.data, p.v.data};
  return ImgCrossFilterProcess(crossFilter_, &planes, &kUnused);
}

Status PostChain::VidUnitRunDeblock() const {
  const ImgDeblockParam filter = FilterParam(sourceWidth_, sourceHeight_);
  if (ImgDeblockSetParam(deblock_, &filter) != kOk) {
    // If the deblocker refuses the size, the picture still has to reach buffer A. It is copied
    // whole: 352x288 takes 152064 bytes. The cast to size_t comes first so that the product is not
    // computed in 32 bits.
    std::memcpy(bufferA_, bufferB_, size_t{sourceWidth_} * sourceHeight_ * 3 / 2);
    return kOk;
  }
  const YuvPlanes from = TightI420(bufferB_, filter.width, filter.height);
  const YuvPlanes to = TightI420(bufferA_, filter.width, filter.height);
  const ImgDeblockPlanes planes{from.y.data, from.u.data, from.v.data,      to.y.data,
                                to.u.data,   to.v.data,   kDeblockQuantiser};
  return ImgDeblockProcess(deblock_, &planes, &kUnused);
}

// They draw on the planes that the scaler wrote, but count a packed stride in bytes.
Status PostChain::VidUnitRunOverlays(ImgPicture picture) const {
  picture = CompletePicture(picture, output_.yuvType, static_cast<int32_t>(output_.height));
  // A packed 4:2:2 pixel takes two bytes, so 704 pixels become a stride of 1408.
  if (IsPacked(output_.yuvType)) picture.yStride = static_cast<int32_t>(2 * yStride_);
  // The order decides what lies on top: the logo covers the banner, and the banner-logo covers
  // both.
  if (enables_.banner == 1) ORMIX_TRY(ImgBannerProcessPrivate(banner_, &picture, &kUnused));
  if (enables_.logo == 1) ORMIX_TRY(ImgLogoProcessPrivate(logo_, &picture, &kUnused));
  if (enables_.bannerLogo == 1) ORMIX_TRY(ImgBannerLogoProcessPrivate(bannerLogo_, &picture, &kUnused));
  return kOk;
}

}  // namespace ormix
