// The bit reader that the H.264 and MPEG-4 decoders build on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ormix {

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

// Never touches a byte beyond the end and yields zeros there, so a parser reads on unchecked and asks
// Overran() when it is done.
class BitReader {
 public:
  // Bits of Window() that are always stream bits.
  static constexpr int kWindowBits = 57;

  BitReader() = default;
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next bits, the first one in bit 63.
  uint64_t Window() const { return LoadBigEndian(data_, size_, position_ >> 3) << (position_ & 7); }
  void Skip(size_t count) { position_ += count; }
  void AlignToByte() { position_ = (position_ + 7) & ~size_t{7}; }

  // For a count of 0 to 32.
  uint32_t Peek(int count) const { return static_cast<uint32_t>(Window() >> 1 >> (63 - count)); }
  uint32_t Read(int count) {
    const uint32_t value = Peek(count);
    Skip(static_cast<size_t>(count));
    return value;
  }

  bool ReadFlag() { return Read(1) != 0; }

  // Whether bits beyond the last byte were consumed.
  bool Overran() const { return position_ > 8 * size_; }

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  size_t BitPosition() const { return position_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;      // bytes
  size_t position_ = 0;  // bits consumed
};

}  // namespace ormix
