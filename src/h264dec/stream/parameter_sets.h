// Sequence and picture parameter sets, as far as the decoder uses them.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "h264dec/bit_reader.h"
#include "h264dec/stream/scaling_lists.h"

namespace ormix::h264 {

inline constexpr uint32_t kSpsCount = 32;
inline constexpr uint32_t kPpsCount = 256;
inline constexpr int kMaxRefFrames = 16;
inline constexpr int kMaxOrderCycle = 255;
inline constexpr int kMaxOutputDelay = 2;

enum Profile : uint8_t { kBaseline = 66, kMain = 77, kExtended = 88, kHigh = 100 };

// The part of a frame that is written out, in luma samples; every value is even.
struct CropWindow {
  int32_t left, top, width, height;
};

struct H264DecSps {
  bool valid;
  uint8_t id;
  uint8_t profileIdc;
  uint8_t log2MaxFrameNum;  // 4 to 16
  uint8_t numRefFrames;     // 0 to 16

  uint8_t picOrderCntType;        // 0 to 2
  uint8_t log2MaxPicOrderCntLsb;  // 4 to 16; 4 unless the type is 0
  bool deltaPicOrderAlwaysZero;
  uint8_t numRefFramesInPicOrderCntCycle;
  int32_t offsetForNonRefPic;
  int32_t offsetForTopToBottomField;
  int32_t offsetForRefFrame[kMaxOrderCycle];

  int32_t width, height;  // of the coded frame in luma samples, 16 to 32,768
  CropWindow crop;
  bool frameMbsOnly;
  bool mbAdaptiveFrameField;
  bool direct8x8Inference;
  ScalingMatrix scaling;

  int32_t MaxFrameNum() const { return 1 << log2MaxFrameNum; }
  int32_t MaxPicOrderCntLsb() const { return 1 << log2MaxPicOrderCntLsb; }
  // Frames that may be references at a time.
  int ReferenceFrames() const { return numRefFrames > 0 ? numRefFrames : 1; }
  // Finished pictures that are kept back for reordering, whatever the stream would need.
  int OutputDelay() const { return profileIdc == kBaseline ? 0 : kMaxOutputDelay; }
};

struct H264DecPps {
  bool valid;
  uint8_t id;
  uint8_t spsId;
  bool cabac;  // entropy_coding_mode_flag
  bool bottomFieldPicOrderInFramePresent;
  uint32_t numRefIdxDefaultActiveMinus1[2];  // that of list 0 is checked by the slices that use it
  bool weightedPred;
  uint8_t weightedBipredIdc;      // 0 to 2
  uint8_t picInitQp;              // 0 to 51
  int8_t chromaQpIndexOffset[2];  // Cb, Cr: -12 to 12
  bool deblockingFilterControlPresent;
  bool constrainedIntraPred;
  bool redundantPicCntPresent;
  bool transform8x8Mode;
  ScalingMatrix scaling;
};

// The parameter sets of one stream, by id. Zeroed memory holds none.
class ParameterSets {
 public:
  // A set that fails to parse files nothing.
  Status FileSps(H264DecBitReader reader);
  // A set that names an SPS that is not filed is dropped, and that is no error.
  Status FilePps(H264DecBitReader reader);

  void ForgetAll();
  void ForgetPps(uint8_t id) { pps_[id].valid = false; }

  // Null if there is none.
  const H264DecPps* FindPps(uint32_t id) const {
    return id < kPpsCount && pps_[id].valid ? &pps_[id] : nullptr;
  }
  // No SPS is forgotten without the sets that name it.
  const H264DecSps& SpsOf(const H264DecPps& pps) const { return sps_[pps.spsId]; }

 private:
  H264DecSps sps_[kSpsCount];
  H264DecPps pps_[kPpsCount];
};

}  // namespace ormix::h264
