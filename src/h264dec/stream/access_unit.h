// Cuts NAL records into access units, filing the parameter sets and SEI messages on the way.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/status.h"
#include "h264dec/stream/md5.h"
#include "h264dec/stream/nal_units.h"
#include "h264dec/stream/parameter_sets.h"
#include "h264dec/stream/slice_header.h"

namespace ormix::h264 {

// What the NAL units between the slices leave behind.
struct StreamHeaders {
  ParameterSets parameterSets;
  uint32_t codingMode;
  bool codingModeSet;  // by the last SEI of this call; an SPS then leaves the mode alone
  std::optional<uint8_t> recoveryFrameCount;  // of the last SEI
  std::optional<Digest> inputDigest;          // of this call, if it is to be checked
};

struct AccessUnit {
  NalRecords records;
  bool halfHeightMarker;
  bool digestMismatch;

  // The rest is that of the first usable slice. The sets are copies, since a later NAL unit may
  // replace them before the picture is decoded.
  bool hasSlice;
  PictureHeader picture;
  H264DecSps sps;
  H264DecPps pps;
};

// Takes one access unit off `records`: in a progressive sequence, all of them. A NAL unit that is
// refused is passed over; only a unit without a usable slice reports the first such failure.
Status H264DecReadNalUnits(StreamHeaders& headers, NalRecords& records, AccessUnit* unit);

}  // namespace ormix::h264
