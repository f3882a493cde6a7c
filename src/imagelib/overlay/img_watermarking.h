// What the two watermark modules share. They are IMG_LOGO and IMG_BANNER_LOGO under another facility.
#pragma once

#include "frame/status.h"
#include "ormix/overlay.h"

namespace ormix {

// The watermark modules' code for one of IMG_LOGO or IMG_BANNER_LOGO: the lists are numbered alike.
constexpr Status WatermarkStatus(Status status) {
  return status == kOk ? kOk : status - ERR_IMG_LOGO_OPEN_POINTER + ERR_IMG_WATERMARKING_OPEN_POINTER;
}
static_assert(WatermarkStatus(ERR_IMG_LOGO_END) == ERR_IMG_WATERMARKING_END);
static_assert(WatermarkStatus(ERR_IMG_BANNERLOGO_END) == ERR_IMG_LOGOWATERMARKING_END);

Status ImgWatermarkingAnalyzeErrorCode(Status code, int32_t length, char* buffer);

}  // namespace ormix
