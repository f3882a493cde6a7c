// MD5 of a message that is in memory whole. Words are little-endian, like the processor's.
#include "h264dec/stream/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ormix::h264 {
namespace {

// Hashes a whole message in one call and returns the 16-byte digest. H264DecMd5 runs the full
// 64-byte blocks straight from the caller's memory through H264DecMd5Transform, then builds the
// padded end in a local buffer and runs that too. The four-word state carries the result from
// block to block, so blocks must go through in message order.
constexpr size_t kBlockBytes = 64;
using State = std::array<uint32_t, 4>;

// floor(2^32 * |sin(step + 1)|).
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
// Step i of a round takes word (first + stride * i) % 16.
constexpr int kFirstWord[4] = {0, 1, 5, 0};
constexpr int kWordStride[4] = {1, 5, 3, 7};

// In round 0 each bit of b picks between c and d; in round 1 each bit of d picks between b and c.
constexpr uint32_t Mix(int round, uint32_t b, uint32_t c, uint32_t d) {
  if (round == 0) return (b & c) | (~b & d);
  if (round == 1) return (b & d) | (c & ~d);
  if (round == 2) return b ^ c ^ d;
  return c ^ (b | ~d);
}

void H264DecMd5Transform(State& state, const uint8_t* block) {
  uint32_t words[16];
  std::memcpy(words, block, kBlockBytes);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
#pragma GCC unroll 64
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    // 16 * stride is a multiple of 16, so step can count on across rounds: step 17, in round 1,
    // takes word (1 + 5 * 17) % 16 = 6.
    const uint32_t word = words[(kFirstWord[round] + kWordStride[round] * step) % 16];
    const uint32_t sum = a + kSines[step] + word + Mix(round, b, c, d);
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, kRotations[round][step % 4]);
  }
  state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

}  // namespace

Digest H264DecMd5(std::span<const uint8_t> message) {
  // Taken before the loop, which shortens message to its unhashed rest.
  const uint64_t bitCount = uint64_t{8} * message.size();
  State state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  for (; message.size() >= kBlockBytes; message = message.subspan(kBlockBytes)) {
    H264DecMd5Transform(state, message.data());
  }

  // The rest, a one bit, zeros and the bit count fill one block or two.
  uint8_t tail[2 * kBlockBytes] = {};
  *std::copy(message.begin(), message.end(), tail) = 0x80;
  // The 0x80 byte and the count need 9 bytes behind the rest: 55 bytes left over still fit one
  // block, 56 need the second. An empty message gives one block of padding.
  const size_t tailBytes = message.size() + sizeof bitCount < kBlockBytes ? kBlockBytes : sizeof tail;
  std::memcpy(tail + tailBytes - sizeof bitCount, &bitCount, sizeof bitCount);
  for (size_t at = 0; at < tailBytes; at += kBlockBytes) H264DecMd5Transform(state, tail + at);
  return std::bit_cast<Digest>(state);
}

}  // namespace ormix::h264
