// The recursive noise filter's tables, its spatial stage, its plain member, and the choice among members.
#include <cmath>

#include "imagelib/filter/hq3diir_stages.h"
#include "imagelib/filter/samples.h"

namespace ormix {
namespace {

constexpr int32_t kFractionBits = 4;
constexpr int32_t kMaxDifference = 255 << kFractionBits;

// The power of (1 - difference / 255) that falls to a quarter where the difference equals the strength.
double Exponent(int32_t strength) { return std::log(0.25) / std::log(0.99999 - strength / 255.0); }

// The result lies between the two values, so a difference never leaves the table.
struct LowPass {
  const int16_t* pull;

  explicit LowPass(const Hq3dDiffTable& table) : pull(table.entries + Hq3dDiffTable::kCentre) {}
  ptrdiff_t operator()(ptrdiff_t neighbour, ptrdiff_t value) const { return value + pull[neighbour - value]; }
};

constexpr uint8_t ToSample(ptrdiff_t value) { return (value + (1 << (kFractionBits - 1))) >> kFractionBits; }

enum class Order { kColumnsFirst, kRowsFirst };

// Each step along a row waits for the table read of the step before, so several rows are walked side by side.
// line holds the column filters' state: on entry that of the row above.
template <Order kOrder, int32_t kRows>
void SmoothRows(const uint8_t* in, uint8_t* out, ptrdiff_t width, LowPass lowPass, int16_t* line) {
  ptrdiff_t along[kRows] = {};
  const auto column = [&](ptrdiff_t x, bool first) {
    ptrdiff_t down = line[x];
#pragma GCC unroll 4
    for (int32_t row = 0; row < kRows; ++row) {
      ptrdiff_t value = in[row * width + x] << kFractionBits;
      if (kOrder == Order::kColumnsFirst) value = down = lowPass(down, value);
      value = along[row] = first ? value : lowPass(along[row], value);
      if (kOrder == Order::kRowsFirst) value = down = lowPass(down, value);
      out[row * width + x] = ToSample(value);
    }
    line[x] = static_cast<int16_t>(down);
  };
  column(0, true);
  for (ptrdiff_t x = 1; x < width; ++x) column(x, false);
}

// The planes are tight, and a multiple of four rows high.
template <Order kOrder>
void SmoothPlane(ConstPlane in, Plane out, LowPass lowPass, int16_t* line) {
  ptrdiff_t along = in.data[0] << kFractionBits;
  for (int32_t x = 0; x < in.width; ++x) {
    along = lowPass(along, in.data[x] << kFractionBits);
    line[x] = static_cast<int16_t>(along);
    out.data[x] = ToSample(along);
  }
  SmoothRows<kOrder, 3>(in.Row(1), out.Row(1), in.width, lowPass, line);
  for (int32_t y = 4; y < in.height; y += 4)
    SmoothRows<kOrder, 4>(in.Row(y), out.Row(y), in.width, lowPass, line);
}

struct PlainRows {
  static void Min3(uint8_t* dst, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t count) {
    for (int32_t x = 0; x < count; ++x) dst[x] = std::min(std::min(a[x], b[x]), c[x]);
  }

  static void Max3(uint8_t* dst, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t count) {
    for (int32_t x = 0; x < count; ++x) dst[x] = std::max(std::max(a[x], b[x]), c[x]);
  }

  static void ChromaMotion(uint8_t* map, const uint8_t* u, const uint8_t* uBefore, const uint8_t* v,
                           const uint8_t* vBefore, int32_t count) {
    for (int32_t x = 0; x < count; ++x)
      map[x] = std::max(std::abs(u[x] - uBefore[x]), std::abs(v[x] - vBefore[x]));
  }

  static void LumaMotion(uint8_t* map, const uint8_t* y, const uint8_t* yBefore, int32_t count) {
    for (int32_t x = 0; x < count; ++x, y += 2, yBefore += 2)
      map[x] = std::max<int32_t>(map[x], Avg(std::abs(y[0] - yBefore[0]), std::abs(y[1] - yBefore[1])));
  }

  template <int32_t kSpan>
  static void Blend(uint8_t* row, uint8_t* history, const uint8_t* weights, int32_t count) {
    constexpr int32_t kWhole = 1 << kHq3dWeightBits;
    for (int32_t x = 0; x < count; ++x) {
      const int32_t weight = weights[x / kSpan];
      row[x] = history[x] =
          (row[x] * (kWhole - weight) + history[x] * weight + kWhole / 2) >> kHq3dWeightBits;
    }
  }
};

void ImgHq3dIirFilterFrame(ConstYuvPlanes in, YuvPlanes out, const Hq3dMemory& memory) {
  Hq3dStages<PlainRows>::Run(in, out, memory);
}

}  // namespace

void ImgHq3dIirFilterBuildDiffTable(int32_t strength, Hq3dDiffTable& table) {
  const double exponent = Exponent(strength);
  int16_t* pull = table.entries + Hq3dDiffTable::kCentre;
  for (int32_t d = 0; d <= kMaxDifference; ++d) {
    pull[d] = static_cast<int16_t>(std::lround(d * std::pow(1 - d / double{kMaxDifference}, exponent)));
    pull[-d] = static_cast<int16_t>(-pull[d]);
  }
}

void ImgHq3dIirFilterBuildWeightTable(int32_t strength, uint8_t (&weights)[256]) {
  const double exponent = Exponent(strength);
  for (int32_t motion = 0; motion < 256; ++motion)
    weights[motion] = std::lround((1 << kHq3dWeightBits) * std::pow(1 - motion / 255.0, exponent));
}

void Hq3dSmooth(ConstYuvPlanes in, YuvPlanes out, const Hq3dTables& tables, int16_t* line) {
  SmoothPlane<Order::kRowsFirst>(in.u, out.u, LowPass(tables.chroma), line);
  SmoothPlane<Order::kRowsFirst>(in.v, out.v, LowPass(tables.chroma), line);
  SmoothPlane<Order::kColumnsFirst>(in.y, out.y, LowPass(tables.luma), line);
}

ImgHq3dIirFilterKernel ImgHq3dIirFilterSelectKernel(CpuFeatureFlags features) {
  return (features & kCpuSse2) ? ImgHq3dIirFilterFrameSse2 : ImgHq3dIirFilterFrame;
}

}  // namespace ormix
