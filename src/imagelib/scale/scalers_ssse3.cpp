// The SSSE3 scalers. Byte shuffles, from a table made once for all lines, gather the taps of a source line
// and weigh them into 16 bits; the two lines last gathered are kept, and each output line is a blend of them.
#include <tmmintrin.h>

#include <new>
#include <utility>

#include "frame/status.h"
#include "frame/video_manage.h"
#include "imagelib/scale/blocks_sse2.h"
#include "imagelib/scale/movers.h"
#include "imagelib/scale/scalers.h"

namespace ormix::scale {
namespace {

constexpr Rule kPlaneRule{3, Rounding::kNearest, Rounding::kNearest};
constexpr Rule kPackedRule{6, Rounding::kNearest, Rounding::kNearest};
constexpr Rule kPackingRule{6, Rounding::kNearest, Rounding::kDown};

// Wider destinations are made in strips, so that the tables fit the scratch block.
constexpr int32_t kStripPixels = 1920;

constexpr int32_t kGroup = 8;         // outputs whose pairs of taps fill a register
constexpr int32_t kWindowBytes = 16;  // the source bytes that one shuffle picks from

// The windows that a group needs: 1, 2, 4 or 8, each for an equal share of its outputs.
int32_t WindowsPerGroup(const Scaling& scaling) {
  int32_t share = kGroup;
  const auto lastTap = [&] {
    return (uint64_t{scaling.x.step} * (share - 1) + kOneSample - 1) / kOneSample + 1;
  };
  while (lastTap() * scaling.from.pitch >= kWindowBytes) share /= 2;
  return kGroup / share;
}

// Makes the lines of up to kColumns columns of one component.
template <Rule kRule, int32_t kColumns>
class StripScaler {
 public:
  void Start(const Scaling& scaling, int32_t left, int32_t width) {
    scaling_ = scaling;
    width_ = width;
    groups_ = RoundUp(width, 2 * kGroup) / kGroup;
    windows_ = WindowsPerGroup(scaling);
    rowBytes_ = (scaling.from.width - 1) * scaling.from.pitch + 1;
    kept_[0] = kept_[1] = -1;
    MakeTable(left);
  }

  void MakeLine(int32_t line, uint8_t* out) {
    const Taps rows = scaling_.Rows(kRule, line);
    const int16_t *upper = Gathered(rows.first), *lower = Gathered(rows.second);
    const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(rows.weight << (15 - kRule.bits)));
    const auto block = [=](int32_t x) {
      return _mm_packus_epi16(Blend(Load16(upper + x), Load16(lower + x), weight),
                              Blend(Load16(upper + x + kGroup), Load16(lower + x + kGroup), weight));
    };
    if (width_ >= 16) return ForBlocks<16>(width_, [=](int32_t x) { Store16(out + x, block(x)); });
    const __m128i whole = block(0);
    std::memcpy(out, &whole, width_);
  }

 private:
  // Columns past the strip's end repeat its last.
  void MakeTable(int32_t left) {
    const int32_t share = kGroup / windows_, pitch = scaling_.from.pitch;
    const int32_t lastStart = std::max(rowBytes_ - kWindowBytes, 0);
    const auto taps = [&](int32_t x) { return scaling_.Columns(kRule, left + std::min(x, width_ - 1)); };
    std::memset(shuffles_, 0x80, sizeof shuffles_[0] * groups_ * windows_);
    for (int32_t window = 0, x = 0; window < groups_ * windows_; ++window) {
      const int32_t start = std::min(taps(x).first * pitch, lastStart);
      starts_[window] = static_cast<uint16_t>(start);
      for (const int32_t end = x + share; x < end; ++x) {
        const auto [first, second, weight] = taps(x);
        shuffles_[window][x % kGroup] = BytePair(first * pitch - start, second * pitch - start);
        weights_[x] = BytePair(kRule.Unit() - weight, weight);
      }
    }
  }

