/*
 * Fills test buffers by copying or from a seeded generator, and describes the first difference
 * between two runs of bytes for the comparison macros.
 */
#include "support/buffer.h"

#include <algorithm>

namespace ormix::test {

Buffer::Buffer(std::span<const uint8_t> bytes) : Buffer(bytes.size()) {
  std::copy(bytes.begin(), bytes.end(), begin());
}

Buffer Buffer::Random(size_t size, uint64_t seed) {
  // Needs the qualifier, as inside this member Random names the function.
  test::Random random(seed);
  Buffer buffer(size);
  for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(random.Next());
  return buffer;
}

std::string Difference(std::span<const uint8_t> actual, std::span<const uint8_t> expected) {
  using std::to_string;
  // The comparisons below take no end for the expected bytes, so the sizes must match first.
  if (actual.size() != expected.size())
    return to_string(actual.size()) + " bytes, not " + to_string(expected.size());
  if (std::equal(actual.begin(), actual.end(), expected.begin())) return "";
  const auto [got, wanted] = std::mismatch(actual.begin(), actual.end(), expected.begin());
  return "byte " + to_string(got - actual.begin()) + " is " + to_string(*got) + ", not " + to_string(*wanted);
}

}  // namespace ormix::test
