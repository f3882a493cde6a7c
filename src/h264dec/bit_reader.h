// The bit reader of one NAL unit, shared by the header parsers and CAVLC.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "dsp/bit_reader.h"

namespace ormix::h264 {

// Reads an RBSP (emulation prevention already removed).
class H264DecBitReader : public BitReader {
 public:
  // What ReadUe() gives for 32 or more leading zeros; no code has this value.
  static constexpr uint32_t kBadCode = UINT32_MAX;

  H264DecBitReader() = default;
  H264DecBitReader(const uint8_t* data, size_t size) : BitReader(data, size) {
    while (size > 0 && data[size - 1] == 0) --size;
    if (size > 0) stopBit_ = 8 * size - 1 - static_cast<size_t>(std::countr_zero(data[size - 1]));
  }

  // ue(v), exact over its whole range of 0 to 2^32 - 2.
  uint32_t ReadUe() {
    const uint64_t window = Window();
    const int zeros = std::countl_zero(window | 1);
    const int length = 2 * zeros + 1;
    if (length > kWindowBits) [[unlikely]] {
      Skip(static_cast<size_t>(zeros));
      return zeros < 32 ? Read(zeros + 1) - 1 : kBadCode;
    }
    Skip(static_cast<size_t>(length));
    return static_cast<uint32_t>(window >> (64 - length)) - 1;
  }

  // se(v); a bad code gives INT32_MIN, which no code has.
  int32_t ReadSe() {
    const uint32_t code = ReadUe();
    const uint32_t magnitude = (code >> 1) + (code & 1);
    return static_cast<int32_t>((code & 1) != 0 ? magnitude : 0U - magnitude);
  }

  // more_rbsp_data(): whether any bit is left before the rbsp_stop_one_bit.
  bool MoreData() const { return BitPosition() < stopBit_; }

 private:
  size_t stopBit_ = 0;  // bit position
};

}  // namespace ormix::h264
