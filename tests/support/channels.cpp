/*
 * Runs decoder channels for the tests. A Stream holds a file already split into inputs, and
 * Channels owns the unit and one output buffer per channel. Decode() hands one input to one
 * channel, and DecodeAlone() repeats that for a whole stream. The buffers must exist before the
 * first call, because the unit is given their addresses.
 */
#include "support/channels.h"

#include <algorithm>
#include <cstring>

#include "dsp/picture.h"
#include "support/h264_decoder.h"
#include "support/jpeg_stream.h"
#include "support/mpeg4_stream.h"

namespace ormix::test {
namespace {

// An ImgMultiDecParam that ends after its last channel.
std::vector<uint64_t> Record(const std::vector<VidUnitParam>& channels) {
  // 64-bit words keep the parameters aligned. The fill value leaves the channel count in the first
  // word; the copies replace the others.
  std::vector<uint64_t> words(1 + channels.size() * sizeof(VidUnitParam) / 8, channels.size());
  for (size_t i = 0; i < channels.size(); ++i)
    std::memcpy(&words[1 + i * sizeof(VidUnitParam) / 8], &channels[i], sizeof(VidUnitParam));
  return words;
}

}  // namespace

Stream::Stream(const Vector& vector)
    : decoderType(vector.decoderType), width(vector.width), height(vector.height) {
  const Bytes data = ReadFile(vector.path);
  if (decoderType == JPEG_DEC) inputs = SplitJpegPictures(data);
  if (decoderType == MPEG4_DEC) inputs = SplitMpeg4Vops(data);
  // Another decoder type leaves inputs empty.
  if (decoderType == H264_DEC) {
    for (const ByteSpan input : SplitAccessUnits(data)) inputs.emplace_back(input);
  }
}

Stream Stream::Small(const std::string& name) {
  // The part of the name before the slash is the folder whose index is searched. A name that is
  // not in it aborts the test program.
  for (const Vector& vector : ReadIndex(DataPath(name.substr(0, name.find('/'))))) {
    if (vector.path == DataPath(name)) return Stream(vector);
  }
  std::abort();
}

VidUnitParam ChannelParam(uint32_t decoderType, uint32_t width, uint32_t height, uint32_t outWidth,
                          uint32_t outHeight) {
  return {.decoder = {decoderType, 0, width, height},
          .output = {IMG_YUV_I420, IMG_IMAGE_FRAME, outWidth, outHeight, outWidth, outWidth / 2}};
}

VidUnitParam ChannelParam(const Stream& stream, const VidUnitModeParam* mode) {
  VidUnitParam param =
      ChannelParam(stream.decoderType, stream.width, stream.height, stream.width, stream.height);
  param.mode = mode;
  return param;
}

Channels::Channels(const std::vector<VidUnitParam>& channels) : unit_(IMG_MULTI_DEC, Record(channels)[0]) {
  if (OpenStatus() != kOk) return;
  pictures.resize(channels.size());
  for (size_t i = 0; i < channels.size(); ++i) {
    // ProvideBuffer() reads this entry, so it has to be added first.
    direct_.push_back(channels[i].mode && channels[i].mode->mode == VID_UNIT_DIRECT);
    ProvideBuffer(i, channels[i]);
  }
}

void Channels::ProvideBuffer(size_t channel, const VidUnitParam& param) {
  const VidUnitOutputParam& output = param.output;
  // A direct channel is sized by its decoder's dimensions, the others by output stride and height.
  const size_t samples = direct_[channel] ? size_t{param.decoder.width} * param.decoder.height
                                          : size_t{output.yStride} * output.height;
  const bool fullChroma = !direct_[channel] && (IsPacked(output.yuvType) || output.yuvType == IMG_YUV_I422);
  // 48 by 32 samples need 2304 bytes with 4:2:0 chroma and 3072 with a packed or 4:2:2 format.
  pictures[channel] = Buffer(samples * (fullChroma ? 4 : 3) / 2);
  out.outputs[channel].picture = pictures[channel].data();
}

Status Channels::Decode(int channel, std::span<const uint8_t> input) {
  // Just the chosen channel runs in this call. An empty input signals the end of its stream.
  std::ranges::fill(in.commands, IMG_MULTI_DEC_SKIP);
  in.commands[channel] = IMG_MULTI_DEC_START;
  in.inputs[channel].data = input.data();
  in.inputs[channel].length = static_cast<uint32_t>(input.size());
  in.inputs[channel].endFlag = input.empty();
  Process();
  return out.statuses[channel];
}

Status Channels::SetParam(const std::vector<VidUnitParam>& channels) {
  ORMIX_TRY(unit_.SetParam(Record(channels).data()));
  for (size_t i = 0; i < channels.size(); ++i) {
    // Direct channels keep their buffers, whose size does not depend on the output parameters.
    if (!direct_[i]) ProvideBuffer(i, channels[i]);
  }
  return kOk;
}

std::vector<Bytes> DecodeAlone(const VidUnitParam& channel, const Stream& stream) {
  Channels unit({channel});
  std::vector<Bytes> pictures;
  const VidDecOutput& out = unit.out.outputs[0];
  for (size_t i = 0; unit.OpenStatus() == kOk && !out.endFlag; ++i) {
    // Once the inputs are used up, empty ones follow until the end flag appears, which brings out
    // pictures still held back. An error ends the loop, and the pictures so far are returned.
    const Status status = unit.Decode(0, i < stream.inputs.size() ? ByteSpan(stream.inputs[i]) : ByteSpan());
    if (status == VID_NO_PICTURE) continue;
    if (status != kOk) break;
    // Direct mode is recognised by the address of kDirectMode, not by content. The size then comes
    // from the reported dimensions, as the picture may be smaller than the buffer.
    const size_t bytes =
        channel.mode == &kDirectMode ? out.width * out.height * 3 / 2 : unit.pictures[0].size();
    pictures.emplace_back(out.picture, out.picture + bytes);
  }
  return pictures;
}

}  // namespace ormix::test
