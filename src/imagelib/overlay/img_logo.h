// The operations of IMG_LOGO, for the modules that draw with it. A watermark is an instance of another kind;
// it answers with IMG_LOGO's codes too.
#pragma once

#include "frame/module.h"
#include "imagelib/overlay/logo_kernels.h"
#include "ormix/overlay.h"

namespace ormix {

struct ImgLogoHandle;

// The pool that a logo takes, whatever its record.
inline constexpr uint32_t kLogoMemSize = 1224;

Status ImgLogoOpen(ImgLogoHandle** out, const ImgLogoParam* param, VideoManageHandle* mem);
Status ImgLogoProcess(ImgLogoHandle* handle, const ImgLogoPlanes* planes, const void* unused);
Status ImgLogoClose(ImgLogoHandle* handle);
Status ImgLogoSetParam(ImgLogoHandle* handle, const ImgLogoParam* param);
Status ImgLogoGetStatus(const ImgLogoHandle* handle, ImgLogoParam* status);
Status ImgLogoAnalyzeErrorCode(Status code, int32_t length, char* buffer);

// Process for a picture whose strides count bytes. unused must not be null.
Status ImgLogoProcessPrivate(ImgLogoHandle* handle, const ImgPicture* picture, const void* unused);

Status ImgLogoOpenAs(OverlayKind kind, ImgLogoHandle** out, const ImgLogoParam* param,
                     VideoManageHandle* mem);

// What open and setparam would answer to the record.
Status ImgLogoCheckParam(OverlayKind kind, const ImgLogoParam& p);

// What cuts in background pixels must be multiplied by for this record: half-size text counts its own.
Reduction ImgLogoCutUnits(const ImgLogoParam& param);

}  // namespace ormix
