// The plain deinterlacers, and the choice among members.
#include "imagelib/filter/deinterlacers.h"

#include "dsp/color_conv.h"
#include "imagelib/filter/deinterlace_walks.h"

namespace ormix {
namespace {

// Unlike the SSE2 member, this one gives field B the last row of field A.
void VidDecDeinterlaceMedian(const Fields& f) {
  const int32_t width = f.dstA.width, last = f.dstA.height - 1;
  ForEachInnerRow(f, [&](int32_t i) {
    const uint8_t *above = f.srcA.Row(i), *own = f.srcB.Row(i), *below = f.srcA.Row(i + 1);
    uint8_t* out = f.dstB.Row(i);
    // Clamping the own sample between its two field A neighbours gives the median of the three:
    // neighbours 10 and 50 turn an own sample of 70 into 50.
    for (int32_t x = 0; x < width; ++x)
      out[x] = std::clamp(own[x], std::min(above[x], below[x]), std::max(above[x], below[x]));
  });
  // Must follow the walk, which has just put field B's own last row here.
  MoveRow(f.dstB.Row(last), f.srcA.Row(last), width);
}

void VidDecDeinterlaceLineDouble(const Fields& f) {
  for (int32_t i = 0; i < f.dstA.height; ++i) {
    MoveRow(f.dstA.Row(i), f.srcA.Row(i), f.dstA.width);
    MoveRow(f.dstB.Row(i), f.srcA.Row(i), f.dstB.width);
  }
}

// A position beside a row has the row's end value.
int32_t At(const RowStep& s, const uint8_t* row, int32_t x) { return row[std::clamp(x, 0, s.width - 1)]; }

// Weights run from 0 to 16 and the shift rounds down: 100 and 50 with weight 4 give 1000 >> 4 =
// 62.
int32_t Blend(int32_t a, int32_t b, int32_t weightOfA) {
  return (a * weightOfA + b * (kFullWeight - weightOfA)) >> 4;
}

// Each sample decides for itself whether to try the flatter slopes, the first and last of a row included.
int32_t FindSlope(const RowStep& s, int32_t x) {
  // A difference of 13 along slope -1 costs 8 | 3 = 11. Differences of 8 and 15 fall in the same
  // step, so there the smaller tag wins and slope 0 beats the others.
  const auto cost = [&](int32_t slope) {
    const int32_t along = Avg(At(s, s.a[0], x + slope), At(s, s.a[2], x - slope));
    return (std::abs(s.a[1][x] - along) & ~kSlopeTagMask) | SlopeTag(slope);
  };
  int32_t best = std::min({cost(0), cost(1), cost(-1)});
  // A nonzero tag means that a slope of 1 or -1 has beaten 0; only then are the steeper offsets
  // worth a try.
  if (best & kSlopeTagMask) best = std::min({best, cost(2), cost(-2)});
  // Undoes SlopeTag: tag 5 has size 2 and an odd bit, hence slope -2.
  const int32_t size = (best & kSlopeTagMask) >> 1;
  return best & 1 ? -size : size;
}

// Weights 1, 2, 1 over rows i and i + 1 add up to 8. The division truncates towards zero, so a sum
// of 7 still gives slope 0.
int32_t SmoothedSlope(const RowStep& s, int32_t x) {
  if (x == 0 || x == s.width - 1) return 0;
  int32_t sum = 0;
  for (const uint8_t* row : {s.row.direction, s.next.direction}) {
    for (const int32_t at : {x - 1, x, x, x + 1}) sum += static_cast<int8_t>(row[at]);
  }
  return sum / 8;
}

struct PlainRows {
  template <bool kDirectional>
  static void Analyse(const RowStep& s) {
    for (int32_t x = 0; x < s.width; ++x) {
      const int32_t a = s.a[1][x], aroundA = Avg(s.a[0][x], s.a[2][x]), detailA = std::abs(a - aroundA);
      const int32_t b = s.b[1][x], aroundB = Avg(s.b[0][x], s.b[2][x]), detailB = std::abs(b - aroundB);
      s.next.detail[x] = std::min((Avg(detailA, detailB) + 7) >> 3, kFullWeight);
      // Flat fields of 100 and 60 give (75 - 45) >> 1 = 15. The halving keeps the difference
      // within the signed byte that Rebuild reads back.
      s.next.brightness[x] = (Avg(Avg(a, 0), aroundA) - Avg(Avg(b, 0), aroundB)) >> 1;
      int32_t motion = Avg(std::max(std::abs(b - Avg(a, s.a[2][x])) - std::max(detailA, detailB), 0), 0);
      if constexpr (kDirectional) {
        const int32_t mean = Avg(Avg(a, At(s, s.a[1], x + 1)), Avg(s.a[2][x], At(s, s.a[2], x + 1)));
        // The stored mean must be compared before the next line replaces it with this picture's.
        motion = std::max(motion, std::abs(s.previous[x] - mean));
        s.previous[x] = mean;
        s.next.direction[x] = FindSlope(s, x);
      }
      s.next.motion[x] = motion;
    }
  }

  // Runs after Analyse, since it reads the motion and slopes of row i + 1. Row 0 is never
  // analysed: its motion keeps the initial 16, which makes its result mostly spatial.
  template <bool kDirectional>
  static void Rebuild(const RowStep& s) {
    for (int32_t x = 0; x < s.width; ++x) {
      const int32_t slope = kDirectional ? SmoothedSlope(s, x) : 0;
      const int32_t own = s.b[0][x], spatial = Avg(At(s, s.a[0], x + slope), At(s, s.a[1], x - slope));
      const int32_t corrected = ClampToByte(Avg(own, spatial) + static_cast<int8_t>(s.row.brightness[x]));
      const int32_t around = Avg(Avg(At(s, s.row.motion, x - 1), At(s, s.row.motion, x + 1)),
                                 Avg(s.motionAbove[x], s.next.motion[x]));
      // Motion of 16 or more leaves only the spatial value; without motion, the detail weight
      // decides between the own sample and the brightness-corrected one.
      s.out[x] = Blend(spatial, Blend(own, corrected, s.row.detail[x]),
                       std::min(Avg(s.row.motion[x], around), kFullWeight));
    }
  }
};

}  // namespace

VidDecDeinterlacers VidDecDeinterlaceSelect(CpuFeatureFlags features) {
  VidDecDeinterlacers table{Deinterlacer<VidDecDeinterlaceMedian>, Deinterlacer<VidDecDeinterlaceLineDouble>,
                            Deinterlacer<MotionAdaptive<PlainRows, false>>,
                            Deinterlacer<MotionAdaptive<PlainRows, true>>};
  // The order matters: both selectors set the previous-field slot, and the SSSE3 one has to come
  // last to win. Line doubling stays plain.
  if (features & kCpuSse2) VidDecDeinterlaceSelectSse2(table);
  if (features & kCpuSsse3) VidDecDeinterlaceSelectSsse3(table);
  return table;
}

void VidDecSharedKernelsInit() {
  PatchedKernels<ColorConvSelectKernels>();
  VidDecDeinterlaceTable();
}

}  // namespace ormix
