// The sample positions of the families of scalers.
#include "imagelib/scale/scaling.h"

namespace ormix::scale {
namespace {

// Spreads count outputs over a distance in source samples. A single output, or a source too small to have any
// distance, stays at the first sample.
Axis Spread(int32_t distance, int32_t count) {
  if (distance < 1 || count < 2) return {};
  return {0, static_cast<uint32_t>(distance) * kOneSample / static_cast<uint32_t>(count - 1)};
}

}  // namespace

Axis PlaneAxis(int32_t from, int32_t to) {
  if (from < 2 || to < 2) return {};
  const Axis axis = Spread(from - 1, to);
  if (axis.step % kOneSample >= kOneSample / 32) return axis;
  return {kHalfSample, Spread(from - 2, to).step};
}

Scalings PlaneScalings(const Picture& src, const Picture& dst) {
  const auto [y, u, v] = src.Components();
  const Axis across = PlaneAxis(u.width, dst.Width() / 2),
             down = PlaneAxis(src.ChromaLines(), dst.ChromaLines());
  const int32_t lastLine = std::max(dst.ChromaLines() - 1, 0);
  return {{{y, PlaneAxis(y.width, dst.Width()), PlaneAxis(y.height, dst.Height())},
           {u, across, down, lastLine},
           {v, across, down, lastLine}}};
}

Scalings PackedScalings(const Picture& src, const Picture& dst) {
  const auto [y, u, v] = src.Components();
  const Axis across = Spread(y.width - 3, dst.Width()), down = Spread(y.height - 1, dst.Height());
  const Axis chromaDown{0, dst.Is420() ? 2 * down.step : down.step};
  return {{{y, across, down}, {u, across, chromaDown}, {v, across, chromaDown}}};
}

Scalings PackingScalings(const Picture& src, const Picture& dst, StepFrom stepFrom) {
  const auto [y, u, v] = src.Components();
  const Axis across =
      stepFrom == StepFrom::kLuma ? Spread(y.width - 1, dst.Width()) : Spread(u.width - 1, dst.Width() / 2);
  const Axis down = Spread(y.height - 1, dst.Height());
  return {{{y, across, down},
           {.from = u, .x = across, .y = down, .followsLuma = true},
           {.from = v, .x = across, .y = down, .followsLuma = true}}};
}

}  // namespace ormix::scale
