// The operations of IMG_RENOVATION, for IMG_GENERATE_IMAGE.
#pragma once

#include "frame/module.h"
#include "ormix/pattern.h"

namespace ormix {

// Lets another module hold a renovation handle by pointer and drive it through these calls, while
// the incomplete type keeps the layout private to its source file.
struct ImgRenovationHandle;

inline constexpr int32_t kRenovationMaxSide = 12288;
// Must equal the pool size of the handle's rules, which img_renovation.cpp asserts.
inline constexpr uint32_t kRenovationMemSize = 104;

Status ImgRenovationOpen(ImgRenovationHandle** out, const ImgRenovationParam* param, VideoManageHandle* mem);
Status ImgRenovationProcess(const ImgRenovationHandle* handle, ImgPicture* picture, const void* unused);
Status ImgRenovationClose(ImgRenovationHandle* handle);
Status ImgRenovationSetParam(ImgRenovationHandle* handle, const ImgRenovationParam* param);

}  // namespace ormix
