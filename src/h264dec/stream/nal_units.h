// Turns the caller's input into NAL records, and walks them.
#pragma once

#include <cstdint>
#include <span>

#include "frame/status.h"
#include "h264dec/bit_reader.h"

namespace ormix::h264 {

// The values of nal_unit_type that the decoder acts on.
enum NalType : uint8_t {
  kNalSlice = 1,
  kNalIdrSlice = 5,
  kNalSei = 6,
  kNalSps = 7,
  kNalPps = 8,
  kNalHalfHeight = 26,  // private: only the upper half of the picture is coded
};

struct NalUnit {
  uint8_t type;
  bool isReference;  // nal_ref_idc is not 0
  std::span<const uint8_t> rbsp;

  bool IsSlice() const { return type == kNalSlice || type == kNalIdrSlice; }
  H264DecBitReader Reader() const { return {rbsp.data(), rbsp.size()}; }
};

// Whole NAL records, back to back. A record is its own length in three big-endian bytes, the NAL
// unit header and the RBSP, so it is never longer than the start code and NAL unit it came from.
using NalRecords = std::span<const uint8_t>;

// Rewrites an Annex B byte stream or a packet table into `buffer`, which is at least as long.
Status WriteNalRecords(std::span<const uint8_t> input, uint8_t* buffer, NalRecords* records);

// Takes the first record off a run that is not empty.
NalUnit TakeNalUnit(NalRecords& records);

}  // namespace ormix::h264
