// The walk over the edges of a macroblock that every member of the deblocking slot shares.
#pragma once

#include "h264dec/recon/kernels.h"

namespace ormix::h264 {

// `Filter` has Luma<kDirection>(q0, stride, strengths, limits) for an edge of 16 samples and
// Chroma<kDirection>(cbQ0, crQ0, stride, strengths, cbLimits, crLimits) for both edges of 8.
template <class Filter, EdgeDirection kDirection>
[[gnu::always_inline]] inline void DeblockEdges(const BlockSamples& mb, const MbEdges& edges,
                                                const EdgeLimits* limits, bool chroma) {
  const ptrdiff_t lumaStep = kDirection == kVerticalEdge ? 4 : 4 * mb.lumaStride;
  const ptrdiff_t chromaStep = kDirection == kVerticalEdge ? 2 : 2 * mb.chromaStride;
  for (unsigned rest = edges.active >> 4 * kDirection & 15; rest != 0; rest &= rest - 1) {
    const int edge = __builtin_ctz(rest);
    const uint8_t* strengths = edges.strength[kDirection][edge];
    const PackedQp qp = edge == 0 ? edges.outerQp[kDirection] : edges.innerQp;
    Filter::template Luma<kDirection>(mb.y + edge * lumaStep, mb.lumaStride, strengths, limits[qp & 0xFF]);
    if (chroma && edge % 2 == 0) {
      Filter::template Chroma<kDirection>(mb.cb + edge * chromaStep, mb.cr + edge * chromaStep,
                                          mb.chromaStride, strengths, limits[qp >> 8 & 0xFF],
                                          limits[qp >> 16]);
    }
  }
}

template <class Filter>
void DeblockMb(const BlockSamples& mb, const MbEdges& edges, const EdgeLimits* limits, bool chroma) {
  DeblockEdges<Filter, kVerticalEdge>(mb, edges, limits, chroma);
  DeblockEdges<Filter, kHorizontalEdge>(mb, edges, limits, chroma);
}

}  // namespace ormix::h264
