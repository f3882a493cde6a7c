// The part of ImageUnitOpen that follows the registry look-up.
#pragma once

#include "frame/module.h"

namespace ormix {

Status ImageUnitOpenModule(ImageUnitHandle** unit, void* param, const ImgModuleOps& ops);

}  // namespace ormix
