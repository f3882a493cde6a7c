// Feeds H.264 streams to the decoder the way a host does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/decoder.h"
#include "support/files.h"

namespace ormix::test {

using ByteSpan = std::span<const uint8_t>;

// Cuts a byte stream into one input for each frame or field, with the NAL units that precede it.
std::vector<ByteSpan> SplitAccessUnits(ByteSpan stream);

// The line of a .md5 file for an I420 picture.
std::string PictureDigest(uint32_t width, uint32_t height, const uint8_t* picture);
// The lines of a stream's .md5 file.
std::vector<std::string> ExpectedDigests(const Vector& vector);

// The decoder with its input and output records, and a buffer for the largest picture.
class H264Decoder : public Decoder {
 public:
  H264Decoder(uint32_t width, uint32_t height, void* extension = nullptr);

  // Both use `in` and `out` as they stand, but for the data and the end flag.
  Status Decode(ByteSpan data);
  Status Flush();

  // Of the last call.
  bool WrotePicture() const { return out.writtenImageType != 0; }
  ByteSpan Picture() const { return {out.picture, size_t{out.width} * out.height * 3 / 2}; }

  // Decodes every input and drains the decoder; calls `afterCall(status)` each time.
  template <class AfterCall>
  void Run(std::span<const ByteSpan> inputs, AfterCall afterCall) {
    for (const ByteSpan input : inputs) afterCall(Decode(input));
    do {
      afterCall(Flush());
    } while (out.endFlag == 0);
  }

  VidDecInput in{};
  VidDecOutput out{};

 private:
  Buffer picture_;
};

struct DecodedStream {
  std::vector<std::string> digests;
  std::vector<Status> failures;
};

DecodedStream DecodeStream(H264Decoder& decoder, std::span<const ByteSpan> inputs);

}  // namespace ormix::test
