// The slice header.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "h264dec/slice.h"
#include "h264dec/stream/nal_units.h"
#include "h264dec/stream/parameter_sets.h"

namespace ormix::h264 {

// The elements that every slice of a picture repeats (7.4.1.2.4); those that are absent are 0.
struct PictureHeader {
  uint8_t ppsId;
  bool isIdr;
  bool isReference;
  Structure structure;
  int32_t frameNum;
  uint32_t idrPicId;
  int32_t picOrderCntLsb;
  int32_t deltaPicOrderCntBottom;
  int32_t deltaPicOrderCnt[2];

  bool IsField() const { return structure != kFrame; }
  bool operator==(const PictureHeader&) const = default;
};

// ref_pic_list_reordering() of one list.
struct Reordering {
  static constexpr int kMaxCommands = 15;
  enum Idc : uint8_t { kSubtract, kAdd, kLongTerm, kEnd };
  struct Command {
    Idc idc;
    uint32_t value;  // abs_diff_pic_num_minus1 or long_term_pic_num
  };

  bool present;
  int count;
  Command commands[kMaxCommands];
};

// dec_ref_pic_marking().
struct Marking {
  // Enough to make each of 32 fields long-term and drop it again, with operations 4 and 6.
  static constexpr int kMaxOperations = 66;
  enum Code : uint32_t {
    kEnd,
    kUnmarkShortTerm,
    kUnmarkLongTerm,
    kMakeLongTerm,
    kLimitLongTerm,
    kUnmarkAll,
    kMakeCurrentLongTerm,
  };
  struct Operation {
    Code code;
    uint32_t picture;  // difference_of_pic_nums_minus1 or long_term_pic_num
    uint32_t index;    // long_term_frame_idx or max_long_term_frame_idx_plus1
  };

  bool longTermReference;  // IDR pictures
  bool unmarksAll;         // one of the operations is kUnmarkAll
  int count;
  Operation operations[kMaxOperations];
};

struct H264DecSliceState {
  PictureHeader picture;
  Reordering reordering[2];
  Marking marking;
  SliceParams params;  // the header fills all but the level scales and the lists' contents
};

// The three elements that can be read without a parameter set, unchecked.
struct SliceStart {
  uint32_t firstMb;
  uint32_t sliceType;
  uint32_t ppsId;
};

SliceStart ParseSliceStart(H264DecBitReader& reader);

// The elements that follow those of SliceStart.
PictureHeader ParsePictureHeader(H264DecBitReader& reader, const NalUnit& nal, const H264DecSps& sps,
                                 const H264DecPps& pps);

// The whole header of a slice that has to name `pps`. Leaves `reader` at the slice data.
Status H264DecParseSliceHeader(H264DecBitReader& reader, const NalUnit& nal, const H264DecSps& sps,
                               const H264DecPps& pps, H264DecSliceState* slice);

}  // namespace ormix::h264
