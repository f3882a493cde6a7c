// The SEI messages that matter: the recovery point, and the two private ones of our encoders.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "frame/status.h"
#include "h264dec/bit_reader.h"
#include "h264dec/stream/md5.h"

namespace ormix::h264 {

// What one SEI NAL unit says.
struct SeiMessages {
  bool codingModeSet;   // it has a coding-mode message, even if that names no known mode
  uint32_t codingMode;  // left as it is unless a known mode is named
  std::optional<Digest> digest;
  std::optional<uint8_t> recoveryFrameCount;
};

Status H264DecParseSei(H264DecBitReader reader, SeiMessages* messages);

// What a digest message in this input should carry; nothing if the input is too short to have one.
std::optional<Digest> InputDigest(std::span<const uint8_t> input);

}  // namespace ormix::h264
