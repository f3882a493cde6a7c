// What happens to a decoded picture on its way to the caller's buffer: motion detection, cross filter,
// deblocking, scaler, banner, logo and banner-logo, in this order.
#pragma once

#include <cstdint>

#include "imagelib/filter/img_crossfilter.h"
#include "imagelib/filter/img_deblock.h"
#include "imagelib/filter/img_motionsurveil.h"
#include "imagelib/overlay/img_banner.h"
#include "imagelib/overlay/img_bannerlogo.h"
#include "imagelib/overlay/img_logo.h"
#include "imagelib/scale/img_resizer.h"
#include "ormix/decode.h"

namespace ormix {

// Starts zeroed. Close is needed whatever else has succeeded.
class PostChain {
 public:
  // Buffer A is what the scaler reads. While deblocking is on, the decoder writes into buffer B instead.
  Status TakeBuffer(VideoManageHandle* mem, const VidDecOpenParam& stream);
  Status Open(VidUnitParam& param, bool withDeblock, bool withCrossFilter);
  void Close();

  // A refusal leaves the chain as it was, so that the caller's buffer keeps its old layout.
  Status SetParam(VidUnitParam& param, bool withDeblock);
  Status GetStatus(VidUnitParam& status) const;

  uint8_t* DecoderTarget() const { return deblockOn_ ? bufferB_ : bufferA_; }
  uint32_t SourceWidth() const { return sourceWidth_; }
  uint32_t SourceHeight() const { return sourceHeight_; }

  // Notes a new decoder's stream, which the modules learn of with its first picture at the latest.
  void ExpectStream(const VidDecOpenParam& stream);
  Status TrackSource(const VidDecOutput& decoded);
  Status Run(uint8_t* target) const;

 private:
  // As the last record gave them; only 1 means on.
  struct Enables {
    uint32_t logo, banner, bannerLogo, motion;
  };

  Status Configure(VidUnitParam& param);
  Status ConfigureModules(VidUnitParam& param, uint32_t sourceImageType);
  void ExpectSource(uint32_t width, uint32_t height);
  Status VidUnitUpdateSourceSize();
  void UseDefaultStrides();
  Status VidUnitRunCrossFilter(uint8_t* picture) const;
  Status VidUnitRunDeblock() const;
  Status VidUnitRunOverlays(ImgPicture picture) const;

  VideoManageHandle* mem_;
  uint8_t *bufferA_, *bufferB_;
  uint64_t bufferBytes_;

  ImgMotionSurveilHandle* motion_;
  ImgCrossFilterHandle* crossFilter_;
  ImgDeblockHandle* deblock_;
  ImgResizerHandle* resizer_;
  ImgBannerHandle* banner_;
  ImgLogoHandle* logo_;
  ImgBannerLogoHandle* bannerLogo_;

  VidUnitOutputParam output_;
  uint32_t yStride_, uvStride_;  // of the caller's picture, as in force
  uint32_t sourceWidth_, sourceHeight_, sourceImageType_;
  Enables enables_;
  uint8_t* motionResult_;
  uint32_t motionWord_;
  uint8_t motionByte_;
  bool deblockOn_;
  bool sourceStale_;  // the scaler and the motion detector have not accepted the source size
};

}  // namespace ormix
