// The constant lists of modules, which src/registry.cpp fills.
#pragma once

#include <span>

#include "frame/module.h"

namespace ormix {

// From the begin marker to the end marker, in the order of every walk. Null slots are skipped.
template <class Ops>
using Registry = std::span<const ModuleRecord<Ops>* const>;

extern const Registry<ImgModuleOps> kImgRegistry;
extern const Registry<VidDecOps> kVidDecRegistry;
extern const Registry<VidDecOps> kVidEncRegistry;

// Null when no record has the type id, or the first that has it is a marker.
template <class Ops>
const Ops* FindModule(Registry<Ops> registry, uint32_t typeId) {
  for (const ModuleRecord<Ops>* record : registry) {
    if (record && static_cast<uint32_t>(record->typeId) == typeId) return record->ops;
  }
  return nullptr;
}

}  // namespace ormix
