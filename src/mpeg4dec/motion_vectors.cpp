// Motion vector decoding (ISO/IEC 14496-2, 7.6.3, 7.6.5 and 7.7.2).
#include "mpeg4dec/motion_vectors.h"

#include <algorithm>

#include "mpeg4dec/vlc.h"

namespace ormix::mpeg4 {
namespace {

constexpr Vlc<uint8_t, 12> kMotionCode(kMotionCodes);

// The only bits that begin no code are this many zeros. They count as read, so that the zeros beyond a short
// input are reported as its end.
constexpr int kBadCodeBits = 11;

class VectorReader {
 public:
  VectorReader(BitReader& reader, int fcode) : reader_(reader), residualBits_(fcode - 1) {}

  bool Failed() const { return failed_; }

  // A field's vertical difference counts in steps of two frame lines.
  [[gnu::always_inline]] MotionVector Read(MotionVector predictor, int32_t verticalStep = 1) {
    const int16_t x = Wrap(predictor.x + Mpeg4DecReadMvd());
    return {x, Wrap((predictor.y / verticalStep + Mpeg4DecReadMvd()) * verticalStep)};
  }

 private:
  // Whether a difference is 0 cannot be foreseen, so there is no branch on it.
  [[gnu::always_inline]] int32_t Mpeg4DecReadMvd() {
    const uint64_t window = reader_.Window();
    const auto [code, length] = kMotionCode.Find(window);
    failed_ |= length == 0;
    const int32_t nonZero = -static_cast<int32_t>(code != 0);
    const uint64_t rest = window << length;
    const auto sign = static_cast<int32_t>(static_cast<int64_t>(rest) >> 63);
    const auto residual = static_cast<int32_t>((rest & INT64_MAX) >> (63 - residualBits_));
    const int32_t magnitude = (((code - 1) << residualBits_) + residual + 1) & nonZero;
    reader_.Skip(length + ((1 + residualBits_) & nonZero));
    return (magnitude ^ sign) - sign;
  }

  int16_t Wrap(int32_t value) const {
    const int32_t range = 32 << residualBits_;
    if (value < -range) return static_cast<int16_t>(value + 2 * range);
    return static_cast<int16_t>(value >= range ? value - 2 * range : value);
  }

  BitReader& reader_;
  int residualBits_;
  bool failed_ = false;
};

const MotionVector* VectorOf(const Mpeg4DecMbInfo* info, int block) {
  return info ? &info->vectors[block] : nullptr;
}

// A missing candidate counts as zero, unless only one is left.
[[gnu::always_inline]] inline MotionVector Mpeg4DecPredictMv(const Mpeg4DecKernelTable& kernels,
                                                             const MotionVector* a, const MotionVector* b,
                                                             const MotionVector* c) {
  if (a && b && c) [[likely]]
    return kernels.medianMv(*a, *b, *c);
  const auto orZero = [](const MotionVector* candidate) { return candidate ? *candidate : MotionVector{}; };
  if ((a != nullptr) + (b != nullptr) + (c != nullptr) == 1) return orZero(a ? a : b ? b : c);
  return kernels.medianMv(orZero(a), orZero(b), orZero(c));
}

// Gives the mean of both fields' vectors, which is what later macroblocks are predicted from.
MotionVector ReadFieldVectors(VectorReader& vectors, MotionVector predictor, FieldMotion (&fields)[2]) {
  const MotionVector top = vectors.Read(predictor, 2), bottom = vectors.Read(predictor, 2);
  fields[0].vector = {top.x, static_cast<int16_t>(top.y / 2)};
  fields[1].vector = {bottom.x, static_cast<int16_t>(bottom.y / 2)};
  return {HalveToOdd(top.x + bottom.x), HalveToOdd(top.y + bottom.y)};
}

}  // namespace

bool Mpeg4DecReadMotion(BitReader& reader, const Mpeg4DecKernelTable& kernels, Mpeg4DecMbContext& mb,
                        const Neighbours& neighbours, int fcode) {
  VectorReader vectors(reader, fcode);
  MotionVector* own = mb.info->vectors;
  const MotionVector* aboveRight = VectorOf(neighbours.aboveRight, 2);
  const MotionVector first =
      Mpeg4DecPredictMv(kernels, VectorOf(neighbours.left, 1), VectorOf(neighbours.above, 2), aboveRight);
  switch (mb.motion) {
    case Motion::kOneVector: std::fill_n(own, 4, vectors.Read(first)); break;
    case Motion::kFields: std::fill_n(own, 4, ReadFieldVectors(vectors, first, mb.fields)); break;
    case Motion::kFourVectors:
      own[0] = vectors.Read(first);
      own[1] = vectors.Read(Mpeg4DecPredictMv(kernels, &own[0], VectorOf(neighbours.above, 3), aboveRight));
      own[2] = vectors.Read(Mpeg4DecPredictMv(kernels, VectorOf(neighbours.left, 3), &own[0], &own[1]));
      own[3] = vectors.Read(kernels.medianMv(own[2], own[0], own[1]));
  }
  if (!vectors.Failed()) return true;
  reader.Skip(kBadCodeBits);
  return false;
}

}  // namespace ormix::mpeg4
