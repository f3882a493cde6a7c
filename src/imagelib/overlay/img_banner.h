// The operations of IMG_BANNER, for the modules that draw with it.
#pragma once

#include "frame/module.h"
#include "ormix/overlay.h"

namespace ormix {

struct ImgBannerHandle;

// The pool that a banner takes, whatever its record.
inline constexpr uint32_t kBannerMemSize = 112;

Status ImgBannerOpen(ImgBannerHandle** out, const ImgBannerParam* param, VideoManageHandle* mem);
Status ImgBannerProcess(const ImgBannerHandle* handle, const ImgBannerPicture* in, const void* unused);
Status ImgBannerClose(ImgBannerHandle* handle);
Status ImgBannerSetParam(ImgBannerHandle* handle, const ImgBannerParam* param);
Status ImgBannerGetStatus(const ImgBannerHandle* handle, ImgBannerParam* status);
Status ImgBannerAnalyzeErrorCode(Status code, int32_t length, char* buffer);

// Process for a completed picture, whose strides count bytes. unused must not be null.
Status ImgBannerProcessPrivate(const ImgBannerHandle* handle, const ImgPicture* picture, const void* unused);

// What open and setparam would answer to the record.
Status ImgBannerAccepts(const ImgBannerParam& param);

}  // namespace ormix
