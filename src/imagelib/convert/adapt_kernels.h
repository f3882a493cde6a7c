// The 16:9 kernels. The plain and the SSSE3 member of a slot give the same bytes.
#pragma once

#include <cstring>

#include "dsp/picture.h"
#include "frame/cpu.h"
#include "imagelib/convert/d1.h"

namespace ormix {

// Works in place on a contiguous picture 720 pixels wide and 576 or 480 lines high.
using ImgAdapt16vs9Kernel = void (*)(uint8_t* picture, int32_t height);

struct ImgAdapt16vs9KernelTable {
  ImgAdapt16vs9Kernel squeezeI420, stretchUyvy;
};

ImgAdapt16vs9KernelTable ImgAdapt16vs9SelectKernels(CpuFeatureFlags features);
void ImgAdapt16vs9SqueezeSsse3(uint8_t* picture, int32_t height);

// Groups::Squeeze(from, to, count) turns count groups of eight samples into groups of six. It may write this
// many bytes more.
inline constexpr int32_t kSqueezeOverrun = 4;

// Lines are built a few at a time between bars that are painted once, and then copied back.
template <class Groups, int32_t kWidth>
void SqueezePlane(Plane plane, uint8_t black) {
  constexpr int32_t kBar = kWidth / 8;
  constexpr int32_t kBatchLines = 8;  // divides the height of every plane
  alignas(64) uint8_t buffer[kBatchLines * kWidth];
  const Plane batch{buffer, kWidth, kWidth, kBatchLines};
  FillPlane(batch, black);
  for (int32_t top = 0; top < plane.height; top += kBatchLines) {
    for (int32_t y = 0; y < kBatchLines; ++y) {
      Groups::Squeeze(plane.Row(top + y), batch.Row(y) + kBar, kWidth / 8);
      std::memset(batch.Row(y) + kWidth - kBar, black, kSqueezeOverrun);
    }
    CopyPlane(batch, plane.Rows(top, kBatchLines));
  }
}

template <class Groups>
void SqueezeI420(uint8_t* picture, int32_t height) {
  const YuvPlanes planes = TightI420(picture, kD1Width, height);
  SqueezePlane<Groups, kD1Width>(planes.y, kBarBlack.y);
  SqueezePlane<Groups, kD1Width / 2>(planes.u, kBarBlack.u);
  SqueezePlane<Groups, kD1Width / 2>(planes.v, kBarBlack.v);
}

}  // namespace ormix
