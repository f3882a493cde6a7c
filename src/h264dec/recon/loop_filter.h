// The in-loop deblocking filter (8.7) of a picture, applied a macroblock row at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "h264dec/macroblock.h"
#include "h264dec/picture.h"
#include "h264dec/recon/kernels.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

class LoopFilter {
 public:
  // What it keeps for each macroblock column.
  struct Column {
    MbBorder bottom;  // of the last macroblock in the column
    MbEdges edges;    // of that macroblock, until it is filtered
  };

  void Init(const H264DecKernelTable& kernels, Column* columns);
  void StartPicture(const CurrentPicture& picture);
  void StartSlice(const SliceParams& slice);

  // Derives the edges of consecutive macroblocks of one row. Every macroblock of the picture comes
  // here, because a later slice may filter its edge with one that is itself left unfiltered.
  void DeriveEdges(const H264DecMbRecord* records, int count);

  // Filters the macroblocks from column `begin` up to `end` of the row that was derived last.
  void FilterRow(const BlockSamples& row, int begin, int end) const;

 private:
  // More frames and fields than a store holds.
  static constexpr int kMaxPictures = 64;

  PictureId IdOf(const H264DecRefListEntry& entry);

  const H264DecKernelTable* kernels_;
  Column* columns_;
  const CurrentPicture* picture_;
  MbBorder right_;  // of the last macroblock
  StrengthRules rules_;
  bool enabled_;
  bool list1Used_;          // by any slice of the picture so far
  int32_t firstNeighbour_;  // the lowest macroblock address whose edges the slice filters
  EdgeLimits limits_[kMaxQp + 1];
  int32_t pictureCount_;
  const uint8_t* pictures_[kMaxPictures];  // luma samples of the references, by PictureId - 1
};

}  // namespace ormix::h264
