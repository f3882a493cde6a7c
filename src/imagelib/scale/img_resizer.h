// The operations of IMG_RESIZER and its plane scaler, for the modules that are built on them.
#pragma once

#include "dsp/plane.h"
#include "frame/module.h"
#include "ormix/scale.h"

namespace ormix {

struct ImgResizerHandle;

// The pool that a resizer takes, whatever its record.
inline constexpr uint32_t kResizerMemSize = 176;

Status ImgResizerOpen(ImgResizerHandle** out, const ImgResizerParam* param, VideoManageHandle* mem);
// Of the two descriptors, only dst->sceneFlag is ever written.
Status ImgResizerProcess(ImgResizerHandle* handle, const ImgPicture* src, ImgPicture* dst);
Status ImgResizerClose(ImgResizerHandle* handle);
Status ImgResizerSetParam(ImgResizerHandle* handle, const ImgResizerParam* param);
Status ImgResizerGetStatus(const ImgResizerHandle* handle, ImgResizerParam* status);
Status ImgResizerAnalyzeErrorCode(Status code, int32_t length, char* buffer);

// Bilinear, with weights truncated to eighths: the same bytes on every processor. Needs no work memory.
void ImgResizerScalePlane(ConstPlane src, Plane dst);

}  // namespace ormix
