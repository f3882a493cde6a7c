// Reconstruction: macroblock records in, finished rows of the current picture out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/status.h"
#include "h264dec/macroblock.h"
#include "h264dec/picture.h"
#include "h264dec/recon/inter_predictor.h"
#include "h264dec/recon/kernels.h"
#include "h264dec/recon/loop_filter.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

// One for each decode context; zeroed memory is a Reconstructor that awaits Init().
//
// Macroblocks stay unfiltered until their row or their slice ends, so intra prediction finds its
// left neighbours in the picture and only the row above has to be kept aside. A finished row of a
// reference picture gets its side borders and is published.
class Reconstructor {
 public:
  static size_t BytesFor(int maxWidthMbs);
  // `memory` has BytesFor() bytes, aligned to 16.
  void Init(void* memory, int maxWidthMbs,
            const H264DecKernelTable& kernels = PatchedKernels<H264DecSelectKernels>());

  // `picture` and `slice` must stay as they are while they are current.
  void StartPicture(const CurrentPicture& picture);
  void StartSlice(const SliceParams& slice);

  // The next macroblocks of the slice: at least one, and all of one row. It stops at the first that names a
  // list entry without a picture.
  Status Reconstruct(const H264DecMbRecord* records, int count);

  // At the end of every slice, also of one that failed.
  void FinishSlice() { FilterPending(); }

  // Half-height mode: the lower half of the frame becomes the upper half, half a row further down.
  void RebuildLowerHalf();

 private:
  BlockSamples RowSamples(int mbY) const;
  void ReconstructIntra(const H264DecMbRecord& mb, const BlockSamples& dst) const;
  void ReportMotion(const H264DecMbRecord* records, int count) const;
  void FilterPending();
  void PadLines(int top, int end) const;

  const H264DecKernelTable* kernels_;
  const CurrentPicture* picture_;
  const SliceParams* slice_;
  BlockSamples topLines_;  // the last line of each macroblock column before it was filtered
  // The macroblocks that await the filter: columns from begin up to end, in one row.
  int32_t pendingBegin_, pendingEnd_, pendingRow_;
  InterPredictor inter_;
  LoopFilter loopFilter_;
};

}  // namespace ormix::h264
