// The line-count kernels. The plain and the SSE2 member of a slot give the same bytes.
#pragma once

#include <cstddef>

#include "dsp/picture.h"
#include "frame/cpu.h"
#include "imagelib/convert/d1.h"

namespace ormix {

struct PnChangeShape {
  int32_t width;  // 720 or 704
  bool packed;
  int32_t fieldsPerPlane;  // 1 for a frame
};

// The pictures may be one buffer, except for an I420 picture that gains lines.
using ImgPnChangeKernel = void (*)(const uint8_t* src, uint8_t* dst, PnChangeShape shape);

struct ImgPnChangeKernelTable {
  ImgPnChangeKernel ntscToPal, palToNtsc;
};

ImgPnChangeKernelTable ImgPnChangeSelectKernels(CpuFeatureFlags features);
ImgPnChangeKernelTable ImgPnChangeKernelsSse2();

// No picture has padding, so each field of each plane is one run of bytes: a body that both standards have,
// and in PAL a bar before it and another after it.
struct PnChangeRun {
  size_t bodyBytes;  // a multiple of 64
  size_t barBytes;   // a multiple of 16
  uint16_t black;    // two bytes of a bar, the first in the low half
};

template <class Visit>
void ForEachPnChangeRun(PnChangeShape shape, Visit visit) {
  const auto plane = [&](int32_t lineBytes, int32_t subsampling, uint8_t first, uint8_t second) {
    const auto black = static_cast<uint16_t>(first | second << 8);
    const size_t bytes = lineBytes, share = subsampling * shape.fieldsPerPlane;
    const PnChangeRun run{bytes * kNtscLines / share, bytes * (kPalLines - kNtscLines) / 2 / share, black};
    for (int32_t field = 0; field < shape.fieldsPerPlane; ++field) visit(run);
  };
  const auto [y, u, v] = kStudioBlack;
  if (shape.packed) return plane(2 * shape.width, 1, u, y);
  plane(shape.width, 1, y, y);
  plane(shape.width / 2, 2, u, u);
  plane(shape.width / 2, 2, v, v);
}

// Bytes::Move(to, from, count) moves between runs that may overlap; Bytes::Paint(to, pair, count) fills one.
template <class Bytes>
void AddBlackLines(const uint8_t* src, uint8_t* dst, PnChangeShape shape) {
  ForEachPnChangeRun(shape, [&](const PnChangeRun& run) {
    Bytes::Move(dst + run.barBytes, src, run.bodyBytes);
    Bytes::Paint(dst, run.black, run.barBytes);
    Bytes::Paint(dst + run.barBytes + run.bodyBytes, run.black, run.barBytes);
    src += run.bodyBytes;
    dst += run.bodyBytes + 2 * run.barBytes;
  });
}

template <class Bytes>
void DropOuterLines(const uint8_t* src, uint8_t* dst, PnChangeShape shape) {
  ForEachPnChangeRun(shape, [&](const PnChangeRun& run) {
    Bytes::Move(dst, src + run.barBytes, run.bodyBytes);
    src += run.bodyBytes + 2 * run.barBytes;
    dst += run.bodyBytes;
  });
}

}  // namespace ormix
