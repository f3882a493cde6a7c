// The plain intra predictors of 8.3.
#include <algorithm>
#include <cstring>

#include "dsp/plane.h"
#include "h264dec/recon/intra_taps.h"
#include "h264dec/recon/kernels.h"

namespace ormix::h264 {
namespace {

// The line of neighbours that intra_taps.h describes, from position -kSize to `last`.
template <int kSize>
class Neighbours {
 public:
  // Row y of the left side lands at position -1 - y, so the column is stored bottom up. The copy
  // from `top` takes the corner and `last` samples; `last` may be at most 2 * kSize, or it would
  // overrun samples_.
  Neighbours(const uint8_t* dst, ptrdiff_t stride, const uint8_t* top, int last) : last_(last) {
    for (int y = 0; y < kSize; ++y) samples_[kSize - 1 - y] = dst[y * stride - 1];
    std::copy(top - 1, top + last, samples_ + kSize);
  }

  // Clamping repeats the end samples, so callers may pass positions beyond either end.
  int operator[](int at) const { return samples_[kSize + std::clamp(at, -kSize, last_)]; }

  // The rounding keeps the short forms exact: (b, b, b) gives (4b + 2) >> 2 = b, and (a, b, a)
  // gives (a + b + 1) >> 1.
  uint8_t Filter(IntraTaps taps) const {
    return static_cast<uint8_t>(((*this)[taps.a] + 2 * (*this)[taps.b] + (*this)[taps.c] + 2) >> 2);
  }

  // The reference sample filtering of 8.3.2.2.1. A missing corner counts as the sample beside it.
  Neighbours Smoothed(bool hasCorner) const {
    // Results go to a copy, so each sample is filtered from unfiltered neighbours.
    Neighbours smoothed = *this;
    // Positions past the old end become real entries. With samples 7 and 8 at 10 and 20 and the
    // line ending at 8, position 8 becomes 18 but position 9 stays 20; clamping to the old end
    // afterwards would give 18 for both.
    smoothed.last_ = 2 * kSize;
    for (int at = -kSize; at <= 2 * kSize; ++at) {
      IntraTaps taps = SmoothedAt(at);
      if (!hasCorner && at == 1) taps.a = at;
      if (!hasCorner && at == -1) taps.c = at;
      smoothed.samples_[kSize + at] = Filter(taps);
    }
    return smoothed;
  }

  // The DC prediction of the square of `size` samples at (x, y), from the sides that are named.
  uint8_t Dc(int x, int y, int size, bool useLeft, bool useTop) const {
    int sum = 0;
    for (int i = 0; i < size; ++i) {
      sum += (useLeft ? (*this)[-1 - y - i] : 0) + (useTop ? (*this)[1 + x + i] : 0);
    }
    // With one side of 4 samples summing to 402 the result is (402 + 2) / 4 = 101. With no side
    // the count is 0, and 128 avoids the division.
    const int count = (useLeft ? size : 0) + (useTop ? size : 0);
    return static_cast<uint8_t>(count == 0 ? 128 : (sum + count / 2) / count);
  }

