// IMG_MULTI_DEC as a host drives it.
#pragma once

#include <memory>
#include <vector>

#include "ormix/decode.h"
#include "support/buffer.h"
#include "support/files.h"
#include "support/unit.h"

namespace ormix::test {

// A stream, cut into one input for each picture or field.
struct Stream {
  explicit Stream(const Vector& vector);
  // One of the small streams, such as "h264/baseline.264".
  static Stream Small(const std::string& name);

  uint32_t decoderType, width, height;
  std::vector<Buffer> inputs;
};

inline constexpr VidUnitModeParam kDirectMode{VID_UNIT_DIRECT};
inline constexpr VidUnitModeParam kDeblockMode{VID_UNIT_POST_PROCESS, VID_UNIT_DEBLOCK};

// A channel for streams of up to width x height, with tight I420 output.
VidUnitParam ChannelParam(uint32_t decoderType, uint32_t width, uint32_t height, uint32_t outWidth,
                          uint32_t outHeight);
// Output at the stream's own size.
VidUnitParam ChannelParam(const Stream& stream, const VidUnitModeParam* mode = nullptr);

// A unit with its records, and an exact-size buffer for each channel.
class Channels {
 public:
  explicit Channels(const std::vector<VidUnitParam>& channels);

  Status OpenStatus() const { return unit_.OpenStatus(); }
  Status Process() { return unit_.Process(&in, &out); }
  // Runs one channel alone and gives its status. An empty input carries the end flag.
  Status Decode(int channel, std::span<const uint8_t> input);
  // Sets the leading channels. Their buffers follow if all of them accept.
  Status SetParam(const std::vector<VidUnitParam>& channels);
  Status GetStatus(ImgMultiDecStatus& status) { return unit_.GetStatus(&status); }

  ImgMultiDecInput in{};
  ImgMultiDecOutput out{};
  std::vector<Buffer> pictures;

 private:
  void ProvideBuffer(size_t channel, const VidUnitParam& param);

  Unit unit_;
  std::vector<bool> direct_;
};

// The tight pictures that one channel gives for a stream, drained to its end; a failure ends the list.
std::vector<Bytes> DecodeAlone(const VidUnitParam& channel, const Stream& stream);

}  // namespace ormix::test
