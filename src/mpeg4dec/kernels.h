// The decoder's kernel table. All members of a slot give the same bytes, except that the plain and the SIMD
// inverse DCTs differ by 1 in about one sample of a hundred.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/cpu.h"
#include "mpeg4dec/macroblock.h"

namespace ormix::mpeg4 {

// Every dequantised coefficient is saturated to this range.
inline constexpr int32_t kMinCoefficient = -2048, kMaxCoefficient = 2047;

// H.263 inverse quantisation is level x 2 x quantiser, plus this with the level's sign.
constexpr int32_t H263Offset(int32_t quantiser) { return (quantiser - 1) | 1; }

enum BlockSize { k16x16, k8x8, k8x4, kBlockSizes };

// A half-sample kernel's index says which components of the vector are odd. With neither, it is a copy.
inline constexpr int kHalfX = 1, kHalfY = 2;

enum Direction { kHorizontal, kVertical };

// Reads one column more than it writes with kHalfX, and one row more with kHalfY. rounding is 0 or 1.
using HalfSampleKernel = void (*)(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                                  int rounding);

// Makes N samples from N + 1 in each of count rows (kHorizontal) or columns (kVertical), at most N + 1.
using QuarterSampleKernel = void (*)(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src,
                                     ptrdiff_t srcStride, int count, int rounding);

// Copies or transposes a block. The two do not overlap, and need no alignment.
using MoveKernel = void (*)(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride);

// Stores or adds a block, clamped to bytes, and leaves it zeroed for the next macroblock.
using StoreKernel = void (*)(Block& block, uint8_t* dst, ptrdiff_t stride);
using FillKernel = void (*)(uint8_t* dst, uint8_t value, size_t count);
using RowCopyKernel = void (*)(uint8_t* dst, const uint8_t* src, size_t count);

// Copies a macroblock, and replaces each combed group of eight samples on its even lines by the mean of the
// lines around it. Reads one line above and one below src.
using DeinterlaceKernel = void (*)(const MbSamples& src, const MbSamples& dst);

struct Mpeg4DecKernelTable {
  MotionVector (*medianMv)(MotionVector a, MotionVector b, MotionVector c);
  HalfSampleKernel halfSample[kBlockSizes][4];
  QuarterSampleKernel quarterSample[2][2][3];  // k16x16 or k8x8; direction; quarters less 1

  void (*dequantH263Intra)(Block& block, int32_t quantiser, int32_t dcScaler);
  void (*dequantMpegIntra)(Block& block, int32_t quantiser, int32_t dcScaler, const uint8_t matrix[64]);
  void (*dequantMpegInter)(Block& block, int32_t quantiser, const uint8_t matrix[64]);
  void (*idct)(Block& block);
  StoreKernel putBlock;
  void (*idctAddInterMb)(Mpeg4DecMbContext& mb);

  // Filters eight samples across the horizontal edge above q0, three rows deep on either side.
  void (*deblockEdge)(uint8_t* q0, ptrdiff_t stride, int32_t quantiser);
  MoveKernel transpose16x16, transpose8x8;
  MoveKernel output16x16, output16x8, output8x8, output8x4;
  FillKernel fillLumaBorder, fillChromaBorder;  // count is a multiple of 16
  FillKernel clearRecords;
  RowCopyKernel copyLumaRow, copyChromaRow;  // count is a multiple of 16, and of 8
  void (*endOfFrame)();

  // The decoder itself calls none of these.
  void (*dequantH263Inter)(Block& block, int32_t quantiser);
  StoreKernel addBlock, idctAdd;
  DeinterlaceKernel deinterlaceMb, deinterlaceMbFirstRow;  // the second leaves the first line as it is
};

Mpeg4DecKernelTable Mpeg4DecSelectKernels(CpuFeatureFlags features);

// Its steps. The members that the MMX and SSE bits bring in are written with SSE2, which every x86-64 has.
void SelectMotionKernels(Mpeg4DecKernelTable& table);
void SelectBlockKernels(Mpeg4DecKernelTable& table);
void SelectPictureKernels(Mpeg4DecKernelTable& table);
void SelectMotionKernelsSse2(Mpeg4DecKernelTable& table, CpuFeatureFlags features);
void SelectBlockKernelsSse2(Mpeg4DecKernelTable& table, CpuFeatureFlags features);
void SelectPictureKernelsSse2(Mpeg4DecKernelTable& table, CpuFeatureFlags features);

// Transforms each coded block of an inter macroblock and adds it to the prediction.
template <StoreKernel kIdctAdd>
void Mpeg4DecIdctAddInterMb(Mpeg4DecMbContext& mb) {
  Block* block = mb.blocks;
  for (uint32_t left = mb.pattern; left != 0;) {
    const int bit = 31 - __builtin_clz(left);
    left ^= 1U << bit;
    const MbSamples::Place place = mb.samples.OfBlock(kBlocks - 1 - bit, mb.fieldDct);
    kIdctAdd(*block++, place.data, place.stride);
  }
}

}  // namespace ormix::mpeg4
