// The video decoder unit: one registered decoder with its post-processing chain.
#pragma once

#include "frame/module.h"
#include "ormix/decode.h"

namespace ormix {

struct VidUnitContext;

// A unit on a memory manager of its own. Only such a unit has a cross filter.
struct VidUnitHandle {
  VidUnitContext* context;
  VidUnitParam param;
};

// The pseudo decoder type under which the unit gives its own version text.
inline constexpr uint32_t kVidUnitSelfType = 6;

// A budget that does not fit 32 bits is answered as UINT32_MAX, which no pool can hold.
Status VidUnitGetMemSize(const VidUnitParam* param, uint32_t* bytes);
Status VidUnitGetMemSizeDirect(const VidUnitParam* param, uint32_t* bytes);

Status VidUnitOpen(VidUnitContext** out, VidUnitParam* param, VideoManageHandle* mem);
Status VidUnitClose(VidUnitContext* unit);

// *handle is null, or a block from malloc that the unit takes over.
Status VidUnitOpenOwnPool(VidUnitHandle** handle, VidUnitParam* param);
Status VidUnitCloseOwnPool(VidUnitHandle* handle);

Status VidUnitProcess(VidUnitContext* unit, const VidDecInput* in, VidDecOutput* out);
Status VidUnitSetParam(VidUnitContext* unit, VidUnitParam* param);
Status VidUnitGetStatus(const VidUnitContext* unit, VidUnitParam* status);
Status VidUnitGetVersion(char* buffer, int32_t length, uint32_t* textLength, uint32_t type);

}  // namespace ormix
