// The plain kernels of motion compensation (ISO/IEC 14496-2, 7.6.2).
#include <algorithm>
#include <cstring>

#include "dsp/plane.h"
#include "mpeg4dec/kernels.h"

namespace ormix::mpeg4 {
namespace {

MotionVector Mpeg4DecMedianMv(MotionVector a, MotionVector b, MotionVector c) {
  const auto median = [](int16_t p, int16_t q, int16_t r) {
    return std::clamp(r, std::min(p, q), std::max(p, q));
  };
  return {median(a.x, b.x, c.x), median(a.y, b.y, c.y)};
}

// One formula serves all four positions: a sample that is taken twice, or four times, is its own mean.
template <int kWidth, int kHeight, int kHalves>
void Mpeg4DecHpel(uint8_t* __restrict dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                  int rounding) {
  constexpr int kRight = (kHalves & kHalfX) ? 1 : 0;
  const ptrdiff_t down = (kHalves & kHalfY) ? srcStride : 0;
  for (int y = 0; y < kHeight; ++y, dst += dstStride, src += srcStride) {
    for (int x = 0; x < kWidth; ++x) {
      dst[x] = (src[x] + src[x + kRight] + src[x + down] + src[x + down + kRight] + 2 - rounding) >> 2;
    }
  }
}

template <int kWidth, int kHeight>
void SelectHpel(HalfSampleKernel (&slots)[4]) {
  slots[0] = Mpeg4DecHpel<kWidth, kHeight, 0>;
  slots[kHalfX] = Mpeg4DecHpel<kWidth, kHeight, kHalfX>;
  slots[kHalfY] = Mpeg4DecHpel<kWidth, kHeight, kHalfY>;
  slots[kHalfX | kHalfY] = Mpeg4DecHpel<kWidth, kHeight, kHalfX | kHalfY>;
}

// The filter reaches this far beyond a line of N + 1 samples, where it sees the line mirrored.
constexpr int kReach = 3;

template <int N>
constexpr int Mirror(int i) {
  return i < 0 ? -1 - i : i > N ? 2 * N + 1 - i : i;
}

// The sample between tap(3) and tap(4). Everything fits 16 bits, so compilers take eight samples at a time.
template <int kQuarters, class Tap>
uint8_t Interpolate(Tap tap, int rounding) {
  const auto sum = static_cast<int16_t>(20 * (tap(3) + tap(4)) - 6 * (tap(2) + tap(5)) +
                                        3 * (tap(1) + tap(6)) - (tap(0) + tap(7)) + 16 - rounding);
  const int16_t half = std::clamp<int16_t>(sum >> 5, 0, 255);
  if constexpr (kQuarters == 2) return half;
  return static_cast<int16_t>(half + tap(kQuarters == 1 ? 3 : 4) + 1 - rounding) >> 1;
}

template <int N, int kQuarters>
void Mpeg4DecQpelHorz(uint8_t* __restrict dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                      int count, int rounding) {
  // All lines are made first: a wide load would have to wait for the narrow stores just before it.
  uint8_t lines[N + 1][N + 1 + 2 * kReach];
  for (int y = 0; y < count; ++y, src += srcStride) {
    std::memcpy(lines[y] + kReach, src, N + 1);
    for (int i = 1; i <= kReach; ++i) {
      lines[y][kReach - i] = src[Mirror<N>(-i)];
      lines[y][kReach + N + i] = src[Mirror<N>(N + i)];
    }
  }
  for (int y = 0; y < count; ++y, dst += dstStride) {
    for (int x = 0; x < N; ++x)
      dst[x] = Interpolate<kQuarters>([&](int i) { return lines[y][x + i]; }, rounding);
  }
}

template <int N, int kQuarters>
void Mpeg4DecQpelVert(uint8_t* __restrict dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                      int count, int rounding) {
  const uint8_t* rows[N + 1 + 2 * kReach];
  for (int i = -kReach; i <= N + kReach; ++i) rows[kReach + i] = src + Mirror<N>(i) * srcStride;
  for (int y = 0; y < N; ++y, dst += dstStride) {
    for (int x = 0; x < count; ++x)
      dst[x] = Interpolate<kQuarters>([&](int i) { return rows[y + i][x]; }, rounding);
  }
}

template <int N, int... kQuarters>
void SelectQpel(QuarterSampleKernel (&slots)[2][3]) {
  ((slots[kHorizontal][kQuarters - 1] = Mpeg4DecQpelHorz<N, kQuarters>), ...);
  ((slots[kVertical][kQuarters - 1] = Mpeg4DecQpelVert<N, kQuarters>), ...);
}

}  // namespace

void SelectMotionKernels(Mpeg4DecKernelTable& table) {
  table.medianMv = Mpeg4DecMedianMv;
  SelectHpel<16, 16>(table.halfSample[k16x16]);
  SelectHpel<8, 8>(table.halfSample[k8x8]);
  SelectHpel<8, 4>(table.halfSample[k8x4]);
  SelectQpel<16, 1, 2, 3>(table.quarterSample[k16x16]);
  SelectQpel<8, 1, 2, 3>(table.quarterSample[k8x8]);
}

}  // namespace ormix::mpeg4
