// The adaptive temporal noise filter. A sample's activity is the change of the 16 x 16 samples around it; the
// lower the activity is beside the noise level, the more of the previous picture is kept.
#include <algorithm>
#include <array>

#include "imagelib/filter/history_blend_sse2.h"
#include "imagelib/filter/temporal_kernels.h"

namespace ormix {
namespace {

constexpr int32_t kWindow = 16;
constexpr int32_t kReachBack = 7, kReachAhead = 8;  // of the window, along both axes
constexpr int32_t kActivityShift = 6;
constexpr int32_t kActivities = 64;

using WeightRow = std::array<uint8_t, kActivities>;
using Histogram = std::array<uint32_t, kActivities>;

// e^-x by the series of e^x, which has converged for x up to 5. Beyond that every weight is the least.
constexpr double Decay(double x) {
  if (x > 5) return 0;
  double sum = 1, term = 1;
  for (int32_t n = 1; n < 36; ++n) sum += term *= x / n;
  return 1 / sum;
}

// The previous picture's share in 256ths, by noise level and activity: a Gaussian as wide as the level.
constexpr auto ImgTemporalFilterWeightTable = [] {
  std::array<WeightRow, kMaxNoiseLevel + 1> table{};
  for (int32_t level = 0; level <= kMaxNoiseLevel; ++level) {
    const double sigma = std::max(level, 1);
    table[level][0] = 255;
    for (int32_t k = 1; k < kActivities; ++k)
      table[level][k] = std::max(2 * static_cast<int32_t>(128 * Decay(k * k / (2 * sigma * sigma))), 1);
  }
  return table;
}();

__m128i SumOfFour(const uint16_t* sums, ptrdiff_t step) {
  return _mm_add_epi16(_mm_add_epi16(Load16(sums), Load16(sums + step)),
                       _mm_add_epi16(Load16(sums + 2 * step), Load16(sums + 3 * step)));
}

// The changes of the last sixteen rows, and their running sum in each column. A whole window sums to at most
// 65,280, so sixteen bits hold everything.
class ChangeWindow {
 public:
  ChangeWindow(uint8_t* work, int32_t width)
      : width_(width),
        pitch_((width + 15) & ~15),
        ring_(work),
        activities_(ring_ + kWindow * pitch_),
        columns_(reinterpret_cast<uint16_t*>(activities_ + pitch_)),
        quads_(columns_ + pitch_ + 2 * kWindow) {
    std::memset(work, 0, reinterpret_cast<uint8_t*>(quads_) - work);
  }

  // Row y takes the place of row y - 16. Column 0 never counts.
  void Enter(int32_t y, const uint8_t* row, const uint8_t* previous) {
    uint8_t* slot = ring_ + y % kWindow * pitch_;
    uint16_t* columns = columns_ + kReachBack;
    ForEachRun(width_, [=](auto run) {
      const __m128i entering = AbsDiff(run.Load(row), run.Load(previous)), leaving = Load16(slot + run.x);
      Store16(slot + run.x, entering);
      uint16_t* sums = columns + run.x;
      Store16(sums, _mm_add_epi16(Load16(sums), _mm_sub_epi16(WidenLow(entering), WidenLow(leaving))));
      Store16(sums + 8,
              _mm_add_epi16(Load16(sums + 8), _mm_sub_epi16(WidenHigh(entering), WidenHigh(leaving))));
    });
    columns[0] = 0;
  }

  // The activities of the row eight above the last one entered. The caller may overwrite them.
  uint8_t* Activities() {
    const ptrdiff_t pitch = pitch_;
    const uint16_t* columns = columns_;
    uint16_t* quads = quads_;
    uint8_t* activities = activities_;
    for (ptrdiff_t x = 0; x < pitch + kWindow; x += 8) Store16(quads + x, SumOfFour(columns + x, 1));
    for (ptrdiff_t x = 0; x < pitch; x += 16) {
      const __m128i both = _mm_packus_epi16(_mm_srli_epi16(SumOfFour(quads + x, 4), kActivityShift),
                                            _mm_srli_epi16(SumOfFour(quads + x + 8, 4), kActivityShift));
      Store16(activities + x, _mm_min_epu8(both, Bytes16(kActivities - 1)));
    }
    return activities;
  }

 private:
  int32_t width_;
  ptrdiff_t pitch_;
  uint8_t* ring_;
  uint8_t* activities_;
  uint16_t* columns_;  // the plane's column 0 is at kReachBack, and zeros lie on both sides
  uint16_t* quads_;    // sums of four neighbouring columns
};

}  // namespace

int32_t ImgTemporalFilterAdaptiveSse2(Plane picture, Plane previous, int32_t noiseLevel, uint8_t* work) {
  const WeightRow& weightOf = ImgTemporalFilterWeightTable[noiseLevel];
  const int32_t width = picture.width;
  ChangeWindow window(work, width);
  Histogram histogram{};

  // Row 0 never counts. Below the plane, a row compared with itself enters as no change.
  const auto enter = [&](int32_t y) {
    if (y < picture.height) return window.Enter(y, picture.Row(y), previous.Row(y));
    window.Enter(y, picture.data, picture.data);
  };
  for (int32_t y = 1; y < kReachAhead; ++y) enter(y);

  for (int32_t y = 0; y < picture.height; ++y) {
    enter(y + kReachAhead);
    uint8_t* values = window.Activities();
    if (y % 2 == 0) {
      for (int32_t x = 0; x < width; x += 2) ++histogram[values[x]];
    }
#pragma GCC unroll 4
    for (int32_t x = 0; x < width; ++x) values[x] = weightOf[values[x]];
    uint8_t *row = picture.Row(y), *history = previous.Row(y);
    ForEachRun(width, [=](auto run) { BlendWithHistory<8>(run, row, history, Load16(values + run.x)); });
  }
  const auto commonest = std::max_element(histogram.begin(), histogram.begin() + kMaxNoiseLevel + 1);
  return static_cast<int32_t>(commonest - histogram.begin());
}

}  // namespace ormix
