// An MPEG-4 decoder with a chosen kernel table, and a picture buffer of exactly the stream's size.
#pragma once

#include "mpeg4dec/decoder.h"
#include "support/decoder.h"
#include "writer.h"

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

// A VOL and an I-VOP of random texture.
inline Bytes TexturedPicture(const Mpeg4Vol& vol, uint64_t seed = 1, int quantiser = 8) {
  Random random(seed);
  Mpeg4Writer writer(vol);
  writer.Vol().Vop({.quantiser = quantiser});
  for (int n = 0; n < vol.Macroblocks(); ++n) writer.Texture(random);
  return writer.Finish();
}

inline Bytes NotCodedVop() { return Mpeg4Writer().Vop({.type = Mpeg4Vop::kP, .coded = false}).Finish(); }

}  // namespace ormix::test