 private:
  // Position `at` is stored at index kSize + at, which leaves room for -kSize to 2 * kSize.
  uint8_t samples_[3 * kSize + 1] = {};
  int last_;
};

void FillSquare(uint8_t* dst, ptrdiff_t stride, int size, uint8_t value) {
  for (int y = 0; y < size; ++y) std::fill_n(dst + y * stride, size, value);
}

template <int kSize>
void PredictNxN(uint8_t* dst, ptrdiff_t stride, const Neighbours<kSize>& line, unsigned mode) {
  if (IsDcMode(mode)) {
    const bool useLeft = mode == kIntraDc || mode == kIntraDcLeft;
    const bool useTop = mode == kIntraDc || mode == kIntraDcTop;
    FillSquare(dst, stride, kSize, line.Dc(0, 0, kSize, useLeft, useTop));
    return;
  }
  for (int y = 0; y < kSize; ++y, dst += stride) {
    for (int x = 0; x < kSize; ++x) dst[x] = line.Filter(DirectionalTaps(mode, x, y));
  }
}

// 8.3.3.4 and 8.3.4.4.
template <int kSize>
void PredictPlane(uint8_t* dst, ptrdiff_t stride, const Neighbours<kSize>& line) {
  constexpr int kHalf = kSize / 2;
  constexpr int kGain = kSize == 16 ? 5 : 34;
  int across = 0;
  int down = 0;
  // At i == kHalf both sums reach position 0, so the corner must be valid for either slope.
  for (int i = 1; i <= kHalf; ++i) {
    across += i * (line[kHalf + i] - line[kHalf - i]);
    down += i * (line[-kHalf - i] - line[-kHalf + i]);
  }
  const int a = 16 * (line[-kSize] + line[kSize]);
  const int b = (kGain * across + 32) >> 6;
  const int c = (kGain * down + 32) >> 6;
  for (int y = 0; y < kSize; ++y, dst += stride) {
    for (int x = 0; x < kSize; ++x) {
      // The gradients are zero at column and row kHalf - 1. Flat neighbours of 100 give a = 3200
      // and (3200 + 16) >> 5 = 100; steep slopes can leave the byte range, hence the clamp.
      dst[x] = ClampToByte((a + b * (x + 1 - kHalf) + c * (y + 1 - kHalf) + 16) >> 5);
    }
  }
}

// 8.3.4.1 to 8.3.4.3: with both sides at hand, the two blocks off the diagonal use only the side
// that they touch.
void PredictChromaDc(uint8_t* dst, ptrdiff_t stride, const Neighbours<8>& line, unsigned mode) {
  for (int y = 0; y < 8; y += 4) {
    for (int x = 0; x < 8; x += 4) {
      // The blocks at (0, 0) and (4, 4) pass both tests and average 8 samples. A mode that names
      // no side fails both, and Dc returns 128.
      const bool useLeft = mode == kIntraChromaDcLeft || (mode == kIntraChromaDc && x <= y);
      const bool useTop = mode == kIntraChromaDcTop || (mode == kIntraChromaDc && y <= x);
      FillSquare(dst + y * stride + x, stride, 4, line.Dc(x, y, 4, useLeft, useTop));
    }
  }
}

void IntraPred4x4(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode) {
  // For the short modes the line ends at 4, so the fourth sample above stands in for those to its
  // right.
  PredictNxN(dst, stride, Neighbours<4>(dst, stride, top, LastPosition4x4(mode)), mode);
}

void IntraPred8x8(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode, unsigned avail) {
  const Neighbours<8> line(dst, stride, top, (avail & kAvailTopRight) != 0 ? 16 : 8);
  // The DC modes also work on the smoothed line.
  PredictNxN(dst, stride, line.Smoothed((avail & kAvailTopLeft) != 0), mode);
}

void IntraPred16x16(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode) {
  // Indexed by the 16x16 mode. The plane mode branches off before the lookup, so its entry is
  // never used.
  constexpr IntraNxNMode kAsNxN[] = {kIntraVertical, kIntraHorizontal, kIntraDc,   kIntraDc,
                                     kIntraDcLeft,   kIntraDcTop,      kIntraDc128};
  const Neighbours<16> line(dst, stride, top, 16);
  if (mode == kIntra16x16Plane) {
    PredictPlane(dst, stride, line);
  } else {
    PredictNxN(dst, stride, line, kAsNxN[mode]);
  }
}

void IntraPredChroma(uint8_t* dst, ptrdiff_t stride, const uint8_t* top, unsigned mode) {
  const Neighbours<8> line(dst, stride, top, 8);
  switch (mode) {
    case kIntraChromaHorizontal: return PredictNxN(dst, stride, line, kIntraHorizontal);
    case kIntraChromaVertical: return PredictNxN(dst, stride, line, kIntraVertical);
    case kIntraChromaPlane: return PredictPlane(dst, stride, line);
    // The DC variants share this path, and `mode` then picks the sides for each 4x4 block.
    default: return PredictChromaDc(dst, stride, line, mode);
  }
}

}  // namespace

void SetIntraKernels(H264DecKernelTable& table) {
  table.intraPred4x4 = IntraPred4x4;
  table.intraPred8x8 = IntraPred8x8;
  table.intraPred16x16 = IntraPred16x16;
  table.intraPredChroma = IntraPredChroma;
}

}  // namespace ormix::h264
