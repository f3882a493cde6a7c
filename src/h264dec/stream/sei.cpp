// SEI parsing. It follows the layout that our encoders write rather than clause 7.3.2.3:
// payloadSize and the UUID are ignored, and one byte lies between two messages.
#include "h264dec/stream/sei.h"

#include <algorithm>
#include <string_view>

#include "h264dec/stream/syntax.h"
#include "ormix/decode.h"

namespace ormix::h264 {
namespace {

constexpr int kMaxMessages = 128;
constexpr uint32_t kUserDataUnregistered = 5;
constexpr uint32_t kRecoveryPoint = 6;
constexpr size_t kUuidBytes = 16;
constexpr uint8_t kTrailingBits = 0x80;

// The digest message travels in the last bytes of the input, which it cannot cover.
constexpr size_t kUndigestedBytes = 48;
constexpr size_t kMinDigestedBytes = 5;

void SkipBytes(H264DecBitReader& reader, size_t count) { reader.Skip(8 * count); }

template <class Byte>
void ReadBytes(H264DecBitReader& reader, Byte* bytes, size_t count) {
  std::generate_n(bytes, count, [&] { return static_cast<Byte>(reader.Read(8)); });
}

// payloadType and payloadSize.
uint32_t ReadByteSum(H264DecBitReader& reader) {
  uint32_t sum = 0;
  uint32_t byte = 0;
  do {
    byte = reader.Read(8);
    sum += byte;
  } while (byte == 0xFF);
  return sum;
}

void ParseCodingMode(H264DecBitReader& reader, SeiMessages* messages) {
  using std::string_view_literals::operator""sv;
  char bytes[6];
  SkipBytes(reader, 1);
  ReadBytes(reader, bytes, sizeof bytes);
  const std::string_view name(bytes, sizeof bytes);
  messages->codingModeSet = true;
  if (name == "FRAME\0"sv) messages->codingMode = VID_CODING_MODE_FRAME;
  if (name == "FIELD\0"sv) messages->codingMode = VID_CODING_MODE_FIELD;
  if (name == "FRM_I\0"sv) messages->codingMode = VID_CODING_MODE_FRM_I;
}

void ParseDigest(H264DecBitReader& reader, Digest* digest) {
  SkipBytes(reader, 3);
  ReadBytes(reader, digest->data(), 8);
  SkipBytes(reader, 2);
  ReadBytes(reader, digest->data() + 8, 8);
}

Status ParseUserData(H264DecBitReader& reader, SeiMessages* messages) {
  char bytes[3];
  SkipBytes(reader, kUuidBytes);
  ReadBytes(reader, bytes, sizeof bytes);
  const std::string_view tag(bytes, sizeof bytes);
  if (tag[0] == 'V' && (tag[1] == '5' || tag[1] == '6')) {
    ParseCodingMode(reader, messages);
  } else if (tag == "ZNW") {
    ParseDigest(reader, &messages->digest.emplace());
  } else {
    return kOk;  // somebody else's, and it may well be shorter than a tag
  }
  return UnlessTruncated(reader, kOk);
}

Status ParseRecoveryPoint(H264DecBitReader& reader, SeiMessages* messages) {
  messages->recoveryFrameCount = static_cast<uint8_t>(reader.ReadUe());
  reader.Skip(4);  // exact_match_flag, broken_link_flag, changing_slice_group_idc
  return UnlessTruncated(reader, kOk);
}

}  // namespace

Status H264DecParseSei(H264DecBitReader reader, SeiMessages* messages) {
  for (int count = 0; count < kMaxMessages; ++count) {
    const uint32_t type = ReadByteSum(reader);
    ReadByteSum(reader);
    if (type != kUserDataUnregistered && type != kRecoveryPoint) return kOk;
    const Status status =
        type == kRecoveryPoint ? ParseRecoveryPoint(reader, messages) : ParseUserData(reader, messages);
    if (status != kOk || reader.Read(8) == kTrailingBits) return status;
  }
  return ERR_VID_H264DEC_NALU_TYPE;
}

std::optional<Digest> InputDigest(std::span<const uint8_t> input) {
  if (input.size() < kUndigestedBytes + kMinDigestedBytes) return std::nullopt;
  Digest digest = H264DecMd5(input.first(input.size() - kUndigestedBytes));
  // The encoders do this to the first half only.
  std::replace(digest.begin(), digest.begin() + 8, uint8_t{0}, uint8_t{0xFF});
  return digest;
}

}  // namespace ormix::h264
