// The row step of motion-adaptive interpolation on sixteen samples at a time, for the SSE2 and SSSE3 members.
#pragma once

#include "imagelib/filter/deinterlace_walks.h"
#include "imagelib/filter/sample_runs_sse2.h"

namespace ormix {

// A run with at least two samples of the row on either side.
struct InnerRun : WholeRun {
  template <int kShift>
  __m128i Beside(const uint8_t* row) const {
    // ForEachGroup uses this run only for x from 16 to width - 18, so a shift of two either way
    // stays inside the row.
    return Load16(row + x + kShift);
  }
  static __m128i InRow(__m128i lanes) { return lanes; }
  static __m128i WithoutEnds(__m128i lanes) { return lanes; }
};

// Any other run. A position beside the row has the row's end value.
struct EndRun : ShortRun {
  int32_t width;

  template <int kShift>
  [[gnu::always_inline]] __m128i Beside(const uint8_t* row) const {
    constexpr int kBytes = kShift < 0 ? -kShift : kShift;
    const auto pair = [&](int64_t first) {
      const auto at = [&](int64_t i) { return row[std::clamp<int64_t>(i, 0, width - 1)]; };
      return _mm_cvtsi32_si128(kBytes == 1 ? at(first) : at(first) | at(first + 1) << 8);
    };
    // The lanes move up by kBytes, and the samples before the run fill the gap; at x = 0 these are
    // copies of row[0].
    if constexpr (kShift < 0) return _mm_or_si128(_mm_slli_si128(Load(row), kBytes), pair(x + kShift));
    // A run of fewer than sixteen stops at the row's end, so its spare lanes take the end value
    // before the shift. With width 20, x = 16 and kShift = 2, the lanes are row[18] and then
    // row[19] throughout.
    const __m128i padded = Select(FirstLanes(count), Load(row), Bytes16(row[width - 1]));
    return _mm_or_si128(_mm_srli_si128(padded, kBytes), _mm_slli_si128(pair(int64_t{x} + 16), 16 - kBytes));
  }
  __m128i InRow(__m128i lanes) const { return _mm_and_si128(lanes, FirstLanes(count)); }
  __m128i WithoutEnds(__m128i lanes) const {
    // Clears the row's first and last sample, so FindSlopes gives them slope 0.
    return _mm_andnot_si128(FirstLanes(x == 0),
                            _mm_and_si128(lanes, FirstLanes(std::min(width - 1 - x, 16))));
  }
};

// Isa::Blend(a, b, weightOfA) mixes bytes in sixteenths, rounding down.
template <class Isa>
struct SimdRows {
  template <class Step>
  [[gnu::always_inline]] static void ForEachGroup(int32_t width, Step step) {
    for (int32_t x = 0, count = 0; x < width; x += count) {
      if (x > 0) {
        // Groups start at multiples of 16 whichever run serves them. Width 50 gives an EndRun at
        // 0, InnerRuns at 16 and 32, and an EndRun of two samples at 48.
        for (; x <= width - 18; x += 16) step(InnerRun{{x}});
      }
      count = std::min(width - x, 16);
      step(EndRun{{x, count}, width});
    }
  }

  // The mean along a slope, between two rows.
  template <int kSlope, class Run>
  [[gnu::always_inline]] static __m128i Along(Run run, const uint8_t* upper, const uint8_t* lower) {
    return Avg(run.template Beside<kSlope>(upper), run.template Beside<-kSlope>(lower));
  }

  // The group decides as one whether to try the flatter slopes, so its sixteen samples are part of the
  // output.
  template <class Run>
  [[gnu::always_inline]] static __m128i FindSlopes(Run run, const RowStep& s, __m128i centre,
                                                   __m128i vertical) {
    const __m128i zero = _mm_setzero_si128(), tagMask = Bytes16(kSlopeTagMask), one = Bytes16(1);
    const auto cost = [&](__m128i along, int32_t slope) {
      // The tag replaces the low bits of the difference, so one unsigned minimum carries the slope
      // along, and differences that agree above those bits are settled by the smaller tag.
      return _mm_or_si128(_mm_andnot_si128(tagMask, AbsDiff(centre, along)), Bytes16(SlopeTag(slope)));
    };
    __m128i best =
        _mm_min_epu8(cost(Along<1>(run, s.a[0], s.a[2]), 1), cost(Along<-1>(run, s.a[0], s.a[2]), -1));
    best = _mm_min_epu8(best, cost(vertical, 0));
    // The slopes of two are tried only if some sample has left the vertical. Lanes past the row's
    // end are masked so that they cannot influence this.
    if (_mm_movemask_epi8(_mm_cmpgt_epi8(run.InRow(_mm_and_si128(best, tagMask)), zero)) == 0) return zero;

    best = _mm_min_epu8(best, cost(Along<2>(run, s.a[0], s.a[2]), 2));
    best = _mm_min_epu8(best, cost(Along<-2>(run, s.a[0], s.a[2]), -2));
    // Bit 0 of the tag is the sign and the bits above it are the size, so 3 gives 1 and then -1.
    // The mask also drops the bit that the 16-bit shift brings in from the neighbouring byte.
    const __m128i size = _mm_and_si128(_mm_srli_epi16(best, 1), Bytes16(kSlopeTagMask >> 1));
    const __m128i negative = _mm_cmpeq_epi8(_mm_and_si128(best, one), one);
    return run.WithoutEnds(_mm_sub_epi8(_mm_xor_si128(size, negative), negative));
  }

