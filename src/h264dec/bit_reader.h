// The bit reader of one NAL unit, shared by the header parsers and CAVLC.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ormix::h264 {

// The eight bytes at `offset` as a big-endian word; bytes at or beyond `size` read as zero.
inline uint64_t LoadBigEndian(const uint8_t* data, size_t size, size_t offset) {
  uint64_t word = 0;
  if (offset + sizeof word <= size) [[likely]] {
    std::memcpy(&word, data + offset, sizeof word);
    return __builtin_bswap64(word);
  }
  for (int shift = 56; offset < size; shift -= 8) word |= uint64_t{data[offset++]} << shift;
  return word;
}

// Reads an RBSP (emulation prevention already removed). It never touches a byte beyond the end and
// yields zeros there, so a parser reads on unchecked and asks Overran() when it is done.
class H264DecBitReader {
 public:
  // Bits of Window() that are always stream bits.
  static constexpr int kWindowBits = 57;
  // What ReadUe() gives for 32 or more leading zeros; no code has this value.
  static constexpr uint32_t kBadCode = UINT32_MAX;

  H264DecBitReader() = default;
  H264DecBitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {
    while (size > 0 && data[size - 1] == 0) --size;
    if (size > 0) stopBit_ = 8 * size - 1 - static_cast<size_t>(std::countr_zero(data[size - 1]));
  }

  // The next bits, the first one in bit 63.
  uint64_t Window() const { return LoadBigEndian(data_, size_, position_ >> 3) << (position_ & 7); }
  void Skip(size_t count) { position_ += count; }
  void AlignToByte() { position_ = (position_ + 7) & ~size_t{7}; }

  // u(n) for a count of 0 to 32.
  uint32_t Read(int count) {
    const uint64_t value = Window() >> 1 >> (63 - count);
    Skip(static_cast<size_t>(count));
    return static_cast<uint32_t>(value);
  }

  bool ReadFlag() { return Read(1) != 0; }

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
  bool MoreData() const { return position_ < stopBit_; }
  // Whether bits beyond the last byte were consumed.
  bool Overran() const { return position_ > 8 * size_; }

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  size_t BitPosition() const { return position_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;      // bytes
  size_t stopBit_ = 0;   // bit position
  size_t position_ = 0;  // bits consumed
};

}  // namespace ormix::h264
