// Start codes, emulation prevention and the packet table.
#include "h264dec/stream/nal_units.h"

#include <algorithm>
#include <cstring>

#include "ormix/status_h264.h"

namespace ormix::h264 {
namespace {

constexpr size_t kLengthBytes = 3;
constexpr size_t kStartCodeBytes = 3;
constexpr size_t kPacketTableBytes = 128 * sizeof(uint32_t);
// Packets are taken while they fit this many bytes, each earlier one with a long start code.
constexpr size_t kPacketBudget = 131068;
constexpr size_t kLongStartCodeBytes = 4;

// The first 00 00 0x with x at most 3, or `end`.
const uint8_t* FindPattern(const uint8_t* at, const uint8_t* end) {
  while (end - at >= 3) {
    at = static_cast<const uint8_t*>(std::memchr(at, 0, static_cast<size_t>(end - at - 2)));
    if (!at) break;
    if (at[1] == 0 && at[2] <= 3) return at;
    ++at;
  }
  return end;
}

// The byte after the next start code, or `end`.
const uint8_t* SkipStartCode(const uint8_t* at, const uint8_t* end) {
  for (; (at = FindPattern(at, end)) != end; ++at) {
    if (at[2] == 1) return at + kStartCodeBytes;
  }
  return end;
}

// Copies one NAL unit without its emulation-prevention bytes, and leaves `at` behind it.
uint8_t* CopyUnescaped(const uint8_t*& at, const uint8_t* end, uint8_t* out) {
  for (;;) {
    const uint8_t* pattern = FindPattern(at, end);
    out = std::copy(at, pattern, out);
    at = pattern;
    if (at == end || at[2] <= 1) return out;
    out = std::copy_n(at, at[2] == 3 ? 2 : 3, out);
    at += 3;
  }
}

// Appends the NAL unit that begins at `at` and those behind further start codes.
uint8_t* AppendRecords(const uint8_t* at, const uint8_t* end, uint8_t* out) {
  for (; at != end; at = SkipStartCode(at, end)) {
    const auto length = static_cast<size_t>(CopyUnescaped(at, end, out + kLengthBytes) - out);
    if (length == kLengthBytes) continue;
    out[0] = static_cast<uint8_t>(length >> 16);
    out[1] = static_cast<uint8_t>(length >> 8);
    out[2] = static_cast<uint8_t>(length);
    out += length;
  }
  return out;
}

// Returns null when the table names no packet, or one that the input does not hold.
uint8_t* AppendPackets(std::span<const uint8_t> input, uint8_t* out) {
  if (input.size() < kPacketTableBytes) return nullptr;
  std::span<const uint8_t> packets = input.subspan(kPacketTableBytes);
  size_t spent = 0;
  for (size_t entry = 0; entry < kPacketTableBytes; entry += sizeof(uint32_t)) {
    uint32_t length = 0;
    std::memcpy(&length, &input[entry], sizeof length);
    if (length == 0 || spent + length > kPacketBudget) break;
    if (length > packets.size()) return nullptr;
    out = AppendRecords(packets.data(), packets.data() + length, out);
    packets = packets.subspan(length);
    spent += kLongStartCodeBytes + length;
  }
  return spent > 0 ? out : nullptr;
}

}  // namespace

Status WriteNalRecords(std::span<const uint8_t> input, uint8_t* buffer, NalRecords* records) {
  const uint8_t* end = input.data() + input.size();
  const uint8_t* first = std::find_if(input.data(), end, [](uint8_t byte) { return byte != 0; });
  const bool byteStream = first != end && *first == 1 && first - input.data() >= 2;
  const uint8_t* written = byteStream ? AppendRecords(first + 1, end, buffer) : AppendPackets(input, buffer);
  if (!written) return ERR_VID_H264DEC_NALU_START_CODE;
  *records = {buffer, static_cast<size_t>(written - buffer)};
  return kOk;
}

NalUnit TakeNalUnit(NalRecords& records) {
  const auto length = static_cast<size_t>(records[0] << 16 | records[1] << 8 | records[2]);
  const uint8_t header = records[kLengthBytes];
  const NalUnit unit{.type = static_cast<uint8_t>(header & 0x1F),
                     .isReference = (header & 0x60) != 0,
                     .rbsp = records.first(length).subspan(kLengthBytes + 1)};
  records = records.subspan(length);
  return unit;
}

}  // namespace ormix::h264
