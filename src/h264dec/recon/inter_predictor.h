// Inter prediction of macroblocks (8.4.2), from references that may still be in decoding.
#pragma once

#include <cstdint>

#include "h264dec/macroblock.h"
#include "h264dec/picture.h"
#include "h264dec/recon/kernels.h"
#include "h264dec/recon/weights.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

class InterPredictor {
 public:
  void StartSlice(const H264DecKernelTable& kernels, const CurrentPicture& picture, const SliceParams& slice);

  // Writes the prediction to `dst`, having waited for the reference rows that it reads. False when
  // the macroblock names a list entry without a picture.
  bool Predict(const H264DecMbRecord& mb, const BlockSamples& dst);

 private:
  struct Reference {
    const uint8_t* y;
    const uint8_t* cb;
    const uint8_t* cr;
    int32_t readyRows;     // luma rows known to be final; 0 in an empty entry
    int32_t chromaOffset;  // Table 8-10: eighths of a row, between fields of opposite parity
    int32_t rows;          // luma rows; those below repeat the last
    const RowProgress* progress;
    Structure structure;
  };

  // A position in the picture, in quarter luma samples.
  struct Position {
    ptrdiff_t x, y;
  };

  static Reference MakeReference(const H264DecRefListEntry& entry, const CurrentPicture& picture);
  void PrefetchReferences(const H264DecMbRecord& mb) const;
  template <int kSquare, int kWidth, int kHeight>
  bool PredictTiles(const H264DecMbRecord& mb, const BlockSamples& mbDst, ptrdiff_t left, ptrdiff_t top);
  bool PredictPart(const H264DecMbRecord& mb, const BlockSamples& dst, ptrdiff_t left, ptrdiff_t top,
                   int widthSlot, int height);
  bool Interpolate(const BlockSamples& dst, Reference& ref, Position at, Blend blend, int widthSlot,
                   int height);
  bool InterpolateAtEdge(const BlockSamples& dst, Reference& ref, Position at, Blend blend, int widthSlot,
                         int height);
  void WeightUni(const BlockSamples& dst, int list, int ref, int widthSlot, int height) const;
  bool WeightBi(const BlockSamples& dst, int ref0, int ref1, Position at, int widthSlot, int height);

  const H264DecKernelTable* kernels_;
  int32_t width_;  // luma samples
  ptrdiff_t lumaStride_;
  bool sliceB_;
  Reference references_[2][kMaxRefEntries];
  SliceWeights weights_;
};

}  // namespace ormix::h264
