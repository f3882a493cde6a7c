// Finds extension records behind the extension pointer of a decoder's records.
#pragma once

#include <cstdint>

#include "ormix/decode.h"

namespace ormix {

// The last record of the given type in a VidExtList, or the single record if it has that type; else null.
template <class Record>
Record* FindExtension(void* extension, uint32_t type) {
  const auto hasType = [](const void* record, uint32_t wanted) {
    return record && *static_cast<const uint32_t*>(record) == wanted;
  };
  if (hasType(extension, VID_EXT_LIST_MARKER)) {
    const auto& list = *static_cast<const VidExtList*>(extension);
    for (int32_t i = list.items ? list.count : 0; i > 0; --i) {
      if (hasType(list.items[i - 1], type)) return static_cast<Record*>(list.items[i - 1]);
    }
  }
  return hasType(extension, type) ? static_cast<Record*>(extension) : nullptr;
}

}  // namespace ormix
