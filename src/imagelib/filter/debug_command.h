// The "key=number" settings of a debug command.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace ormix {

// The decimal number after the key, which includes its "="; 0 if none follows. Nothing if the key is absent.
inline std::optional<int32_t> DebugSetting(const char* command, const char* key) {
  const char* found = std::strstr(command, key);
  if (!found) return std::nullopt;
  const int64_t value = std::strtoll(found + std::strlen(key), nullptr, 10);
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace ormix
