// Range-checked reads of header syntax elements.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "h264dec/bit_reader.h"
#include "ormix/status_h264.h"

namespace ormix::h264 {

// ue(v), stored only if it is at most `max`.
template <class T>
[[nodiscard]] bool ReadUeUpTo(H264DecBitReader& reader, uint32_t max, T* value) {
  const uint32_t code = reader.ReadUe();
  if (code > max) return false;
  *value = static_cast<T>(code);
  return true;
}

// se(v), stored only if it lies in `min` to `max`.
template <class T>
[[nodiscard]] bool ReadSeWithin(H264DecBitReader& reader, int32_t min, int32_t max, T* value) {
  const int32_t code = reader.ReadSe();
  if (code < min || code > max) return false;
  *value = static_cast<T>(code);
  return true;
}

// Beyond the end a parser has judged zeros, so its own verdict gives way.
inline Status UnlessTruncated(const H264DecBitReader& reader, Status status) {
  return reader.Overran() ? ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE : status;
}

}  // namespace ormix::h264
