// Buffers that are as unforgiving as a host's may be, and repeatable random numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace ormix::test {

using Bytes = std::vector<uint8_t>;

// The same sequence on every platform.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : state_(seed) {}

  uint32_t Next() {
    state_ = state_ * 6364136223846793005U + 1442695040888963407U;
    return static_cast<uint32_t>(state_ >> 32);
  }
  // Both ends included.
  int32_t Between(int32_t lowest, int32_t highest) {
    return static_cast<int32_t>(lowest + Next() % (int64_t{highest} - lowest + 1));
  }
  template <class T>
  T OneOf(std::initializer_list<T> choices) {
    return choices.begin()[Next() % choices.size()];
  }

 private:
  uint64_t state_;
};

// Starts at an odd address and ends where its allocation ends, so that AddressSanitizer sees the first byte
// too many and an aligned access faults.
class Buffer {
 public:
  explicit Buffer(size_t size = 0, uint8_t fill = 0) : storage_(size + 1, fill) {}
  explicit Buffer(std::span<const uint8_t> bytes);
  static Buffer Random(size_t size, uint64_t seed = 1);

  uint8_t* data() { return storage_.data() + 1; }
  const uint8_t* data() const { return storage_.data() + 1; }
  size_t size() const { return storage_.size() - 1; }
  uint8_t& operator[](size_t i) { return data()[i]; }
  uint8_t operator[](size_t i) const { return data()[i]; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size(); }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size(); }

 private:
  Bytes storage_;
};

// Says where two runs of bytes first differ; empty when they are equal.
std::string Difference(std::span<const uint8_t> actual, std::span<const uint8_t> expected);

#define ASSERT_SAME_BYTES(actual, expected) ASSERT_EQ(::ormix::test::Difference(actual, expected), "")
#define EXPECT_SAME_BYTES(actual, expected) EXPECT_EQ(::ormix::test::Difference(actual, expected), "")

}  // namespace ormix::test
