// The plain scalers: one bilinear walk and one for the nearest sample. They leave the scratch block alone.
#include "imagelib/scale/scalers.h"

#include <utility>

#include "imagelib/scale/img_resizer.h"

namespace ormix::scale {
namespace {

constexpr Rule kPlaneRule{3, Rounding::kDown, Rounding::kNearest};
constexpr Rule kPackedRule{6, Rounding::kDown, Rounding::kNearest};
constexpr Rule kPackingRule{3, Rounding::kDown, Rounding::kDown};

// Destinations are made in strips whose tables fit the stack.
constexpr int32_t kStripColumns = 512;

// Makes the lines of a strip of one component. Source lines are scaled across once, and the last two are
// kept.
template <Rule kRule>
class StripScaler {
 public:
  StripScaler(const Scaling& scaling, int32_t left, int32_t width) : scaling_(scaling), width_(width) {
    for (int32_t x = 0; x < width; ++x) {
      const auto [first, second, weight] = scaling.Columns(kRule, left + x);
      columns_[x] = {first * scaling.from.pitch, second * scaling.from.pitch, weight};
    }
  }

  void MakeLine(int32_t line, uint8_t* __restrict out) {
    constexpr int32_t kBias = kRule.result == Rounding::kNearest ? kRule.Unit() * kRule.Unit() / 2 : 0;
    const Taps rows = scaling_.Rows(kRule, line);
    const int16_t *upper = Gathered(rows.first), *lower = Gathered(rows.second);
    const auto weight = static_cast<int16_t>(rows.weight), rest = static_cast<int16_t>(kRule.Unit() - weight);
    for (int32_t x = 0; x < width_; ++x) {
      out[x] = static_cast<uint8_t>((upper[x] * rest + lower[x] * weight + kBias) >> (2 * kRule.bits));
    }
  }

 private:
  // Neighbouring source lines differ in parity, so each has its own buffer.
  const int16_t* Gathered(int32_t row) {
    int16_t* buffer = gathered_[row & 1];
    if (std::exchange(kept_[row & 1], row) == row) return buffer;
    const uint8_t* in = scaling_.from.Row(row);
    for (int32_t x = 0; x < width_; ++x) {
      const int32_t left = in[columns_[x].first], right = in[columns_[x].second];
      buffer[x] = static_cast<int16_t>(left * kRule.Unit() + (right - left) * columns_[x].weight);
    }
    return buffer;
  }

  const Scaling& scaling_;
  int32_t width_;
  int32_t kept_[2] = {-1, -1};   // the source lines in gathered_
  Taps columns_[kStripColumns];  // in bytes
  int16_t gathered_[2][kStripColumns];
};

template <Rule kRule>
void ScaleComponent(const Scaling& scaling, Component to) {
  for (int32_t left = 0; left < to.width; left += kStripColumns) {
    const int32_t width = std::min(kStripColumns, to.width - left);
    StripScaler<kRule> scaler(scaling, left, width);
    for (int32_t line = 0; line < to.height; ++line) {
      uint8_t* out = to.Row(line) + left * to.pitch;
      uint8_t samples[kStripColumns];
      scaler.MakeLine(line, to.pitch == 1 ? out : samples);
      if (to.pitch == 1) continue;
      for (int32_t x = 0; x < width; ++x) out[x * to.pitch] = samples[x];
    }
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
