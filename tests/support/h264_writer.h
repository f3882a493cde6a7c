// Writes small H.264 streams (CAVLC, no residual) whose pictures can be stated in closed form. Any element
// may be given a value that the standard forbids.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "support/buffer.h"

namespace ormix::test {

class NalWriter {
 public:
  NalWriter& U(int count, uint64_t value);
  NalWriter& Ue(uint32_t value);
  NalWriter& Se(int32_t value);
  NalWriter& Align();
  // Start code, header, and the bits with their trailing bits and emulation prevention.
  Bytes Finish(uint8_t header);

 private:
  Bytes bytes_;
  size_t bits_ = 0;
};

Bytes Join(std::initializer_list<Bytes> parts);

struct H264Sps {
  uint32_t profile = 66;  // the decoder keeps no picture back, and minds neither fields nor B slices
  uint32_t id = 0;
  uint32_t chromaFormat = 1, lumaDepthMinus8 = 0, chromaDepthMinus8 = 0, bypass = 0;  // profile 100
  uint32_t log2FrameNumMinus4 = 0;
  uint32_t orderType = 0;
  uint32_t log2LsbMinus4 = 4;
  std::vector<int32_t> orderCycle;  // type 1
  uint32_t refFrames = 4;
  uint32_t widthMbs = 8, heightMbs = 2;  // of the frame
  bool fields = false, mbaff = false, direct8x8 = true;
  uint32_t cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;  // as coded

  Bytes Write() const;
};

struct H264Pps {
  uint32_t id = 0, spsId = 0;
  bool cabac = false;  // for the header only
  uint32_t sliceGroupsMinus1 = 0;
  uint32_t activeMinus1[2] = {0, 0};
  bool weightedPred = false;
  uint32_t weightedBipredIdc = 0;
  int32_t qpMinus26 = 0, chromaQpOffset = 0;
  std::optional<int32_t> secondChromaQpOffset;  // makes the High extension

  Bytes Write() const;
};

struct H264Slice {
  enum Type : uint32_t { kP, kB, kI };
  enum Structure { kFrame, kTop, kBottom };

  uint32_t type = kI;
  bool idr = false;
  bool reference = true;
  uint32_t frameNum = 0;
  int32_t order = 0;  // pic_order_cnt_lsb, or delta_pic_order_cnt[0]
  Structure structure = kFrame;
  uint32_t firstMb = 0;
  std::optional<uint32_t> mbCount;  // else the rest of the picture

  // I slices: every sample is `value`, unless there is an I420 frame to take the samples from.
  uint8_t value = 0;
  const uint8_t* frame = nullptr;
  // P and B slices: macroblock n copies entry n of `list`, modulo the active count, at this vector.
  int list = 0;
  uint32_t activeCount = 1;  // 0: the PPS's
  int32_t mvX = 0, mvY = 0;

  // Runs of ue(v) codes; the writer adds the end marks.
  std::optional<std::vector<uint32_t>> reordering;  // of `list`
  std::vector<uint32_t> marking;
  bool longTermIdr = false;

  bool spatialDirect = true;
  uint32_t lumaDenom = 0, chromaDenom = 0;
  std::optional<int32_t> lumaWeight;
  uint32_t cabacInitIdc = 0;
  int32_t qpDelta = 0;
  uint32_t deblockingIdc = 1;
  int32_t alphaOffsetDiv2 = 0;

  Bytes Write(const H264Sps& sps, const H264Pps& pps) const;
};

}  // namespace ormix::test
