// Feeds the MPEG-4 decoder a sequence of VOPs. The length of each chooses its decoder flags, and the length
// of the whole the kernels. The picture buffer has exactly the size of the layer.
#include "mpeg4dec/decoder.h"
#include "support/decoder.h"
#include "support/mpeg4_stream.h"

using namespace ormix;
using namespace ormix::test;

namespace {

size_t PictureBytes(mpeg4::Layer layer, const Buffer& input) {
  BitReader reader(input.data(), input.size());
  mpeg4::Mpeg4DecParseStreamHeaders(reader, layer);
  return layer.width * layer.height * 3 / 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const mpeg4::Mpeg4DecKernelTable kernels =
      mpeg4::Mpeg4DecSelectKernels(size % 4 ? kSse2Features : kPlainFeatures);
  Decoder decoder(MPEG4_DEC, 128, 96);
  auto& handle = *static_cast<mpeg4::Mpeg4DecHandle*>(decoder.Handle());
  handle.kernels = &kernels;

  // In the pool, a step out of one block would land unseen in the next.
  const mpeg4::PictureMemory pooled = handle.memory;
  Bytes current(mpeg4::FrameBytes(128, 96)), reference(current);
  std::vector<mpeg4::Mpeg4DecMbInfo> records(8 * 6);
  handle.memory.current.block = current.data();
  handle.memory.reference.block = reference.data();
  handle.memory.records = records.data();

  for (const Buffer& input : SplitMpeg4Vops({data, size})) {
    Buffer picture(PictureBytes(handle.layer, input));
    VidDecInput in = InputOf(input);
    in.decoderFlags = input.size() % 4 | (input.size() % 7 ? 0 : VID_MPEG4_NO_P_OUTPUT);
    VidDecOutput out{picture.data()};
    if (decoder.Process(in, out) == kOk && out.width * out.height * 3 / 2 != picture.size()) std::abort();
  }
  handle.memory = pooled;
  return 0;
}