  // Follows the mean slope of the eight samples around, rounded towards zero.
  template <class Run>
  [[gnu::always_inline]] static __m128i FollowSlopes(Run run, const RowStep& s, __m128i vertical) {
    __m128i sum = _mm_setzero_si128();
    for (const uint8_t* row : {s.row.direction, s.next.direction}) {
      const __m128i beside = _mm_add_epi8(run.template Beside<-1>(row), run.template Beside<1>(row));
      sum = _mm_add_epi8(_mm_add_epi8(sum, beside), _mm_add_epi8(run.Load(row), run.Load(row)));
    }
    // Each row is weighted 1, 2, 1, so the sum is eight times the mean and stays within -16 to 16
    // for slopes of up to two. A sum of 12 means 1.5 and takes slope 1; slope 2 needs the full 16.
    const __m128i rising = _mm_cmpgt_epi8(sum, Bytes16(7)), falling = _mm_cmplt_epi8(sum, Bytes16(-7));
    if (_mm_movemask_epi8(_mm_or_si128(rising, falling)) == 0) return vertical;
    __m128i spatial = Select(rising, Along<1>(run, s.a[0], s.a[1]), vertical);
    spatial = Select(falling, Along<-1>(run, s.a[0], s.a[1]), spatial);
    spatial = Select(_mm_cmpeq_epi8(sum, Bytes16(16)), Along<2>(run, s.a[0], s.a[1]), spatial);
    return Select(_mm_cmpeq_epi8(sum, Bytes16(-16)), Along<-2>(run, s.a[0], s.a[1]), spatial);
  }

  // The step is taken by value, so that no store can be thought to change its pointers.
  template <bool kDirectional>
  static void Analyse(const RowStep s) {
    ForEachGroup(s.width, [&](auto run) {
      const auto half = [](__m128i v) { return Avg(v, _mm_setzero_si128()); };
      const __m128i a = run.Load(s.a[1]), belowA = run.Load(s.a[2]), aroundA = Avg(run.Load(s.a[0]), belowA);
      const __m128i b = run.Load(s.b[1]), aroundB = Avg(run.Load(s.b[0]), run.Load(s.b[2]));
      const __m128i detailA = AbsDiff(a, aroundA), detailB = AbsDiff(b, aroundB);
      // Each halving rounds up: a mean detail of 20 goes to 10, 5 and 3, while 1 stays 1.
      run.Store(s.next.detail, _mm_min_epu8(half(half(half(Avg(detailA, detailB)))), Bytes16(kFullWeight)));
      // The average with a complement is half the difference, plus 128.
      const __m128i brighter = Avg(Avg(half(a), aroundA), _mm_xor_si128(Avg(half(b), aroundB), Bytes16(255)));
      // Makes it a signed byte, which Rebuild adds with saturation. In flat areas with a = 100 and
      // b = 60, the two averages are 75 and 45, and 15 is stored.
      run.Store(s.next.brightness, _mm_xor_si128(brighter, Bytes16(128)));
      __m128i motion = half(_mm_subs_epu8(AbsDiff(b, Avg(a, belowA)), _mm_max_epu8(detailA, detailB)));
      if constexpr (kDirectional) {
        const __m128i mean =
            Avg(Avg(a, run.template Beside<1>(s.a[1])), Avg(belowA, run.template Beside<1>(s.a[2])));
        // s.previous still holds the mean from an earlier call here, so this must come before the
        // store that replaces it.
        motion = _mm_max_epu8(motion, AbsDiff(run.Load(s.previous), mean));
        run.Store(s.previous, mean);
        run.Store(s.next.direction, FindSlopes(run, s, a, aroundA));
      }
      run.Store(s.next.motion, motion);
    });
  }

  // Needs s.row and s.next both filled by Analyse, since slopes and motion are read from either
  // side of the output row.
  template <bool kDirectional>
  static void Rebuild(const RowStep s) {
    ForEachGroup(s.width, [&](auto run) {
      const __m128i own = run.Load(s.b[0]), sign = Bytes16(128);
      __m128i spatial = Avg(run.Load(s.a[0]), run.Load(s.a[1]));
      if constexpr (kDirectional) spatial = FollowSlopes(run, s, spatial);
      const __m128i corrected = _mm_xor_si128(
          _mm_adds_epi8(_mm_xor_si128(Avg(own, spatial), sign), run.Load(s.row.brightness)), sign);
      // Along<1> with the same row twice averages the left and right neighbours. The sample's own
      // motion then weighs a half and each of the four neighbours an eighth, so a lone 8 gives 4,
      // or a quarter of spatial in the blend.
      const __m128i around = Avg(Along<1>(run, s.row.motion, s.row.motion),
                                 Avg(run.Load(s.motionAbove), run.Load(s.next.motion)));
      const __m128i moving = _mm_min_epu8(Avg(run.Load(s.row.motion), around), Bytes16(kFullWeight));
      run.Store(s.out, Isa::Blend(spatial, Isa::Blend(own, corrected, run.Load(s.row.detail)), moving));
    });
  }
};

}  // namespace ormix
