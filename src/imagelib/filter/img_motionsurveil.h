// The operations of IMG_MOTION_DETECT, for the video decoder unit.
#pragma once

#include "frame/module.h"
#include "ormix/filter.h"

namespace ormix {

// Declares the operations that the module table also points to, so that they can be called
// directly. The handle's type stays incomplete here: callers hold a pointer from open, pass it to
// the other calls and end with close.
struct ImgMotionSurveilHandle;

Status ImgMotionSurveilOpen(ImgMotionSurveilHandle** out, const ImgMotionSurveilParam* param,
                            VideoManageHandle* mem);
// `unused` must not be null.
Status ImgMotionSurveilProcess(ImgMotionSurveilHandle* handle, const ImgMotionSurveilInput* input,
                               const void* unused);
Status ImgMotionSurveilClose(ImgMotionSurveilHandle* handle);
Status ImgMotionSurveilSetParam(ImgMotionSurveilHandle* handle, const ImgMotionSurveilParam* param);
Status ImgMotionSurveilGetStatus(const ImgMotionSurveilHandle* handle, ImgMotionSurveilParam* status);
Status ImgMotionSurveilDebug(ImgMotionSurveilHandle* handle, const char* command);
// Needs no handle, so the pool can be sized before open.
Status ImgMotionSurveilGetMemSize(const ImgMotionSurveilParam* param, uint32_t* bytes);

}  // namespace ormix
