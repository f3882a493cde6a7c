// Pictures as the macroblock layers see them: the one being decoded and those it predicts from.
// The picture store fills these views; nothing in them points back into it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace ormix::h264 {

// Bit 0 stands for the top field's lines and bit 1 for the bottom field's.
enum Structure : uint8_t { kTopField = 1, kBottomField = 2, kFrame = 3 };

// How far a picture is decoded, for the contexts that predict from it meanwhile. It is counted for
// each parity in field lines, so a macroblock row is 8 lines of a frame and 16 of a field. Lines
// that are published are final, with their borders, refresh bits and colocated motion.
class RowProgress {
 public:
  static constexpr int32_t kComplete = INT32_MAX;

  void Create();
  void Destroy();

  // Only while no other context can see the picture.
  void Reset();
  // From now on Publish() stops at `lines`, unless it is given kComplete.
  void Limit(Structure structure, int32_t lines);
  // Raises the parities of `structure` to `lines`; never lowers them.
  void Publish(Structure structure, int32_t lines);
  // Returns once every parity of `structure` has `lines`, with the count that all of them have.
  int32_t Await(Structure structure, int32_t lines) const;

 private:
  int32_t Lines(Structure structure) const;

  std::atomic<int32_t> lines_[2];
  int32_t limits_[2];                    // each belongs to the context that decodes the parity
  mutable std::atomic<int32_t> wakeAt_;  // the least count that a sleeper wishes for
  mutable Mutex mutex_;
  mutable Condition advanced_;
};

// What spatial direct prediction needs of a colocated macroblock: bit 4y + x is set when the 4x4
// block (x, y) fails the colZeroFlag test of 8.4.1.2.2. A picture has one for each macroblock of
// the frame, in raster order; row r of a field is row 2r (top) or 2r + 1 (bottom).
using MovingBlocks = uint16_t;

// One macroblock of the exported macroblock information.
struct H264DecMbInfo {
  uint8_t sliceType;  // a SliceType
  uint8_t l0Only;     // 1 when it counts as predicted from list 0 alone
  int16_t mvX, mvY;   // whole luma samples
};
static_assert(sizeof(H264DecMbInfo) == 6);

// Columns on each side of a reference picture that repeat its edge; chroma has half as many.
inline constexpr int kLumaBorder = 32;

// The samples of a frame or of one of its fields. Each row has a border on either side. There are no rows of
// border: nothing above the first row or below the last is touched.
struct PictureView {
  uint8_t* y;  // first sample of the frame or field; null in an empty list entry
  uint8_t* cb;
  uint8_t* cr;
  uint8_t* refreshMap;     // its first byte, rows lumaStride / 8 apart; null when the map is off
  ptrdiff_t lumaStride;    // doubled for a field
  ptrdiff_t chromaStride;  // half of lumaStride
  RowProgress* progress;   // null when pictures are decoded one at a time
  Structure structure;
};

// One frame or field of a reference list: a snapshot that stays true while the slice is decoded.
struct H264DecRefListEntry : PictureView {
  const MovingBlocks* colocated;  // of the whole frame, also in a field entry
  int32_t orderCount;             // a field's own; the smaller of the two for a frame
  int32_t fieldOrderCount[2];     // of the frame's top and bottom field
  bool codedAsFrame;              // not as two field pictures
  bool longTerm;
};

// The frame or field being decoded; constant from its first slice to its last.
struct CurrentPicture : PictureView {
  MovingBlocks* colocated;  // of the whole frame; null for non-reference pictures and profile 66
  H264DecMbInfo* mbInfo;    // entry mbY * widthMbs + mbX; null when nothing is exported
  int32_t widthMbs;
  int32_t heightMbs;  // of the frame or field; whole also in half-height mode
  int32_t orderCount;
  bool isReference;    // nal_ref_idc is not 0: it gets borders and publishes its progress
  bool halfHeight;     // only the first half of the macroblocks is coded
  bool deblockChroma;  // the host may switch it off

  int32_t CodedMbCount() const { return widthMbs * heightMbs >> (halfHeight ? 1 : 0); }
};

}  // namespace ormix::h264