  static uint16_t BytePair(int32_t low, int32_t high) { return static_cast<uint16_t>(low | high << 8); }

  // Neighbouring source lines differ in parity, so each has its own buffer.
  const int16_t* Gathered(int32_t row) {
    int16_t* buffer = gathered_[row & 1];
    if (std::exchange(kept_[row & 1], row) == row) return buffer;

    const uint8_t* in = scaling_.from.Row(row);
    uint8_t padded[kWindowBytes] = {};
    if (rowBytes_ < kWindowBytes) in = static_cast<uint8_t*>(std::memcpy(padded, in, rowBytes_));
    switch (windows_) {
      case 1: Gather<1>(in, buffer); break;
      case 2: Gather<2>(in, buffer); break;
      case 4: Gather<4>(in, buffer); break;
      default: Gather<8>(in, buffer); break;
    }
    return buffer;
  }

  template <ptrdiff_t kWindows>
  void Gather(const uint8_t* in, int16_t* out) const {
    const auto gatherGroup = [&](ptrdiff_t group) {
      __m128i pairs = _mm_setzero_si128();
      for (ptrdiff_t i = 0; i < kWindows; ++i) {
        const ptrdiff_t window = group * kWindows + i;
        pairs = _mm_or_si128(pairs,
                             _mm_shuffle_epi8(Load16(in + starts_[window]), LoadAligned(shuffles_[window])));
      }
      Store16(out + group * kGroup, _mm_maddubs_epi16(pairs, LoadAligned(weights_ + group * kGroup)));
    };
    for (ptrdiff_t group = 0, groups = groups_; group < groups; group += 2) {
      gatherGroup(group);
      gatherGroup(group + 1);
    }
  }

  static __m128i LoadAligned(const void* from) { return _mm_load_si128(static_cast<const __m128i*>(from)); }

  // The result is shifted down in two steps, of which the multiplication makes the first. Both floor, so this
  // is exact, and stays within 16 bits. weight is a fraction of 2^15.
  static __m128i Blend(__m128i upper, __m128i lower, __m128i weight) {
    const __m128i difference = _mm_sub_epi16(lower, upper);
    const __m128i sum = _mm_add_epi16(upper, _mm_mulhi_epi16(_mm_add_epi16(difference, difference), weight));
    if constexpr (kRule.result == Rounding::kDown) return _mm_srli_epi16(sum, kRule.bits);
    return _mm_mulhrs_epi16(sum, _mm_set1_epi16(1 << (15 - kRule.bits)));
  }

