// Turns a code table into a lookup by the stream's next bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dsp/bit_reader.h"
#include "mpeg4dec/tables.h"

namespace ormix::mpeg4 {

// kBits is the length of the longest code.
template <class Value, int kBits>
class Vlc {
 public:
  struct Entry {
    Value value;
    uint8_t length;  // 0: no code begins so
  };

  template <size_t kCount>
  constexpr explicit Vlc(const Code<Value> (&codes)[kCount]) {
    for (const Code<Value>& code : codes) {
      const std::string_view bits = code.bits;
      uint32_t first = 0;
      for (const char bit : bits) first = 2 * first + (bit - '0');
      const uint32_t span = 1U << (kBits - bits.size());
      for (uint32_t i = 0; i < span; ++i)
        entries_[first * span + i] = {code.value, static_cast<uint8_t>(bits.size())};
    }
  }

  // window is a BitReader's.
  const Entry& Find(uint64_t window) const { return entries_[window >> (64 - kBits)]; }

  [[nodiscard]] bool Read(BitReader& reader, Value& value) const {
    const Entry& entry = Find(reader.Window());
    reader.Skip(entry.length);
    value = entry.value;
    return entry.length != 0;
  }

 private:
  Entry entries_[size_t{1} << kBits]{};
};

}  // namespace ormix::mpeg4
