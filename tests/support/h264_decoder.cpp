/*
 * Cuts an H.264 byte stream into decoder inputs, feeds them in, and turns each picture written
 * into a text line of its size and MD5. Such lines can be compared directly with those of a
 * stream's .md5 file. The decoder object keeps one pair of records for all its calls, so a picture
 * has to be read before the next call.
 */
#include "support/h264_decoder.h"

#include <fstream>

#include "h264dec/stream/md5.h"

namespace ormix::test {

// Slices come in raster order, so a picture starts with the one whose first_mb_in_slice is 0.
std::vector<ByteSpan> SplitAccessUnits(ByteSpan stream) {
  std::vector<ByteSpan> units;
  size_t start = 0;
  size_t sliceEnd = 0;  // of the last slice; 0 before the first
  bool inSlice = false;
  for (size_t at = 0; at + 5 <= stream.size(); ++at) {
    if (stream[at] != 0 || stream[at + 1] != 0 || stream[at + 2] != 1) continue;
    // With a four-byte start code the zero before 00 00 01 belongs to the next unit, so the slice
    // ends one byte earlier.
    if (inSlice) sliceEnd = stream[at - 1] == 0 ? at - 1 : at;
    inSlice = IsOneOf(stream[at + 3] & 0x1F, 1, 5);
    // A set top bit after the NAL header is the ue(v) code for 0, so this slice starts a picture.
    // The cut goes to the end of the last slice, which leaves parameter sets in between with the
    // new picture. Before the first slice, sliceEnd equals start and nothing is cut.
    if (inSlice && (stream[at + 4] & 0x80) != 0 && sliceEnd > start) {
      units.push_back(stream.subspan(start, sliceEnd - start));
      start = sliceEnd;
    }
  }
  if (start < stream.size()) units.push_back(stream.subspan(start));
  return units;
}

std::string PictureDigest(uint32_t width, uint32_t height, const uint8_t* picture) {
  std::string line = std::to_string(width) + "x" + std::to_string(height) + " ";
  for (const uint8_t byte : h264::H264DecMd5({picture, size_t{width} * height * 3 / 2})) {
    line += "0123456789abcdef"[byte >> 4];
    line += "0123456789abcdef"[byte & 15];
  }
  return line;
}

std::vector<std::string> ExpectedDigests(const Vector& vector) {
  std::vector<std::string> lines;
  std::ifstream file(vector.Beside(".md5"));
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

H264Decoder::H264Decoder(uint32_t width, uint32_t height, void* extension)
    : Decoder(H264_DEC, width, height, extension), picture_(size_t{width} * height * 3 / 2) {
  out.picture = picture_.data();
}

Status H264Decoder::Decode(ByteSpan data) {
  in.data = data.data();
  in.length = static_cast<uint32_t>(data.size());
  in.endFlag = 0;
  // Cleared first, so that WrotePicture() cannot report an earlier call's picture if this one
  // leaves the field alone.
  out.writtenImageType = 0;
  return Process(in, out);
}

Status H264Decoder::Flush() {
  in.data = nullptr;
  in.length = 0;
  in.endFlag = 1;
  return Process(in, out);
}

DecodedStream DecodeStream(H264Decoder& decoder, std::span<const ByteSpan> inputs) {
  DecodedStream decoded;
  decoder.Run(inputs, [&](Status status) {
    const VidDecOutput& out = decoder.out;
    if (decoder.WrotePicture()) decoded.digests.push_back(PictureDigest(out.width, out.height, out.picture));
    // Having no picture to give yet is a normal answer, not a failure.
    if (!IsOneOf(status, kOk, VID_NO_PICTURE)) decoded.failures.push_back(status);
  });
  return decoded;
}

}  // namespace ormix::test