  alignas(64) int16_t gathered_[2][kColumns];
  alignas(64) uint16_t weights_[kColumns];           // a pair of bytes a column
  alignas(64) uint16_t shuffles_[kColumns][kGroup];  // a register a window; zeroes the other windows' outputs
  uint16_t starts_[kColumns];  // of the windows; the planner's budgets keep source lines below 64 KiB
  Scaling scaling_;
  int32_t width_, groups_, windows_, rowBytes_;
  int32_t kept_[2];  // the source lines in gathered_
};

// The memory manager aligns the block to a cache line, whatever it is asked for.
template <class Work>
Work& PlaceIn(uint8_t* scratch) {
  static_assert(sizeof(Work) <= kFastScratchBytes);
  return *new (scratch) Work;
}

// Whether every output is the mean of its own 2 x 2 block.
bool IsHalving(const Scaling& scaling, Plane dst) {
  constexpr Axis kHalving{kHalfSample, 2 * kOneSample};
  return scaling.x == kHalving && scaling.y == kHalving && dst.height - 1 <= scaling.lastLine;
}

void Halve(Component src, Plane dst) {
  const __m128i ones = _mm_set1_epi8(1), quarter = _mm_set1_epi16(1 << 13);
  for (int32_t line = 0; line < dst.height; ++line) {
    const uint8_t *upper = src.Row(2 * line), *lower = upper + src.stride;
    uint8_t* out = dst.Row(line);
    const auto means = [=](int32_t x) {
      const __m128i sums = _mm_add_epi16(_mm_maddubs_epi16(Load16(upper + x), ones),
                                         _mm_maddubs_epi16(Load16(lower + x), ones));
      return _mm_mulhrs_epi16(sums, quarter);
    };
    ForBlocks<16>(dst.width,
                  [=](int32_t x) { Store16(out + x, _mm_packus_epi16(means(2 * x), means(2 * x + 16))); });
  }
}

void ScaleToPlane(const Scaling& scaling, Plane dst, uint8_t* scratch) {
  if (dst.width >= 16 && IsHalving(scaling, dst)) return Halve(scaling.from, dst);

  auto& scaler = PlaceIn<StripScaler<kPlaneRule, kStripPixels>>(scratch);
  for (int32_t left = 0; left < dst.width; left += kStripPixels) {
    scaler.Start(scaling, left, std::min(kStripPixels, dst.width - left));
    for (int32_t line = 0; line < dst.height; ++line) scaler.MakeLine(line, dst.Row(line) + left);
  }
}

void ScaleToPlanes(const Scalings& scalings, const Picture& dst, uint8_t* scratch) {
  ScaleToPlane(scalings[0], dst.y, scratch);
  ScaleToPlane(scalings[1], dst.u, scratch);
  ScaleToPlane(scalings[2], dst.v, scratch);
}

template <Rule kRule>
void ScaleToUyvy(const Scalings& scalings, const Picture& dst, uint8_t* scratch) {
  struct Work {
    StripScaler<kRule, kStripPixels> y;
    StripScaler<kRule, kStripPixels / 2> u, v;
    uint8_t yLine[kStripPixels], uLine[kStripPixels / 2], vLine[kStripPixels / 2];
  };
  auto& work = PlaceIn<Work>(scratch);
  for (int32_t left = 0; left < dst.Width(); left += kStripPixels) {
    const int32_t width = std::min(kStripPixels, dst.Width() - left);
    work.y.Start(scalings[0], left, width);
    work.u.Start(scalings[1], left / 2, width / 2);
    work.v.Start(scalings[2], left / 2, width / 2);
    for (int32_t line = 0; line < dst.Height(); ++line) {
      work.y.MakeLine(line, work.yLine);
      work.u.MakeLine(line, work.uLine);
      work.v.MakeLine(line, work.vLine);
      Ssse3Movers::Pack<Packing::kUyvy>(work.yLine, work.uLine, work.vLine, dst.y.Row(line) + 2 * left,
                                        width);
    }
  }
}

}  // namespace

void Ssse3Scalers::Planes(const Picture& src, const Picture& dst, uint8_t* scratch) {
  ScaleToPlanes(PlaneScalings(src, dst), dst, scratch);
}

void Ssse3Scalers::PackedToPlanes(const Picture& src, const Picture& dst, uint8_t* scratch) {
  ScaleToPlanes(PackedScalings(src, dst), dst, scratch);
}

void Ssse3Scalers::PackedToPacked(const Picture& src, const Picture& dst, uint8_t* scratch) {
  ScaleToUyvy<kPackedRule>(PackedScalings(src, dst), dst, scratch);
}

void Ssse3Scalers::I420ToPacked(const Picture& src, const Picture& dst, uint8_t* scratch) {
  ScaleToUyvy<kPackingRule>(PackingScalings(src, dst, StepFrom::kChroma), dst, scratch);
}

void Ssse3Scalers::PlanesToFieldPair(const Picture& src, const Picture& dst, uint8_t* scratch) {
  for (const int32_t parity : {0, 1}) {
    Scalings scalings = PlaneScalings(src, dst);
    for (Scaling& scaling : scalings) scaling.y = {scaling.y.At(parity), 2 * scaling.y.step};
    ScaleToPlanes(scalings, dst.StackedField(parity), scratch);
  }
}

}  // namespace ormix::scale
