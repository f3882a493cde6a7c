// Partitions, reference positions and the combination of two predictions.
#include "h264dec/recon/inter_predictor.h"

#include <algorithm>

#include "h264dec/recon/prefetch.h"
#include "h264dec/recon/source_window.h"

namespace ormix::h264 {
namespace {

// The leftmost block that is read in place: with its taps it stays inside the border.
constexpr int kLeftmostBlock = -16;

ptrdiff_t LumaFraction(ptrdiff_t x, ptrdiff_t y) { return 4 * (y & 3) + (x & 3); }
int ChromaFraction(ptrdiff_t x, ptrdiff_t y) { return static_cast<int>(8 * (y & 7) + (x & 7)); }

}  // namespace

InterPredictor::Reference InterPredictor::MakeReference(const H264DecRefListEntry& entry,
                                                        const CurrentPicture& picture) {
  Reference ref = {};
  if (entry.y == nullptr) return ref;
  ref.y = entry.y;
  ref.cb = entry.cb;
  ref.cr = entry.cr;
  ref.rows = 16 * picture.heightMbs;
  ref.readyRows = entry.progress == nullptr ? ref.rows : 0;
  ref.progress = entry.progress;
  ref.structure = entry.structure;
  if (picture.structure == kTopField && entry.structure == kBottomField) ref.chromaOffset = -2;
  if (picture.structure == kBottomField && entry.structure == kTopField) ref.chromaOffset = 2;
  return ref;
}

void InterPredictor::StartSlice(const H264DecKernelTable& kernels, const CurrentPicture& picture,
                                const SliceParams& slice) {
  kernels_ = &kernels;
  width_ = 16 * picture.widthMbs;
  lumaStride_ = picture.lumaStride;
  sliceB_ = slice.type == kSliceB;
  weights_.StartSlice(slice, picture.orderCount);

  // To a half-height P frame, the first picture of list 0 ends with its coded half.
  const bool halfFirst = picture.halfHeight && picture.structure == kFrame && !sliceB_;
  for (int list = 0; list < ListCount(slice.type); ++list) {
    for (int i = 0; i < slice.lists[list].count; ++i) {
      Reference& ref = references_[list][i];
      ref = MakeReference(slice.lists[list].entries[i], picture);
      if (halfFirst && ref.y == references_[0][0].y) {
        ref.rows /= 2;
        ref.readyRows /= 2;
        // Its refresh map does not end there, and no block will wait for the rest.
        if (picture.refreshMap != nullptr && ref.progress != nullptr) {
          ref.progress->Await(kFrame, RowProgress::kComplete);
        }
      }
    }
  }
}

// Everything that is rare: empty entries, rows not yet decoded, and blocks beyond the picture.
bool InterPredictor::InterpolateAtEdge(const BlockSamples& dst, Reference& ref, Position at, Blend blend,
                                       int widthSlot, int height) {
  if (ref.y == nullptr) return false;

  const ptrdiff_t neededRows = std::clamp<ptrdiff_t>((at.y >> 2) + height + kTapsAfter, 1, ref.rows);
  if (neededRows > ref.readyRows) {
    const int shift = ref.structure == kFrame ? 1 : 0;  // progress counts field lines
    const int32_t lines =
        ref.progress->Await(ref.structure, static_cast<int32_t>(neededRows + shift) >> shift);
    ref.readyRows = std::min(lines, ref.rows >> shift) << shift;
  }

  // Beyond these columns every sample that a block reads is the picture's edge.
  const ptrdiff_t lumaX = std::clamp<ptrdiff_t>(at.x >> 2, kLeftmostBlock - kTapsBefore, width_ + 1);
  const ptrdiff_t chromaX = std::clamp<ptrdiff_t>(at.x >> 3, kLeftmostBlock / 2, width_ / 2 - 1);
  const ptrdiff_t chromaY = at.y + ref.chromaOffset;

  LumaWindow luma;
  kernels_->lumaMc[blend][widthSlot][LumaFraction(at.x, at.y)](
      dst.y, dst.lumaStride, luma.Fetch(ref.y, lumaStride_, ref.rows, lumaX, at.y >> 2, height),
      LumaWindow::kStride, height);

  ChromaWindow cb;
  ChromaWindow cr;
  const auto fetch = [&](ChromaWindow& window, const uint8_t* plane) {
    return window.Fetch(plane, lumaStride_ / 2, ref.rows / 2, chromaX, chromaY >> 3, height / 2);
  };
  kernels_->chromaMc[blend][widthSlot](dst, fetch(cb, ref.cb), fetch(cr, ref.cr), ChromaWindow::kStride,
                                       height / 2, ChromaFraction(at.x, chromaY));
  return true;
}

[[gnu::always_inline]] inline bool InterPredictor::Interpolate(const BlockSamples& dst, Reference& ref,
                                                               Position at, Blend blend, int widthSlot,
                                                               int height) {
  const ptrdiff_t x = at.x >> 2;
  const ptrdiff_t y = at.y >> 2;
  // The chroma rows of a block lie within those of its luma taps.
  if (x < kLeftmostBlock || x >= width_ || y < kTapsBefore || y + height + kTapsAfter > ref.readyRows)
      [[unlikely]] {
    return InterpolateAtEdge(dst, ref, at, blend, widthSlot, height);
  }
  kernels_->lumaMc[blend][widthSlot][LumaFraction(at.x, at.y)](
      dst.y, dst.lumaStride, ref.y + y * lumaStride_ + x, lumaStride_, height);

  const ptrdiff_t chromaY = at.y + ref.chromaOffset;
  const ptrdiff_t chromaStride = lumaStride_ >> 1;
  const ptrdiff_t offset = (chromaY >> 3) * chromaStride + (x >> 1);
  kernels_->chromaMc[blend][widthSlot](dst, ref.cb + offset, ref.cr + offset, chromaStride, height / 2,
                                       ChromaFraction(at.x, chromaY));
  return true;
}

void InterPredictor::WeightUni(const BlockSamples& dst, int list, int ref, int widthSlot, int height) const {
  const unsigned planes = weights_.UniPlanes(list, ref);
  if ((planes & kWeightLuma) != 0) {
    kernels_->weightedUniPred[widthSlot](dst.y, dst.lumaStride, height, weights_.Uni(list, ref, 0));
  }
  if ((planes & kWeightChroma) != 0) {
    const auto weight = kernels_->weightedUniPred[widthSlot + 1];
    weight(dst.cb, dst.chromaStride, height / 2, weights_.Uni(list, ref, 1));
    weight(dst.cr, dst.chromaStride, height / 2, weights_.Uni(list, ref, 2));
  }
}

// `dst` holds the prediction from list 0; `at` is the position in the picture of list 1.
bool InterPredictor::WeightBi(const BlockSamples& dst, int ref0, int ref1, Position at, int widthSlot,
                              int height) {
  alignas(16) uint8_t luma[16 * 16];
  alignas(16) uint8_t chroma[2][8 * 8];
  const BlockSamples second = {luma, 16, chroma[0], 8, chroma[1]};
  if (!Interpolate(second, references_[1][ref1], at, kPut, widthSlot, height)) return false;

  kernels_->weightedBiPred[widthSlot](dst.y, dst.lumaStride, second.y, second.lumaStride, height,
                                      weights_.Bi(ref0, ref1, 0));
  const auto weight = kernels_->weightedBiPred[widthSlot + 1];
  weight(dst.cb, dst.chromaStride, second.cb, second.chromaStride, height / 2, weights_.Bi(ref0, ref1, 1));
  weight(dst.cr, dst.chromaStride, second.cr, second.chromaStride, height / 2, weights_.Bi(ref0, ref1, 2));
  return true;
}

// The partition whose first sample lies at (left, top) of the macroblock, and at `dst`.
[[gnu::always_inline]] inline bool InterPredictor::PredictPart(const H264DecMbRecord& mb,
                                                               const BlockSamples& dst, ptrdiff_t left,
                                                               ptrdiff_t top, int widthSlot, int height) {
  const H264DecMbMotion& motion = *mb.motion;
  const ptrdiff_t quadrant = (top >> 3) * 2 + (left >> 3);
  const auto position = [&](int list) {
    const MotionVector mv = motion.mv[list][top + (left >> 2)];
    return Position{4 * (16 * mb.mbX + left) + mv.x, 4 * (16 * mb.mbY + top) + mv.y};
  };

  const int list = motion.ref[0][quadrant] < 0 ? 1 : 0;
  const int ref = motion.ref[list][quadrant];
  if (!Interpolate(dst, references_[list][ref], position(list), kPut, widthSlot, height)) return false;

  if (!sliceB_ || (motion.ref[0][quadrant] | motion.ref[1][quadrant]) < 0) {
    if (weights_.UniPlanes(list, ref) != 0) WeightUni(dst, list, ref, widthSlot, height);
    return true;
  }
  const int ref1 = motion.ref[1][quadrant];
  if (weights_.BiPlanes(ref, ref1) != 0) return WeightBi(dst, ref, ref1, position(1), widthSlot, height);
  return Interpolate(dst, references_[1][ref1], position(1), kAverage, widthSlot, height);
}

// The partitions of one size that tile a square of the macroblock; an 8x8 one may be split further.
template <int kSquare, int kWidth, int kHeight>
[[gnu::noinline]] bool InterPredictor::PredictTiles(const H264DecMbRecord& mb, const BlockSamples& mbDst,
                                                    ptrdiff_t left, ptrdiff_t top) {
  constexpr int kAcross = kSquare / kWidth;
  for (ptrdiff_t i = 0; i < kAcross * kSquare / kHeight; ++i) {
    const ptrdiff_t x = left + i % kAcross * kWidth;
    const ptrdiff_t y = top + i / kAcross * kHeight;
    const bool split = kWidth == 8 && kHeight == 8 && (mb.splitQuadrants >> i & 1) != 0;
    const bool predicted = split ? PredictTiles<8, 4, 4>(mb, mbDst, x, y)
                                 : PredictPart(mb, mbDst.At(x, y), x, y, WidthSlot(kWidth), kHeight);
    if (!predicted) return false;
  }
  return true;
}

// The next macroblocks will probably move like this one, and the next row mostly predict from the first
// picture of each list. The upper rows of a block have been read for the macroblock above.
[[gnu::always_inline]] inline void InterPredictor::PrefetchReferences(const H264DecMbRecord& mb) const {
  constexpr ptrdiff_t kRowsAhead = 16 + 8;  // the next macroblock row, and half of one for its motion
  const ptrdiff_t top = 16 * mb.mbY;
  for (int list = 0; list < (sliceB_ ? 2 : 1); ++list) {
    const Reference& first = references_[list][0];
    if (first.structure == kFrame) PrefetchRows(first, lumaStride_, mb.mbX, top + kRowsAhead);
    const MotionVector mv = mb.motion->mv[list][0];
    PrefetchRight(references_[list][std::max<int>(mb.motion->ref[list][0], 0)], lumaStride_, mb.mbX,
                  16 * mb.mbX + (mv.x >> 2), top + (mv.y >> 2) + kTapsAfter);
  }
}

bool InterPredictor::Predict(const H264DecMbRecord& mb, const BlockSamples& dst) {
  PrefetchReferences(mb);
  if (mb.partition == Partition::k16x16) return PredictPart(mb, dst, 0, 0, WidthSlot(16), 16);
  if (mb.partition == Partition::k16x8) return PredictTiles<16, 16, 8>(mb, dst, 0, 0);
  if (mb.partition == Partition::k8x16) return PredictTiles<16, 8, 16>(mb, dst, 0, 0);
  return PredictTiles<16, 8, 8>(mb, dst, 0, 0);
}

}  // namespace ormix::h264
