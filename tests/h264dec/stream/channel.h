// A stream writer and a decoder joined, for tests that follow a stream call by call.
#pragma once

#include <optional>
#include <vector>

#include "support/h264_decoder.h"
#include "support/h264_writer.h"

namespace ormix::test {

using Slice = H264Slice;
using Values = std::vector<int>;

class Channel : public H264Decoder {
 public:
  // Opens for the sequence's size, and feeds the parameter sets.
  explicit Channel(const H264Sps& firstSps = {}, void* extension = nullptr)
      : H264Decoder(16 * firstSps.widthMbs, 16 * firstSps.heightMbs, extension), sps(firstSps) {
    Feed(Sets());
  }

  Bytes Sets() const { return Join({sps.Write(), pps.Write()}); }
  Bytes Write(const Slice& slice) const { return slice.Write(sps, pps); }

  Status Feed(const Bytes& input) { return Note(Decode(Buffer(input))); }
  Status Feed(const Slice& slice) { return Feed(Write(slice)); }
  // The first failure, or kOk.
  Status FeedEach(const std::vector<Slice>& slices) {
    for (const Slice& slice : slices) {
      if (const Status status = Feed(slice); status > VID_NO_PICTURE) return status;
    }
    return kOk;
  }

  // The first sample of every picture so far, once the decoder is empty.
  Values Drain() {
    Run({}, [&](Status status) { Note(status); });
    return shown;
  }

  // One sample from each of the first macroblocks of a line of the last picture.
  Values Line(size_t line, size_t count) const {
    Values values;
    for (size_t mb = 0; mb < count; ++mb) values.push_back(out.picture[line * out.width + 16 * mb]);
    return values;
  }

  H264Sps sps;
  H264Pps pps;
  Values shown;

 private:
  Status Note(Status status) {
    if (WrotePicture()) shown.push_back(out.picture[0]);
    return status;
  }
};

// An I picture of one value, with order count 2 * frameNum, or one more in a bottom field.
inline Slice Painted(uint32_t frameNum, uint8_t value, Slice::Structure structure = Slice::kFrame) {
  return {.frameNum = frameNum,
          .order = static_cast<int32_t>(2 * frameNum + (structure == Slice::kBottom)),
          .structure = structure,
          .value = value};
}

inline Slice Idr(uint8_t value, Slice::Structure structure = Slice::kFrame) {
  return {.idr = true, .structure = structure, .value = value};
}

// A P picture that repeats the last reference.
inline Slice Repeated(uint32_t frameNum) {
  return {.type = Slice::kP, .frameNum = frameNum, .order = static_cast<int32_t>(2 * frameNum)};
}

template <class Record, class Change>
Record With(Record record, Change change) {
  change(record);
  return record;
}

}  // namespace ormix::test
