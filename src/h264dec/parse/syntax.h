// What the two readers of macroblock syntax, CabacSyntax and CavlcSyntax, have in common.
//
// A reader checks every element where it reads it. It remembers the first failure and goes on with a
// harmless value, so the macroblock layer asks for the status only once, at the end of a macroblock.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "ormix/status_h264.h"

namespace ormix::h264 {

// mb_type in the numbering of Tables 7-11, 7-13 and 7-14. In P and B slices the types of I slices
// follow the slice's own.
inline constexpr int kMbINxN = 0;
inline constexpr int kMbIPcm = 25;
inline constexpr int kMbP16x16 = 0;
inline constexpr int kMbP16x8 = 1;
inline constexpr int kMbP8x16 = 2;
inline constexpr int kMbP8x8 = 3;
inline constexpr int kMbP8x8Ref0 = 4;
inline constexpr int kFirstIntraInP = 5;
inline constexpr int kMbBDirect = 0;
inline constexpr int kMbB8x8 = 22;
inline constexpr int kFirstIntraInB = 23;

// What IntraModeRemainder() gives for prev_intra4x4_pred_mode_flag 1.
inline constexpr int kPredictedMode = -1;

inline constexpr int kMinQpDelta = -26;
inline constexpr int kMaxQpDelta = 25;

template <class Reader>
class SyntaxStatus {
 public:
  // Gives 0, a legal value of every element. Past the end of the data, that is what went wrong.
  [[gnu::cold, gnu::noinline]] int Fail(Status status) {
    if (failure_ == kOk) failure_ = Overran() ? Status{ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE} : status;
    return 0;
  }

  Status MbStatus() {
    if (Overran()) [[unlikely]] {
      Fail(ERR_VID_H264DEC_INPUTBS_LEN_OUT_RANGE);
    }
    return failure_;
  }

 private:
  bool Overran() const { return static_cast<const Reader*>(this)->Overran(); }

  Status failure_ = kOk;
};

}  // namespace ormix::h264
