// The macroblock layers of one decode context: slice data in, samples out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/status.h"
#include "h264dec/bit_reader.h"
#include "h264dec/macroblock.h"
#include "h264dec/picture.h"
#include "h264dec/recon/reconstructor.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

struct H264DecCabacEngine;
struct H264DecMbNeighbour;

// Zeroed memory is a SliceDecoder that awaits Init(). It allocates nothing and needs no closing.
class SliceDecoder {
 public:
  // The three zeroed work blocks of a context, each aligned to kAlignment.
  struct Memory {
    void* lines;  // LineBytes(): neighbour records and the line buffers of reconstruction
    void* batch;  // kBatchBytes
    void* cabac;  // CabacBytes()
  };
  static constexpr size_t kAlignment = 64;
  static constexpr size_t kBatchBytes = kBatchSize * sizeof(H264DecMbRecord);
  static size_t LineBytes(int maxWidthMbs);
  static size_t CabacBytes();

  void Init(const Memory& memory, int maxWidthMbs);

  // Before the first slice of a frame or field. `picture` must stay as it is until the last.
  void StartPicture(const CurrentPicture& picture);

  // Decodes slice_data(), at which `reader` stands. Whatever the status, every macroblock that was
  // parsed whole has been reconstructed on return. Publishes the rows that it completes, but never
  // RowProgress::kComplete.
  Status DecodeSliceData(const SliceParams& slice, const H264DecBitReader& reader);

  bool PictureComplete() const { return nextMb_ >= picture_->CodedMbCount(); }

  // Half-height mode: after the last slice of a frame, before it is published as complete.
  void RebuildLowerHalf() { reconstructor_.RebuildLowerHalf(); }

 private:
  template <class Syntax>
  Status DecodeMacroblocks(const SliceParams& slice, Syntax syntax);
  Status FinishBatch(int count);

  Reconstructor reconstructor_;
  const CurrentPicture* picture_;
  H264DecMbNeighbour* neighbours_;
  H264DecMbRecord* batch_;
  H264DecCabacEngine* cabac_;
  int32_t nextMb_;  // the address after the last macroblock that was decoded
};

}  // namespace ormix::h264
