// The plain scalers: one bilinear walk and one for the nearest sample. They need no work memory.
#include "imagelib/scale/scalers.h"

#include "imagelib/scale/img_resizer.h"

namespace ormix::scale {
namespace {

constexpr Rule kPlaneRule{3, Rounding::kDown, Rounding::kNearest};
constexpr Rule kPackedRule{6, Rounding::kDown, Rounding::kNearest};
constexpr Rule kPackingRule{3, Rounding::kDown, Rounding::kDown};

// How many of the first count outputs lie left of the source's last column.
int32_t ColumnsWithTwoTaps(const Scaling& scaling, int32_t count) {
  while (count > 0 && scaling.x.At(count - 1) / kOneSample + 1 >= static_cast<uint32_t>(scaling.from.width))
    --count;
  return count;
}

template <Rule kRule>
void ScaleComponent(const Scaling& scaling, Component to) {
  constexpr int32_t kBias = kRule.result == Rounding::kNearest ? kRule.Unit() * kRule.Unit() / 2 : 0;
  const auto mix = [](int32_t first, int32_t second, int32_t weight) {
    return first * kRule.Unit() + (second - first) * weight;
  };
  const ptrdiff_t pitch = scaling.from.pitch, last = (scaling.from.width - 1) * pitch;
  const int32_t inner = ColumnsWithTwoTaps(scaling, to.width);
  const Axis across = scaling.x;

  for (int32_t line = 0; line < to.height; ++line) {
    const Taps rows = scaling.Rows(kRule, line);
    const uint8_t *upper = scaling.from.Row(rows.first), *lower = scaling.from.Row(rows.second);
    const auto sample = [&](ptrdiff_t left, ptrdiff_t right, int32_t weight) {
      const int32_t sum =
          mix(mix(upper[left], upper[right], weight), mix(lower[left], lower[right], weight), rows.weight);
      return static_cast<uint8_t>((sum + kBias) >> (2 * kRule.bits));
    };
    uint8_t* out = to.Row(line);
    for (int32_t x = 0; x < inner; ++x) {
      const ptrdiff_t left = across.At(x) / kOneSample * pitch;
      out[x * to.pitch] = sample(left, left + pitch, kRule.Weight(across.At(x)));
    }
    for (int32_t x = inner; x < to.width; ++x) out[x * to.pitch] = sample(last, last, 0);
  }
}

template <Rule kRule>
void ScaleComponents(const Scalings& scalings, const Picture& dst) {
  const std::array<Component, 3> components = dst.Components();
  for (size_t i = 0; i < components.size(); ++i) ScaleComponent<kRule>(scalings[i], components[i]);
}

// A position half-way between two samples takes the second.
void PickNearest(const Scaling& scaling, Plane to) {
  const Axis across = scaling.x;
  for (int32_t line = 0; line < to.height; ++line) {
    const uint8_t* in = scaling.from.Row((scaling.y.At(line) + kHalfSample) / kOneSample);
    uint8_t* out = to.Row(line);
    for (int32_t x = 0; x < to.width; ++x) out[x] = in[(across.At(x) + kHalfSample) / kOneSample];
  }
}

}  // namespace

void PlainScalers::Planes(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  ScaleComponents<kPlaneRule>(PlaneScalings(src, dst), dst);
}

void PlainScalers::PackedToPlanes(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  ScaleComponents<kPackedRule>(PackedScalings(src, dst), dst);
}

void PlainScalers::PackedToPacked(const Picture& src, const Picture& dst, uint8_t* scratch) {
  PackedToPlanes(src, dst, scratch);
}

void PlainScalers::I420ToPacked(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  ScaleComponents<kPackingRule>(PackingScalings(src, dst, StepFrom::kLuma), dst);
}

void PlainScalers::Nearest(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  const auto [y, u, v] = PlaneScalings(src, dst);
  PickNearest(y, dst.y);
  PickNearest(u, dst.u);
  PickNearest(v, dst.v);
}

}  // namespace ormix::scale

namespace ormix {

void ImgResizerScalePlane(ConstPlane src, Plane dst) {
  // A scaling only reads its source.
  const scale::Component from{const_cast<uint8_t*>(src.data), src.stride, 1, src.width, src.height};
  const scale::Scaling scaling{from, scale::PlaneAxis(src.width, dst.width),
                               scale::PlaneAxis(src.height, dst.height)};
  scale::ScaleComponent<scale::kPlaneRule>(scaling, {dst.data, dst.stride, 1, dst.width, dst.height});
}

}  // namespace ormix
