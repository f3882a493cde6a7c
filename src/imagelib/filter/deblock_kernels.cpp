// The plain deblocking filter, and the choice among members.
#include "imagelib/filter/deblock_kernels.h"

#include "imagelib/filter/samples.h"

namespace ormix {
namespace {

// The samples r1 to r8 of a line.
struct Line {
  uint8_t* r1;
  ptrdiff_t step;

  uint8_t& operator[](int32_t i) const { return r1[(i - 1) * step]; }
  int32_t Span() const { return std::abs((*this)[1] - (*this)[8]); }
};

int32_t FlatPairs(Line r) {
  int32_t count = 0;
  for (int32_t i = 1; i < 8; ++i) count += std::abs(r[i] - r[i + 1]) < 2;
  return count;
}

void Smooth(Line r) {
  constexpr int32_t kTaps[] = {1, 1, 2, 2, 4, 2, 2, 1, 1};
  int32_t padded[16];
  // The copy keeps the sums on unfiltered samples and repeats r1 and r8 beyond the ends. The taps
  // add up to 16: with 10 up to r4 and 20 from r5, r4 becomes 220 >> 4 = 13 and r5 becomes 260 >>
  // 4 = 16.
  for (int32_t i = 0; i < 16; ++i) padded[i] = r[std::clamp(i - 3, 1, 8)];
  for (int32_t i = 0; i < 8; ++i) {
    int32_t sum = 0;
    for (int32_t tap = 0; tap < 9; ++tap) sum += kTaps[tap] * padded[i + tap];
    r[i + 1] = sum >> 4;
  }
}

void NarrowStep(Line r, int32_t quantiser) {
  const auto energy = [&](int32_t i) { return 5 * (r[i] - r[i + 1]) + 2 * (r[i + 2] - r[i - 1]); };
  const int32_t atEdge = energy(4);
  if (std::abs(atEdge) >= 8 * quantiser) return;
  const int32_t excess = std::max(std::abs(atEdge) - std::min(std::abs(energy(2)), std::abs(energy(6))), 0);
  const int32_t size = (5 * excess + 32) >> 6, half = (r[4] - r[5]) >> 1;
  // The step stops at half the difference, and is 0 if atEdge has the opposite sign. With 20 up to
  // r4 and 10 from r5, atEdge and excess are 30, size is 2 and half is 5, so r4 becomes 18 and r5
  // becomes 12, provided the quantiser is at least 4.
  const int32_t step = std::clamp(atEdge < 0 ? -size : size, std::min(half, 0), std::max(half, 0));
  r[4] -= step;
  r[5] += step;
}

// A segment of `count` lines, `along` bytes apart.
struct Segment {
  Line first;
  ptrdiff_t along;
  int32_t count;

  Line operator[](int32_t i) const { return {first.r1 + i * along, first.step}; }
};

void FilterSegment(Segment lines, int32_t leastFlatPairs, bool smallSpan, int32_t quantiser) {
  int32_t flatPairs = 0;
  // Pairs are counted over the whole segment before a line changes. A flat segment whose span is
  // too large takes neither branch below and stays as it is.
  for (int32_t i = 0; i < lines.count; ++i) flatPairs += FlatPairs(lines[i]);
  for (int32_t i = 0; i < lines.count; ++i) {
    if (flatPairs < leastFlatPairs) {
      NarrowStep(lines[i], quantiser);
    } else if (smallSpan) {
      Smooth(lines[i]);
    }
  }
}

void ImgDeblockVerticalEdges(Plane plane, int32_t quantiser) {
  constexpr int32_t kLeastFlatPairs = 20;  // of 28
  for (int32_t y = 0; y < plane.height; y += 4) {
    for (int32_t x = 8; x < plane.width; x += 8) {
      // Covers columns x - 4 to x + 3 of four rows, which stays inside a plane whose sizes are
      // multiples of 4.
      const Segment lines{{plane.Row(y) + x - 4, 1}, plane.stride, 4};
      FilterSegment(lines, kLeastFlatPairs, lines[0].Span() < 2 * quantiser, quantiser);
    }
  }
}

void ImgDeblockHorizontalEdges(Plane plane, int32_t quantiser) {
  constexpr int32_t kLeastFlatPairs = 41;  // of 56
  for (int32_t y = 8; y < plane.height; y += 8) {
    for (int32_t x = 0; x < plane.width; x += 8) {
      // A last segment of four columns has only 28 pairs, fewer than 41, so it is never smoothed.
      const Segment lines{{plane.Row(y - 4) + x, plane.stride}, 1, std::min(8, plane.width - x)};
      int32_t span = 0;
      for (int32_t i = 0; i < lines.count; ++i) span = std::max(span, lines[i].Span());
      FilterSegment(lines, kLeastFlatPairs, span <= 2 * quantiser, quantiser);
    }
  }
}

void ImgDeblockFrame(const ConstYuvPlanes& src, const YuvPlanes& dst, uint8_t quantiser) {
  const auto filter = [&](ConstPlane from, Plane to) {
    CopyUnlessInPlace(from, to);
    // The horizontal edges see the output of the vertical ones, so the order of these two calls
    // affects the result.
    ImgDeblockVerticalEdges(to, quantiser);
    ImgDeblockHorizontalEdges(to, quantiser);
  };
  filter(src.y, dst.y);
  filter(src.u, dst.u);
  filter(src.v, dst.v);
}

}  // namespace

ImgDeblockKernel ImgDeblockSelectKernel(CpuFeatureFlags features) {
  return (features & kCpuSse2) ? ImgDeblockFrameSse2 : ImgDeblockFrame;
}

}  // namespace ormix
