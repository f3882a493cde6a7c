// The plain 16:9 kernels, and the choice among members.
#include "imagelib/convert/adapt_kernels.h"

namespace ormix {
namespace {

constexpr uint8_t Average(uint8_t a, uint8_t b) { return (a + b + 1) >> 1; }

struct PlainGroups {
  // Each half of a group gives the averages of its three pairs of neighbours.
  static void Squeeze(const uint8_t* from, uint8_t* to, int32_t count) {
    for (int32_t half = 0; half < 2 * count; ++half) {
      for (int32_t i = 0; i < 3; ++i) to[3 * half + i] = Average(from[4 * half + i], from[4 * half + i + 1]);
    }
  }
};

constexpr ptrdiff_t kLineBytes = 2 * kD1Width;

// Six lines become eight: a pair, the average of that pair and the next, and the other four. So both new
// lines mix lines of one field.
void StretchGroup(const uint8_t* from, uint8_t* to) {
  constexpr ptrdiff_t kPair = 2 * kLineBytes;
  const bool rising = to < from;
  if (rising) std::memmove(to, from, kPair);
  std::memmove(to + 2 * kPair, from + kPair, 2 * kPair);
  if (!rising) std::memmove(to, from, kPair);
  for (ptrdiff_t i = 0; i < kPair; ++i) to[kPair + i] = Average(to[i], to[2 * kPair + i]);
}

// Lines move away from the middle, so the outermost go first.
void StretchUyvy(uint8_t* picture, int32_t height) {
  const int32_t groups = height / 8, droppedLines = height / 8;
  for (int32_t step = 0; step < groups / 2; ++step) {
    for (const int32_t group : {step, groups - 1 - step}) {
      StretchGroup(picture + (droppedLines + 6 * group) * kLineBytes, picture + 8 * group * kLineBytes);
    }
  }
}

}  // namespace

ImgAdapt16vs9KernelTable ImgAdapt16vs9SelectKernels(CpuFeatureFlags features) {
  return {(features & kCpuSsse3) ? ImgAdapt16vs9SqueezeSsse3 : SqueezeI420<PlainGroups>, StretchUyvy};
}

}  // namespace ormix
