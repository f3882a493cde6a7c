// Partitions, reference positions and the combination of two predictions.
#include "h264dec/recon/inter_predictor.h"

#include <algorithm>

#include "h264dec/recon/source_window.h"

namespace ormix::h264 {
namespace {

// The leftmost block that is read in place: with its taps it stays inside the border.
constexpr int kLeftmostBlock = -16;

int LumaFraction(int x, int y) { return 4 * (y & 3) + (x & 3); }
int ChromaFraction(int x, int y) { return 8 * (y & 7) + (x & 7); }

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
      }
    }
  }
}

// Everything that is rare: empty entries, rows not yet decoded, and blocks beyond the picture.
bool InterPredictor::InterpolateAtEdge(const BlockSamples& dst, Reference& ref, Position at, Blend blend,
                                       int widthSlot, int height) {
  if (ref.y == nullptr) return false;

  const int neededRows = std::clamp((at.y >> 2) + height + kTapsAfter, 1, ref.rows);
  if (neededRows > ref.readyRows) {
    const int shift = ref.structure == kFrame ? 1 : 0;  // progress counts field lines
    const int32_t lines = ref.progress->Await(ref.structure, (neededRows + shift) >> shift);
    ref.readyRows = std::min(lines, ref.rows >> shift) << shift;
  }

  // Beyond these columns every sample that a block reads is the picture's edge.
  const int lumaX = std::clamp(at.x >> 2, kLeftmostBlock - kTapsBefore, width_ + 1);
  const int chromaX = std::clamp(at.x >> 3, kLeftmostBlock / 2, width_ / 2 - 1);
  const int chromaY = at.y + ref.chromaOffset;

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
  const int x = at.x >> 2;
  const int y = at.y >> 2;
  // The chroma rows of a block lie within those of its luma taps.
  if (x < kLeftmostBlock || x >= width_ || y < kTapsBefore || y + height + kTapsAfter > ref.readyRows)
      [[unlikely]] {
    return InterpolateAtEdge(dst, ref, at, blend, widthSlot, height);
  }
  kernels_->lumaMc[blend][widthSlot][LumaFraction(at.x, at.y)](
      dst.y, dst.lumaStride, ref.y + y * lumaStride_ + x, lumaStride_, height);

  const int chromaY = at.y + ref.chromaOffset;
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
  const BlockSamples second = {luma, chroma[0], chroma[1], 16, 8};
  if (!Interpolate(second, references_[1][ref1], at, kPut, widthSlot, height)) return false;

  kernels_->weightedBiPred[widthSlot](dst.y, dst.lumaStride, second.y, second.lumaStride, height,
                                      weights_.Bi(ref0, ref1, 0));
  const auto weight = kernels_->weightedBiPred[widthSlot + 1];
  weight(dst.cb, dst.chromaStride, second.cb, second.chromaStride, height / 2, weights_.Bi(ref0, ref1, 1));
  weight(dst.cr, dst.chromaStride, second.cr, second.chromaStride, height / 2, weights_.Bi(ref0, ref1, 2));
  return true;
}

// The partition whose first sample lies at (left, top) of the macroblock.
template <int kWidth, int kHeight>
bool InterPredictor::PredictPart(const H264DecMbRecord& mb, const BlockSamples& mbDst, int left, int top) {
  constexpr int kSlot = WidthSlot(kWidth);
  const BlockSamples& dst = kWidth * kHeight == 256 ? mbDst : mbDst.At(left, top);
  const H264DecMbMotion& motion = *mb.motion;
  const int quadrant = (top >> 3) * 2 + (left >> 3);
  const auto position = [&](int list) {
    const MotionVector mv = motion.mv[list][top + (left >> 2)];
    return Position{4 * (16 * mb.mbX + left) + mv.x, 4 * (16 * mb.mbY + top) + mv.y};
  };

  const int list = motion.ref[0][quadrant] < 0 ? 1 : 0;
  const int ref = motion.ref[list][quadrant];
  if (!Interpolate(dst, references_[list][ref], position(list), kPut, kSlot, kHeight)) return false;

  if (!sliceB_ || (motion.ref[0][quadrant] | motion.ref[1][quadrant]) < 0) {
    if (weights_.UniPlanes(list, ref) != 0) WeightUni(dst, list, ref, kSlot, kHeight);
    return true;
  }
  const int ref1 = motion.ref[1][quadrant];
  if (weights_.BiPlanes(ref, ref1) != 0) {
    return WeightBi(dst, ref, ref1, position(1), kSlot, kHeight);
  }
  return Interpolate(dst, references_[1][ref1], position(1), kAverage, kSlot, kHeight);
}

bool InterPredictor::PredictQuadrants(const H264DecMbRecord& mb, const BlockSamples& dst) {
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const int left = 8 * (quadrant & 1);
    const int top = 8 * (quadrant >> 1);
    if ((mb.splitQuadrants >> quadrant & 1) == 0) {
      if (!PredictPart<8, 8>(mb, dst, left, top)) return false;
      continue;
    }
    for (int block = 0; block < 4; ++block) {
      if (!PredictPart<4, 4>(mb, dst, left + 4 * (block & 1), top + 4 * (block >> 1))) return false;
    }
  }
  return true;
}

bool InterPredictor::Predict(const H264DecMbRecord& mb, const BlockSamples& dst) {
  if (mb.partition == Partition::k16x16) [[likely]] {
    return PredictPart<16, 16>(mb, dst, 0, 0);
  }
  if (mb.partition == Partition::k16x8) {
    return PredictPart<16, 8>(mb, dst, 0, 0) && PredictPart<16, 8>(mb, dst, 0, 8);
  }
  if (mb.partition == Partition::k8x16) {
    return PredictPart<8, 16>(mb, dst, 0, 0) && PredictPart<8, 16>(mb, dst, 8, 0);
  }
  return PredictQuadrants(mb, dst);
}

}  // namespace ormix::h264
