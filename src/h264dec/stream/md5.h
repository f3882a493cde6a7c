// MD5 (RFC 1321), for the stream digest.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ormix::h264 {

using Digest = std::array<uint8_t, 16>;

Digest H264DecMd5(std::span<const uint8_t> message);

}  // namespace ormix::h264
