// The plain sample filters of the deblocking filter (8.7.2.3 and 8.7.2.4).
#include <algorithm>
#include <cstdlib>

#include "dsp/plane.h"
#include "h264dec/recon/deblock_walk.h"

namespace ormix::h264 {
namespace {

// The samples on one side of an edge, in one line across it; the formulas are those of the p side.
struct Side {
  // `away` is negative for the p side and positive for the q side, so indices count outward from
  // the edge. The samples are copied because the other side's formulas need them unfiltered.
  // Chroma is never smooth.
  Side(uint8_t* nearest, ptrdiff_t away, int beta, bool luma)
      : at(nearest), step(away), s0(at[0]), s1(at[step]), s2(luma ? at[2 * step] : 0) {
    smooth = luma && std::abs(s2 - s0) < beta;
  }
  void Set(ptrdiff_t i, int value) const { at[i * step] = ClampToByte(value); }

  uint8_t* at;
  ptrdiff_t step;
  int s0, s1, s2;  // before filtering, from the edge outward
  bool smooth;     // the filter may reach beyond s0
};

// Writes only the p side, so the caller runs it twice with the sides swapped. With p samples of
// 10, q samples of 14 and alpha 40, the step of 4 is below 12, inner is 34, and a smooth p side
// becomes 12, 11, 11 from the edge outward.
void FilterStrongly(const Side& p, const Side& q, int alpha) {
  if (p.smooth && std::abs(p.s0 - q.s0) < (alpha >> 2) + 2) {
    const int inner = p.s1 + p.s0 + q.s0;
    p.Set(0, (p.s2 + 2 * inner + q.s1 + 4) >> 3);
    p.Set(1, (p.s2 + inner + 2) >> 2);
    p.Set(2, (2 * p.at[3 * p.step] + 3 * p.s2 + inner + 4) >> 3);
  } else {
    p.Set(0, (2 * p.s1 + p.s0 + q.s1 + 2) >> 2);
  }
}

void FilterLine(uint8_t* q0, ptrdiff_t step, int strength, const EdgeLimits& limits, bool luma) {
  const Side p(q0 - step, -step, limits.beta, luma);
  const Side q(q0, step, limits.beta, luma);
  // An alpha or beta of 0 leaves every line as it is, since no difference is below 0.
  if (std::abs(p.s0 - q.s0) >= limits.alpha || std::abs(p.s1 - p.s0) >= limits.beta ||
      std::abs(q.s1 - q.s0) >= limits.beta) {
    return;
  }
  if (strength == kStrengthIntraMbEdge) {
    FilterStrongly(p, q, limits.alpha);
    FilterStrongly(q, p, limits.alpha);
    return;
  }
  const int tc0 = limits.tc0[strength];
  const int middle = (p.s0 + q.s0 + 1) >> 1;
  // Luma gains 1 for each smooth side, so tc ends between tc0 and tc0 + 2; chroma stays at tc0 +
  // 1.
  int tc = luma ? tc0 : tc0 + 1;
  for (const Side* side : {&p, &q}) {
    if (!side->smooth) continue;
    side->Set(1, side->s1 + std::clamp((side->s2 + middle - 2 * side->s1) >> 1, -tc0, tc0));
    ++tc;
  }
  // For p samples of 10 and q samples of 20 the shift gives 34 >> 3 = 4. With tc0 1 and both sides
  // smooth, tc is 3, so the nearest samples become 13 and 17.
  const int delta = std::clamp((4 * (q.s0 - p.s0) + p.s1 - q.s1 + 4) >> 3, -tc, tc);
  p.Set(0, p.s0 + delta);
  q.Set(0, q.s0 - delta);
}

void FilterEdge(uint8_t* q0, ptrdiff_t stride, EdgeDirection direction, const uint8_t* strengths,
                const EdgeLimits& limits, bool luma) {
  const ptrdiff_t across = direction == kVerticalEdge ? 1 : stride;
  const ptrdiff_t along = direction == kVerticalEdge ? stride : 1;
  for (int line = 0; line < (luma ? 16 : 8); ++line) {
    const int strength = strengths[line >> (luma ? 2 : 1)];
    if (strength != 0) FilterLine(q0 + line * along, across, strength, limits, luma);
  }
}

struct PlainFilter {
  template <EdgeDirection kDirection>
  static void Luma(uint8_t* q0, ptrdiff_t stride, const uint8_t* strengths, const EdgeLimits& limits) {
    FilterEdge(q0, stride, kDirection, strengths, limits, true);
  }

  template <EdgeDirection kDirection>
  static void Chroma(uint8_t* cb, uint8_t* cr, ptrdiff_t stride, const uint8_t* strengths,
                     const EdgeLimits& cbLimits, const EdgeLimits& crLimits) {
    FilterEdge(cb, stride, kDirection, strengths, cbLimits, false);
    FilterEdge(cr, stride, kDirection, strengths, crLimits, false);
  }
};

}  // namespace

void SetDeblockKernels(H264DecKernelTable& table) { table.deblockMb = DeblockMb<PlainFilter>; }

}  // namespace ormix::h264
