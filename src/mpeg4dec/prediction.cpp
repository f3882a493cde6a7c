// Motion compensation (ISO/IEC 14496-2, 7.6.2, 7.6.4 and 7.7.2).
#include "mpeg4dec/prediction.h"

#include <algorithm>
#include <cstdlib>

namespace ormix::mpeg4 {
namespace {

// Predicts a P-VOP macroblock by copying or interpolating samples of the reference frame,
// displaced by motion vectors. Predict handles field, four-vector and one-vector macroblocks; in
// the last two, luma goes first, because its vectors in half samples yield the chroma vector.
// Displaced blocks are read through Fetch, which gives either a pointer into the padded frame or a
// clamped copy. That copy and the quarter-sample work area are scratch memory that later blocks
// reuse, so a predictor can serve only one block at a time.
constexpr int32_t WidthOf(BlockSize size) { return size == k16x16 ? 16 : 8; }
constexpr int32_t HeightOf(BlockSize size) { return size == k8x4 ? 4 : WidthOf(size); }

MotionVector ChromaOfOne(MotionVector luma) { return {HalveToOdd(luma.x), HalveToOdd(luma.y)}; }

// An eighth of the sum of four components, with its sixteenths of a sample rounded as in Table 7-7.
int16_t ChromaOfFour(int32_t sum) {
  static constexpr uint8_t kChromaRound[16] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
  // Works on the magnitude, so opposite sums give opposite vectors: 21 is 1 * 16 + 5, which gives
  // 2 + 1 = 3, and -21 gives -3.
  const int32_t magnitude = (std::abs(sum) >> 4) * 2 + kChromaRound[std::abs(sum) & 15];
  return static_cast<int16_t>(sum < 0 ? -magnitude : magnitude);
}

}  // namespace

// The samples of rect, whose rows lie rowStep frame lines apart.
template <int32_t kBorder>
inline InterPredictor::Source InterPredictor::Fetch(const Plane& plane, Rect rect, int32_t rowStep) {
  const auto fits = [](int32_t start, int32_t extent, int32_t size) {
    // One unsigned comparison tests both ends, as a start before the border wraps to a huge
    // number. With a border of 16, a size of 176 and an extent of 17, starts from -16 to 175 pass.
    return static_cast<uint32_t>(start + kBorder) <= static_cast<uint32_t>(size + 2 * kBorder - extent);
  };
  // Rows that lie rowStep apart span more lines than their number: nine rows at a step of 2 reach
  // over 17 lines.
  if (fits(rect.left, rect.width, plane.width) &&
      fits(rect.top, (rect.height - 1) * rowStep + 1, plane.height)) [[likely]] {
    return {plane.Row(rect.top) + rect.left, plane.stride * rowStep};
  }
  return FetchClamped(plane, rect, rowStep);
}

// What a border without end would hold.
[[gnu::noinline]] InterPredictor::Source InterPredictor::FetchClamped(const Plane& plane, Rect rect,
                                                                      int32_t rowStep) {
  for (int32_t y = 0; y < rect.height; ++y) {
    // Clamps to the picture itself, not to its border, so the result does not depend on how far
    // away the vector points.
    const uint8_t* row = plane.Row(std::clamp(rect.top + y * rowStep, 0, plane.height - 1));
    for (int32_t x = 0; x < rect.width; ++x) {
      clamped_[y * kMaxSide + x] = row[std::clamp(rect.left + x, 0, plane.width - 1)];
    }
  }
  // The rows have been picked out already, so the stride no longer contains rowStep. The data
  // lasts until the next clamped fetch.
  return {clamped_, kMaxSide};
}

// The block lies at column x and frame line y before it is moved.
template <BlockSize kSize, int32_t kBorder>
[[gnu::always_inline]] inline void InterPredictor::PredictHalf(MbSamples::Place dst, const Plane& plane,
                                                               int32_t x, int32_t y, MotionVector vector,
                                                               int32_t rowStep) {
  // The shift rounds down, so the half left over always points right or down: -3 becomes -2 whole
  // samples and one half. The vertical part counts lines of a field when rowStep is 2. The extra
  // column and row are what interpolation needs.
  const Rect rect{x + (vector.x >> 1), y + (vector.y >> 1) * rowStep, WidthOf(kSize) + 1,
                  HeightOf(kSize) + 1};
  const Source src = Fetch<kBorder>(plane, rect, rowStep);
  const int halves = (vector.x & 1) * kHalfX | (vector.y & 1) * kHalfY;
  kernels_.halfSample[kSize][halves](dst.data, dst.stride, src.data, src.stride, rounding_);
}

template <BlockSize kSize>
void InterPredictor::PredictQuarter(MbSamples::Place dst, int32_t x, int32_t y, MotionVector vector) {
  constexpr int32_t kSide = WidthOf(kSize), kWorkStride = 16;
  // Rounds down as well: -5 becomes -2 whole samples and 3 quarters.
  const Rect rect{x + (vector.x >> 2), y + (vector.y >> 2), kSide + 1, kSide + 1};
  Source src = Fetch<kLumaBorder>(reference_.planes.y, rect, 1);
  const int across = vector.x & 3, down = vector.y & 3;
  const auto& filters = kernels_.quarterSample[kSize];
  if (across && down) {
    // Filters one row more than the block has, because the vertical pass that follows needs it.
    // For 16x16 that makes 17 rows of 16 in work_.
    filters[kHorizontal][across - 1](work_, kWorkStride, src.data, src.stride, kSide + 1, rounding_);
    src = {work_, kWorkStride};
  }
  if (across || down) {
    // After a horizontal pass, down is not zero, so the vertical filter is taken and reads work_.
    // Otherwise the only fraction there is picks the filter.
    const QuarterSampleKernel filter = down ? filters[kVertical][down - 1] : filters[kHorizontal][across - 1];
    filter(dst.data, dst.stride, src.data, src.stride, kSide, rounding_);
  } else {
    kernels_.halfSample[kSize][0](dst.data, dst.stride, src.data, src.stride, rounding_);
  }
}

// Gives the vector in half samples, which is what chroma follows.
template <BlockSize kSize>
[[gnu::always_inline]] inline MotionVector InterPredictor::PredictLuma(MbSamples::Place dst, int32_t x,
                                                                       int32_t y, MotionVector vector) {
  if (quarterSample_) {
    PredictQuarter<kSize>(dst, x, y, vector);
    // Division rounds towards zero, unlike the shifts above: -5 becomes -2, not -3.
    return {static_cast<int16_t>(vector.x / 2), static_cast<int16_t>(vector.y / 2)};
  }
  PredictHalf<kSize, kLumaBorder>(dst, reference_.planes.y, x, y, vector);
  return vector;
}

// Gives the chroma vector.
MotionVector InterPredictor::PredictFourBlocks(const Mpeg4DecMbContext& mb) {
  int32_t sumX = 0, sumY = 0;
  for (int k = 0; k < 4; ++k) {
    const MotionVector halves = PredictLuma<k8x8>(mb.samples.OfBlock(k, false), 16 * mb.column + 8 * (k & 1),
                                                  16 * mb.row + 8 * (k >> 1), mb.info->vectors[k]);
    // Quarter-sample vectors have been halved one by one before they are added, so four components
    // of 1 add up to 0.
    sumX += halves.x;
    sumY += halves.y;
  }
  return {ChromaOfFour(sumX), ChromaOfFour(sumY)};
}

// Field vectors are taken as half samples even in a quarter-sample layer, which the standard does not do.
void InterPredictor::PredictField(const Mpeg4DecMbContext& mb, int parity) {
  // parity is the field being written and select the field read from; either field may be
  // predicted from either.
  const MotionVector vector = mb.fields[parity].vector;
  const int select = mb.fields[parity].reference;
  const YuvPlanes& planes = reference_.planes;
  for (int half = 0; half < 2; ++half) {
    // Two 8x8 blocks side by side make up the sixteen columns and eight lines of one luma field.
    PredictHalf<k8x8, kLumaBorder>(mb.samples.OfBlock(2 * parity + half, true), planes.y,
                                   16 * mb.column + 8 * half, 16 * mb.row + select, vector, 2);
  }
  const auto predictChroma = [&](uint8_t* dst, const Plane& plane) {
    // Four rows at twice the stride, starting at line parity, fill one field of the 8x8 chroma
    // block.
    PredictHalf<k8x4, kChromaBorder>({dst + parity * plane.stride, 2 * plane.stride}, plane, 8 * mb.column,
                                     8 * mb.row + select, ChromaOfOne(vector), 2);
  };
  predictChroma(mb.samples.u, planes.u);
  predictChroma(mb.samples.v, planes.v);
}

void InterPredictor::Predict(const Mpeg4DecMbContext& mb) {
  if (mb.motion == Motion::kFields) {
    PredictField(mb, 0);
    PredictField(mb, 1);
    return;
  }
  const MbSamples& dst = mb.samples;
  const MotionVector chroma = mb.motion == Motion::kFourVectors
                                  ? PredictFourBlocks(mb)
                                  : ChromaOfOne(PredictLuma<k16x16>({dst.y, dst.stride}, 16 * mb.column,
                                                                    16 * mb.row, mb.info->vectors[0]));
  const YuvPlanes& planes = reference_.planes;
  // The destination is stepped with the reference's stride, so both frames must have the same
  // layout.
  PredictHalf<k8x8, kChromaBorder>({dst.u, planes.u.stride}, planes.u, 8 * mb.column, 8 * mb.row, chroma);
  PredictHalf<k8x8, kChromaBorder>({dst.v, planes.v.stride}, planes.v, 8 * mb.column, 8 * mb.row, chroma);
}

// Copies the macroblock at the same place in the reference. Without a vector it cannot leave the
// picture, so Fetch is not needed, and with no half samples the rounding argument of 0 has no
// effect.
void InterPredictor::PredictSkipped(const Mpeg4DecMbContext& mb) const {
  const MbSamples src = reference_.Macroblock(mb.column, mb.row);
  const ptrdiff_t chromaStride = reference_.planes.u.stride;
  kernels_.halfSample[k16x16][0](mb.samples.y, src.stride, src.y, src.stride, 0);
  kernels_.halfSample[k8x8][0](mb.samples.u, chromaStride, src.u, chromaStride, 0);
  kernels_.halfSample[k8x8][0](mb.samples.v, chromaStride, src.v, chromaStride, 0);
}

}  // namespace ormix::mpeg4
