// The operations of IMG_BANNER_LOGO, for the modules that draw with it.
#pragma once

#include "frame/module.h"
#include "imagelib/overlay/logo_kernels.h"
#include "ormix/overlay.h"

namespace ormix {

struct ImgBannerLogoHandle;

// The pool that an instance takes with all its logos and banners, whatever its record.
inline constexpr uint32_t kBannerLogoMemSize = 56784;

// Open and setparam may overwrite pause distances in the record.
Status ImgBannerLogoOpen(ImgBannerLogoHandle** out, ImgBannerLogoParam* param, VideoManageHandle* mem);
Status ImgBannerLogoProcess(ImgBannerLogoHandle* handle, const ImgBannerPicture* in, const void* unused);
Status ImgBannerLogoClose(ImgBannerLogoHandle* handle);
// Allocates from the pool when a count grows beyond what it ever was.
Status ImgBannerLogoSetParam(ImgBannerLogoHandle* handle, ImgBannerLogoParam* param);
Status ImgBannerLogoGetStatus(const ImgBannerLogoHandle* handle, ImgBannerLogoParam* status);

// Process for a completed picture, whose strides count bytes. unused must not be null.
Status ImgBannerLogoProcessPrivate(ImgBannerLogoHandle* handle, const ImgPicture* picture,
                                   const void* unused);

// An instance of watermarks has no banners. It answers with this module's and IMG_LOGO's codes too.
Status ImgBannerLogoOpenAs(OverlayKind kind, ImgBannerLogoHandle** out, ImgBannerLogoParam* param,
                           VideoManageHandle* mem);

}  // namespace ormix
