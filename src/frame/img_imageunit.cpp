// The eight exports: they find a module, give each unit a memory manager, and forward the host's calls.
#include "frame/img_imageunit.h"

#include <algorithm>

#include "frame/registry.h"

// Opens image modules by type id and passes the host's calls on to their operation tables.
// ImageUnitOpen looks the module up, ImageUnitOpenModule sizes a pool for it, and OpenOnManager
// puts the unit's handle into that pool before the module opens on the same manager. Later calls
// on a unit go through its ops pointer with the module's own handle. Closing runs backwards:
// module, handle, manager. Version and error-text queries need no unit.
struct ImageUnitHandle {
  void* module;
  ormix::VideoManageHandle* mem;
  const ormix::ImgModuleOps* ops;
};

namespace ormix {
namespace {

constexpr int32_t kUnitAlignment = 32;

constexpr StatusText kTexts[] = {ORMIX_SELF_STATUS(ORMIX_STATUS_TEXT)};

// The first module in registry order that answers kOk wins. Any other answer moves on to the next
// module, so a text too long for the buffer also ends as "not found".
Status ImageUnitAnalyzeModuleErrorCode(Status code, int32_t length, char* buffer) {
  for (const ImgModuleRecord* record : kImgRegistry) {
    if (!record || !record->ops || !record->ops->analyzeerrorcode) continue;
    if (record->ops->analyzeerrorcode(code, length, buffer) == kOk) return kOk;
  }
  return ERR_IMG_SELF_ERROR_CODE_NOT_FOUND;
}

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Version: video.imageunit_v300.010"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_SELF_GET_VERSION_HANDLE,
    .versionNoLength = ERR_IMG_SELF_GET_VERSION_POINTER,
    .versionTooShort = ERR_IMG_SELF_GET_VERSION_LENGTH,
};

// Frees nothing on failure: the unit lives in the pool, which the caller gives back with the
// manager.
Status OpenOnManager(ImageUnitHandle** out, void* param, const ImgModuleOps& ops, VideoManageHandle* mem) {
  auto* unit = static_cast<ImageUnitHandle*>(VideoManageMalloc(mem, sizeof(ImageUnitHandle), kUnitAlignment));
  if (!unit) return ERR_IMG_SELF_OPEN_MALLOC_HANDLE;
  *unit = {nullptr, mem, &ops};
  ORMIX_TRY(ops.open(&unit->module, param, mem));
  *out = unit;
  return kOk;
}

}  // namespace

Status ImageUnitOpenModule(ImageUnitHandle** unit, void* param, const ImgModuleOps& ops) {
  if (!ops.open || !ops.process || !ops.setparam || !ops.close || !ops.getmemsize) {
    return ERR_IMG_SELF_OPEN_FUNCTION;
  }
  // The size must be known before the manager opens, because the pool cannot grow afterwards.
  uint32_t moduleBytes = 0;
  if (ops.getmemsize(param, &moduleBytes) != kOk) return ERR_IMG_SELF_GET_IMG_MEMSIZE;

  // The manager refuses anything above 2^31 - 1, so a sum that does not fit may saturate.
  const uint64_t poolSize = moduleBytes + PoolCost(sizeof(ImageUnitHandle), kUnitAlignment);
  const VideoManageOpenParam memParam{{}, static_cast<uint32_t>(std::min<uint64_t>(poolSize, UINT32_MAX))};
  VideoManageHandle* mem = nullptr;
  if (VideoManageOpen(&mem, &memParam) != 0) return ERR_IMG_SELF_OPEN_MALLOC_INIT;

  const Status status = OpenOnManager(unit, param, ops, mem);
  if (status != kOk) VideoManageClose(mem);
  return status;
}

}  // namespace ormix

using namespace ormix;

OrmixStatus ImageUnitOpen(ImageUnitHandle** unit, const void* param, void* /*reserved*/, uint32_t typeId) {
  if (!unit || !param) return ERR_IMG_SELF_OPEN_PARAM;
  const ImgModuleOps* ops = FindModule(kImgRegistry, typeId);
  if (!ops) return ERR_IMG_SELF_TYPE;
  // A few modules write into their open record, and their headers say so.
  return ImageUnitOpenModule(unit, const_cast<void*>(param), *ops);
}

OrmixStatus ImageUnitClose(ImageUnitHandle* unit) {
  if (!unit) return ERR_IMG_SELF_CLOSE_HANDLE;
  // If the module fails to close, the unit and its manager stay as they are.
  ORMIX_TRY(unit->ops->close(unit->module));
  // Read before the free, because the unit itself is a block of this manager.
  VideoManageHandle* mem = unit->mem;
  if (VideoManageFree(mem, unit) != 0) return ERR_IMG_SELF_CLOSE_FREE;
  return VideoManageClose(mem) == 0 ? kOk : ERR_IMG_SELF_CLOSE_CLOSE;
}

// The three pointers pass through untyped; the module's Forward wrapper converts them to the types
// its operation takes.
OrmixStatus ImageUnitProcess(ImageUnitHandle* unit, void* first, void* second, void* third) {
  return unit ? unit->ops->process(unit->module, first, second, third) : ERR_IMG_SELF_PROCESS_HANDLE;
}

OrmixStatus ImageUnitSetParam(ImageUnitHandle* unit, void* first, void* second, void* third) {
  return unit ? unit->ops->setparam(unit->module, first, second, third) : ERR_IMG_SELF_SETPARAM_HANDLE;
}

OrmixStatus ImageUnitGetStatus(ImageUnitHandle* unit, void* first, void* second, void* third) {
  return unit ? unit->ops->getstatus(unit->module, first, second, third) : ERR_IMG_SELF_GETSTATUS_HANDLE;
}

OrmixStatus ImageUnitDebug(ImageUnitHandle* unit, const char* command) {
  if (!unit) return ERR_IMG_SELF_DEBUG_HANDLE;
  // This operation is optional, so a module without it gets a code of its own.
  return unit->ops->debug ? unit->ops->debug(unit->module, command) : ERR_IMG_SELF_DEBUG_TYPE;
}

OrmixStatus ImageUnitGetVersion(char* buffer, int32_t bufferLength, uint32_t* textLength, uint32_t typeId) {
  if (typeId == IMG_SELF) return ModuleGetVersion(kInfo, buffer, bufferLength, textLength);
  const ImgModuleOps* ops = FindModule(kImgRegistry, typeId);
  if (!ops) return ERR_IMG_SELF_TYPE;
  return ops->getversion ? ops->getversion(buffer, bufferLength, textLength) : ERR_IMG_SELF_VERSION;
}

OrmixStatus ImageUnitAnalyzeErrorCode(void* /*reserved*/, OrmixStatus code, int32_t bufferLength,
                                      char* buffer) {
  if (!buffer) return ERR_IMG_SELF_ANALYZE_ERROR_CODE_HANDLE;
  // The frame's own codes come first. If its table lacks the code or the text does not fit, the
  // modules are still asked.
  if (ModuleAnalyzeErrorCode(kInfo, code, bufferLength, buffer) == kOk) return kOk;
  return ImageUnitAnalyzeModuleErrorCode(code, bufferLength, buffer);
}
