// Turns a fuzzer's bytes into the fields of records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace ormix::fuzz {

// A field is mostly what its caller proposes, so that many records are accepted; about one in thirty is
// slightly off or extreme. Past the input's end every field is the first value proposed. Proposals are
// 64-bit, so that they can be computed from extreme fields.
class Fields {
 public:
  // The bytes that make a field stray from its proposal.
  static constexpr int32_t kFirstStray = 0xF8, kLastStray = 0xFF;

  explicit Fields(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Empty() const { return bytes_.empty(); }
  std::span<const uint8_t> Rest() const { return bytes_; }

  // These four never stray.
  uint8_t Byte();
  uint32_t Word();
  bool Flag() { return Byte() & 1; }
  template <class T>
  T Pick(std::initializer_list<T> choices) {
    return choices.begin()[Byte() % choices.size()];
  }

  int32_t Usually(int64_t value);
  int32_t OneOf(std::initializer_list<int64_t> choices) { return Usually(Pick(choices)); }
  // From lowest in steps, up to highest.
  int32_t Between(int64_t lowest, int64_t highest, int32_t step = 1);
  // A width or height: a small multiple of step, or at times a size of television or a limit.
  int32_t Size(int32_t step = 2);
  int32_t Stride(int64_t width) { return Usually(width + Pick({0, 0, 0, 1, 2, 3, 8, 22})); }
  // A cut or a border: often none, else up to a third of size.
  int32_t Band(int64_t size, int32_t step = 2) { return Flag() ? Between(0, size / 3, step) : 0; }
  int32_t ImageType() { return Between(1, 3); }

 private:
  int64_t Extreme();

  std::span<const uint8_t> bytes_;
  int32_t lastSize_ = 0;
};

}  // namespace ormix::fuzz
