// The sample kernels of H.264 reconstruction. Every slot has a plain member, which defines its
// result, and an SSSE3 member that gives the same bytes for any input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/cpu.h"
#include "h264dec/macroblock.h"
#include "h264dec/picture.h"
#include "h264dec/recon/edges.h"

namespace ormix::h264 {

// The top-left samples of a block in the three planes. Pointers and strides alternate so that the
// compiler does not move them in pairs: a wide load of two fields that were just stored apart waits for every
// earlier store, and those to the picture often miss the cache.
struct BlockSamples {
  uint8_t* y;
  ptrdiff_t lumaStride;
  uint8_t* cb;
  ptrdiff_t chromaStride;
  uint8_t* cr;

  // The block `left` luma columns and `top` luma rows further; both are even.
  BlockSamples At(ptrdiff_t left, ptrdiff_t top) const {
    const ptrdiff_t chroma = (top >> 1) * chromaStride + (left >> 1);
    return {y + top * lumaStride + left, lumaStride, cb + chroma, chromaStride, cr + chroma};
  }
};

// Whether a prediction replaces the destination or is averaged into it, halves rounding up.
enum Blend : uint8_t { kPut, kAverage };

// Slots that come by block width have 16, 8, 4 and, in weighting, 2 samples in this order.
constexpr int WidthSlot(int width) { return width == 16 ? 0 : width == 8 ? 1 : width == 4 ? 2 : 3; }

// The weighted prediction of 8.4.2.3.2 for one plane:
// Clip1(((first * w0 + second * w1 + half) >> shift) + offset).
struct SampleWeights {
  int16_t w0, w1;  // -128 to 128
  int16_t offset;  // -128 to 127
  int16_t shift;   // 0 to 7 for one prediction, 1 to 8 for two
};

// The DC coefficients of the four 4x4 blocks of an 8x8 area, in raster order.
struct QuadDc {
  int16_t value[4];
};

struct H264DecKernelTable {
  // Interpolation of 8.4.2.2. A luma kernel reads two rows above and three below the block, and in
  // each row from two samples left of it to 21 right of its first. A chroma kernel reads one row
  // below the block and 16 samples of each row. Heights are even and at most 16.
  using LumaMc = void (*)(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                          int height);
  using ChromaMc = void (*)(const BlockSamples& dst, const uint8_t* srcCb, const uint8_t* srcCr,
                            ptrdiff_t srcStride, int height, int fraction);
  LumaMc lumaMc[2][3][16];  // [Blend][width][4 * quarters down + quarters across]
  ChromaMc chromaMc[2][3];  // [Blend][luma width]; fraction is 8 * eighths down + eighths across

  // Weighting in place; `dst` holds the first prediction.
  void (*weightedUniPred[4])(uint8_t* dst, ptrdiff_t stride, int height, SampleWeights weights);
  void (*weightedBiPred[4])(uint8_t* dst, ptrdiff_t stride, const uint8_t* second, ptrdiff_t secondStride,
                            int height, SampleWeights weights);

  // Inverse transforms, added to the prediction in `dst`. Coefficients are column-major and
  // aligned to 16 bytes. A quad is the four 4x4 blocks of an 8x8 area.
  void (*idct4x4Add)(uint8_t* dst, ptrdiff_t stride, const int16_t* coef);
  void (*idct8x8Add)(uint8_t* dst, ptrdiff_t stride, const int16_t* coef);
  // Bit b of `coded` is clear only if block b is all zeros.
  void (*idct4x4QuadAdd)(uint8_t* dst, ptrdiff_t stride, const int16_t* coef, unsigned coded);
  // `dc` stands in for index 0 of each block.
  void (*idct4x4QuadDcAdd)(uint8_t* dst, ptrdiff_t stride, const int16_t* coef, QuadDc dc);
  // Blocks that have nothing but their DC.
  void (*dcQuadAdd)(uint8_t* dst, ptrdiff_t stride, QuadDc dc);

  // Intra prediction of 8.3. `top` is the row above the block, with the corner at top[-1]; the
  // left neighbours lie beside `dst`. All of these may be read, whatever the mode, and above a 4x4
  // or 8x8 block twice its width. `avail` holds kAvailTopLeft and kAvailTopRight for the block.
  void (*intraPred4x4)(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode);
  void (*intraPred8x8)(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode, unsigned avail);
  void (*intraPred16x16)(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode);
  void (*intraPredChroma)(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode);

  // Fills edges.strength and edges.active as if both neighbours existed. `left` and `top` come in
  // as the neighbours' borders and leave as the macroblock's own right and bottom borders, their
  // `qp` untouched. Slot 0 serves only while no macroblock of the picture can have used list 1.
  void (*deblockStrength[2])(const H264DecMbRecord& mb, const StrengthRules& rules, MbBorder& left,
                             MbBorder& top, MbEdges& edges);
  // Filters the active edges of one macroblock. `limits` is indexed by quantiser.
  void (*deblockMb)(const BlockSamples& mb, const MbEdges& edges, const EdgeLimits* limits, bool chroma);

  // Repeats the first and last sample of each row into the side borders: [luma, chroma].
  void (*padRows[2])(uint8_t* row, ptrdiff_t stride, int width, int rows);
};

H264DecKernelTable H264DecSelectKernels(CpuFeatureFlags features);

// Each of these fills the slots of its subject.
void SetInterKernels(H264DecKernelTable& table);
void SetTransformKernels(H264DecKernelTable& table);
void SetIntraKernels(H264DecKernelTable& table);
void SetStrengthKernels(H264DecKernelTable& table);
void SetDeblockKernels(H264DecKernelTable& table);
void SetLumaKernelsSsse3(H264DecKernelTable& table);
void SetInterKernelsSsse3(H264DecKernelTable& table);
void SetTransformKernelsSsse3(H264DecKernelTable& table);
void SetIntraKernelsSsse3(H264DecKernelTable& table);
void SetStrengthKernelsSsse3(H264DecKernelTable& table);
void SetDeblockKernelsSsse3(H264DecKernelTable& table);

// The plain members that the SSSE3 ones hand over to when 16-bit lanes cannot hold a result.
void H264DecIdct8x8Add(uint8_t* dst, ptrdiff_t stride, const int16_t* coef);
void H264DecWeightedBiPred(uint8_t* dst, ptrdiff_t stride, const uint8_t* second, ptrdiff_t secondStride,
                           int width, int height, SampleWeights weights);

}  // namespace ormix::h264
