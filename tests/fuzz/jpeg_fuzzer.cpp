// Feeds the Motion-JPEG decoder a sequence of pictures, cut at their EOI markers. One that has the bytes
// 0xAA, w, h before its marker asks for a setparam to w x h instead.
#include "support/decoder.h"
#include "support/jpeg_stream.h"

using namespace ormix;
using namespace ormix::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Buffer> inputs = SplitJpegPictures({data, size});
  size_t split = 0;
  for (const Buffer& input : inputs) split += input.size();
  inputs.emplace_back(std::span(data + split, size - split));

  Decoder decoder(JPEG_DEC, 128, 96);
  Buffer picture(128 * 96 * 3 / 2);
  for (const Buffer& input : inputs) {
    if (input.size() >= 5 && input.end()[-5] == 0xAA) {
      const uint32_t width = input.end()[-4], height = input.end()[-3];
      if (decoder.SetParam({JPEG_DEC, 0, width, height}) == kOk) picture = Buffer(width * height * 3 / 2);
      continue;
    }
    VidDecOutput out{picture.data()};
    if (decoder.Process(InputOf(input), out) == kOk && out.width * out.height * 3 / 2 > picture.size())
      std::abort();
  }
  return 0;
}
