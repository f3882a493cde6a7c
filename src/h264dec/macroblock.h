// The macroblock record: what parsing produces and reconstruction consumes.
//
// The sixteen 4x4 luma blocks are numbered in two ways. Raster order is 4y + x. Block order is the
// order of decoding, quadrant by quadrant:
//
//    0  1  4  5
//    2  3  6  7
//    8  9 12 13
//   10 11 14 15
#pragma once

#include <cstdint>

namespace ormix::h264 {

// Macroblocks that are parsed before any of them is reconstructed.
inline constexpr int kBatchSize = 40;

// In quarter luma samples.
struct alignas(4) MotionVector {
  int16_t x, y;
};

// The motion of an inter macroblock. A list that a quadrant does not use has index -1 and zero
// vectors; every other index is below its list's count. List 1 is only written in B slices.
struct alignas(16) H264DecMbMotion {
  MotionVector mv[2][16];  // [list][block in raster order]
  int8_t ref[2][4];        // [list][quadrant]
};

enum class MbType : uint8_t {
  kInter16x16,  // one partition: P_Skip, the 16x16 types, direct with no still colocated block
  kInterParts,  // every other inter macroblock
  kIntra4x4,
  kIntra8x8,
  kIntra16x16,
  kPcm,
};

constexpr bool IsIntra(MbType type) { return type >= MbType::kIntra4x4; }

// The pieces within which the motion of an inter macroblock is known to be uniform.
enum class Partition : uint8_t { k16x16, k16x8, k8x16, k8x8 };

// Intra prediction modes as reconstruction wants them: each needs only samples that exist.
enum IntraNxNMode : uint8_t {
  kIntraVertical,
  kIntraHorizontal,
  kIntraDc,
  kIntraDiagonalDownLeft,
  kIntraDiagonalDownRight,
  kIntraVerticalRight,
  kIntraHorizontalDown,
  kIntraVerticalLeft,
  kIntraHorizontalUp,
  kIntraDcLeft,
  kIntraDcTop,
  kIntraDc128,
  // Without the samples above and to the right. An 8x8 block goes by intraAvail instead, and
  // takes these two as the plain modes.
  kIntraDiagonalDownLeftShort,
  kIntraVerticalLeftShort,
};

enum Intra16x16Mode : uint8_t {
  kIntra16x16Vertical,
  kIntra16x16Horizontal,
  kIntra16x16Dc,
  kIntra16x16Plane,
  kIntra16x16DcLeft,
  kIntra16x16DcTop,
  kIntra16x16Dc128,
};

enum IntraChromaMode : uint8_t {
  kIntraChromaDc,
  kIntraChromaHorizontal,
  kIntraChromaVertical,
  kIntraChromaPlane,
  kIntraChromaDcLeft,
  kIntraChromaDcTop,
  kIntraChromaDc128,
};

// Bits of intraAvail: the neighbouring macroblocks that intra prediction may use.
inline constexpr uint8_t kAvailLeft = 1;
inline constexpr uint8_t kAvailTop = 2;
inline constexpr uint8_t kAvailTopRight = 4;
inline constexpr uint8_t kAvailTopLeft = 8;

// Bits of chromaCoded; those of Cr are one place above those of Cb.
inline constexpr uint8_t kCbDcCoded = 1;
inline constexpr uint8_t kCrDcCoded = 2;
inline constexpr uint8_t kCbAcCoded = 4;
inline constexpr uint8_t kCrAcCoded = 8;

inline constexpr int kPcmBytes = 16 * 16 + 2 * 8 * 8;

// A macroblock without residual touches only the first cache line.
struct alignas(64) H264DecMbRecord {
  const H264DecMbMotion* motion;  // inter macroblocks; valid until the batch is reconstructed
  const uint8_t* pcmSamples;      // I_PCM: Y, Cb and Cr in raster order, in the slice's NAL unit
  uint16_t mbX, mbY;
  MbType mbType;
  Partition partition;     // inter macroblocks; kInterParts may turn out to be k16x16
  uint8_t splitQuadrants;  // inter macroblocks; bit q: quadrant q moves by 4x4 blocks (only in k8x8)
  bool transform8x8;
  uint8_t qpY, qpCb, qpCr;  // QP_Y and QP_C; I_PCM has QP_Y 0
  uint8_t chromaCoded;
  // Bit b: the 4x4 block b (block order) has coefficients, not counting the DC of Intra_16x16. With
  // the 8x8 transform the four bits of a quadrant follow its coded_block_pattern bit.
  uint16_t lumaCoded;
  uint8_t intraAvail;
  IntraChromaMode chromaMode;
  // IntraNxNModes in block order, that of the 8x8 block q at 4q; or one Intra16x16Mode.
  alignas(16) uint8_t intraModes[16];

  // All coefficients are dequantised. The DC values have been through their own transforms too,
  // and index 0 of the blocks that they belong to is 0.
  alignas(16) int16_t chromaDc[2][4];  // [Cb, Cr][block]; valid when chromaCoded is not 0
  alignas(16) int16_t lumaDc[16];      // raster order; valid for Intra_16x16

  // Column-major: (x, y) of a block at 4x + y or 8x + y. A luma quadrant is four 4x4 blocks or one
  // 8x8 block, valid when any of its lumaCoded bits is set; a chroma plane is four 4x4 blocks,
  // valid when it has AC coefficients.
  alignas(64) int16_t lumaCoef[256];
  int16_t chromaCoef[2][64];
};

}  // namespace ormix::h264
