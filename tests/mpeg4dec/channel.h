// An MPEG-4 decoder with a chosen kernel table, and a picture buffer of exactly the stream's size.
#pragma once

#include "mpeg4dec/decoder.h"
#include "support/decoder.h"

namespace ormix::test {

class Mpeg4Channel {
 public:
  Mpeg4Channel(uint32_t width, uint32_t height, CpuFeatureFlags features = kSse2Features)
      : picture(width * height * 3 / 2),
        kernels_(mpeg4::Mpeg4DecSelectKernels(features)),
        decoder_(MPEG4_DEC, RoundUp(width, 16), RoundUp(height, 8)) {
    static_cast<mpeg4::Mpeg4DecHandle*>(decoder_.Handle())->kernels = &kernels_;
  }

  Status Decode(std::span<const uint8_t> bytes, uint32_t decoderFlags = VID_MPEG4_DEBLOCK_LEAST) {
    const Buffer data(bytes);
    VidDecInput in = InputOf(data);
    in.decoderFlags = decoderFlags;
    out = {picture.data()};
    return decoder_.Process(in, out);
  }

  Buffer picture;
  VidDecOutput out{};

 private:
  mpeg4::Mpeg4DecKernelTable kernels_;
  Decoder decoder_;
};

}  // namespace ormix::test
