// The deblocking filter with SSSE3: sixteen lines across an edge at once, in bytes. They are those of a luma
// edge, or eight of Cb and eight of Cr.
#include <cstddef>

#include "h264dec/recon/deblock_walk.h"
#include "h264dec/recon/lanes_ssse3.h"

namespace ormix::h264 {
namespace {

// From the edge outward.
struct Lines {
  __m128i p[4], q[4];
};

// For each line; alpha is 0 where the strength is.
struct Thresholds {
  __m128i alpha, beta, tc0;
};

// `limits` holds one EdgeLimits, or two, of which `which` picks by its offset.
Thresholds Spread(__m128i strengths, __m128i limits, __m128i which) {
  const auto field = [&](__m128i offset) { return _mm_shuffle_epi8(limits, _mm_or_si128(which, offset)); };
  return {_mm_sign_epi8(field(_mm_set1_epi8(offsetof(EdgeLimits, alpha))), strengths),
          field(_mm_set1_epi8(offsetof(EdgeLimits, beta))), field(strengths)};
}

// Not zero where a and b differ by less than `limit`.
__m128i Slack(__m128i a, __m128i b, __m128i limit) { return _mm_subs_epu8(limit, AbsDiff(a, b)); }

__m128i IsZero(__m128i bytes) { return _mm_cmpeq_epi8(bytes, _mm_setzero_si128()); }

// Not zero in the lines that are filtered.
__m128i Filtered(const Lines& s, const Thresholds& limits) {
  const __m128i sides = _mm_max_epu8(AbsDiff(s.p[1], s.p[0]), AbsDiff(s.q[1], s.q[0]));
  return _mm_min_epu8(Slack(s.p[0], s.q[0], limits.alpha), _mm_subs_epu8(limits.beta, sides));
}

// The delta of 8.7.2.3 is (q0 - p0 + ((p1 - q1) >> 2) + 1) >> 1. Where q0 - p0 saturates a signed byte it is
// beyond any tC.
void FilterInnerPair(Lines& s, __m128i tc) {
  const __m128i sign = _mm_set1_epi8(-128);
  const __m128i innerPlus128 =
      _mm_xor_si128(_mm_subs_epi8(_mm_xor_si128(s.q[0], sign), _mm_xor_si128(s.p[0], sign)), sign);
  const __m128i halfPlus128 = _mm_avg_epu8(s.p[1], _mm_xor_si128(s.q[1], _mm_set1_epi8(-1)));
  const __m128i quarterPlus64 = _mm_and_si128(_mm_srli_epi16(halfPlus128, 1), _mm_set1_epi8(0x7F));
  const __m128i deltaPlus96 = _mm_avg_epu8(innerPlus128, quarterPlus64);
  const __m128i up = _mm_min_epu8(_mm_subs_epu8(deltaPlus96, _mm_set1_epi8(96)), tc);
  const __m128i down = _mm_min_epu8(_mm_subs_epu8(_mm_set1_epi8(96), deltaPlus96), tc);
  s.p[0] = _mm_subs_epu8(_mm_adds_epu8(s.p[0], up), down);
  s.q[0] = _mm_subs_epu8(_mm_adds_epu8(s.q[0], down), up);
}

void FilterLuma(Lines& s, const Thresholds& limits) {
  const __m128i filtered = Filtered(s, limits);
  const __m128i middle = _mm_avg_epu8(s.p[0], s.q[0]);
  __m128i tc = limits.tc0;
  const auto secondSample = [&](const __m128i(&side)[4]) {
    const __m128i smooth =
        _mm_min_epu8(_mm_min_epu8(Slack(side[2], side[0], limits.beta), filtered), _mm_set1_epi8(1));
    const __m128i reach = _mm_sign_epi8(limits.tc0, smooth);
    tc = _mm_add_epi8(tc, smooth);
    return _mm_min_epu8(_mm_max_epu8(MeanDown(side[2], middle), _mm_subs_epu8(side[1], reach)),
                        _mm_adds_epu8(side[1], reach));
  };
  const __m128i p1 = secondSample(s.p);
  const __m128i q1 = secondSample(s.q);
  FilterInnerPair(s, _mm_sign_epi8(tc, filtered));  // `filtered` is at most beta, so never negative
  s.p[1] = p1;
  s.q[1] = q1;
}

// The three-tap filter of strength 4, in the lines that are not `skipped`.
__m128i WeakSample(const __m128i (&p)[4], const __m128i (&q)[4], __m128i skipped) {
  return Select(skipped, p[0], Smooth(p[0], p[1], q[1]));
}

void FilterLumaStrongly(Lines& s, const Thresholds& limits) {
  const __m128i filtered = Filtered(s, limits);
  const __m128i quarterAlpha = _mm_and_si128(_mm_srli_epi16(limits.alpha, 2), _mm_set1_epi8(0x3F));
  const __m128i close =
      _mm_min_epu8(filtered, Slack(s.p[0], s.q[0], _mm_add_epi8(quarterAlpha, _mm_set1_epi8(2))));

  const auto filterSide = [&](__m128i(&out)[4], const __m128i(&p)[4], const __m128i(&q)[4]) {
    __m128i wide[3][2];
    for (int half = 0; half < 2; ++half) {
      const auto sum = [&](__m128i a, int aTimes, __m128i b, int bTimes) {
        return _mm_maddubs_epi16(half == 0 ? _mm_unpacklo_epi8(a, b) : _mm_unpackhi_epi8(a, b),
                                 PairFactors(aTimes, bTimes));
      };
      const __m128i four = _mm_add_epi16(sum(p[2], 1, p[1], 1), sum(p[0], 1, q[0], 1));
      wide[0][half] = RoundShift(_mm_add_epi16(_mm_add_epi16(four, four), sum(q[1], 1, p[2], -1)), 3);
      wide[1][half] = RoundShift(four, 2);
      wide[2][half] = RoundShift(_mm_add_epi16(four, sum(p[3], 2, p[2], 2)), 3);
    }
    const __m128i weak = IsZero(_mm_min_epu8(close, Slack(p[2], p[0], limits.beta)));
    out[0] = WeakSample(p, q, IsZero(filtered));
    for (int i = 0; i < 3; ++i) out[i] = Select(weak, out[i], _mm_packus_epi16(wide[i][0], wide[i][1]));
  };
  const Lines before = s;
  filterSide(s.p, before.p, before.q);
  filterSide(s.q, before.q, before.p);
}

void FilterChroma(Lines& s, const Thresholds& limits, bool strong) {
  const __m128i filtered = Filtered(s, limits);
  if (strong) {
    const __m128i p0 = WeakSample(s.p, s.q, IsZero(filtered));
    s.q[0] = WeakSample(s.q, s.p, IsZero(filtered));
    s.p[0] = p0;
  } else {
    FilterInnerPair(s, _mm_sign_epi8(_mm_add_epi8(limits.tc0, _mm_set1_epi8(1)), filtered));
  }
}

// The samples on both sides of a horizontal edge, kDepth deep. With kSplit its halves lie in two planes.
template <bool kSplit>
struct HorizontalEdge {
  template <int kDepth>
  Lines Load() const {
    const auto row = [&](ptrdiff_t y) {
      return kSplit ? LoadHalves(first + y * stride, second + y * stride) : Load16(first + y * stride);
    };
    Lines s = {};
    for (int i = 0; i < kDepth; ++i) s.p[i] = row(-1 - i), s.q[i] = row(i);
    return s;
  }

  template <int kDepth>
  void Store(const Lines& s) const {
    const auto row = [&](ptrdiff_t y, __m128i value) {
      kSplit ? StoreHalves(first + y * stride, second + y * stride, value)
             : Store16(first + y * stride, value);
    };
    for (int i = 0; i < kDepth; ++i) row(-1 - i, s.p[i]), row(i, s.q[i]);
  }

  uint8_t* first;
  uint8_t* second;
  ptrdiff_t stride;
};

// The same of a vertical edge, whose lines are eight rows from `first` and eight from `second`. It moves
// two samples of each side or four.
struct VerticalEdge {
  uint8_t* Row(ptrdiff_t line) const { return (line < 8 ? first : second) + line % 8 * stride; }

  template <int kDepth>
  Lines Load() const {
    constexpr int kSide = kDepth <= 2 ? 2 : 4;
    __m128i pairs[8];
    for (int i = 0; i < 8; ++i) {
      pairs[i] = _mm_unpacklo_epi8(LoadBytes<2 * kSide>(Row(2 * i) - kSide),
                                   LoadBytes<2 * kSide>(Row(2 * i + 1) - kSide));
    }
    Transpose8x8(pairs);
    Lines s = {};
    for (int i = 0; i < kDepth; ++i) s.p[i] = pairs[kSide - 1 - i], s.q[i] = pairs[kSide + i];
    return s;
  }

  template <int kDepth>
  void Store(const Lines& s) const {
    if constexpr (kDepth <= 2) {
      __m128i rows[4] = {s.p[1], s.p[0], s.q[0], s.q[1]};
      TransposeBack(rows);
      for (int i = 0; i < 4; ++i) StoreFourRows(Row(4 * i) - 2, stride, rows[i]);
    } else {
      __m128i p[4] = {s.p[3], s.p[2], s.p[1], s.p[0]};
      __m128i q[4] = {s.q[0], s.q[1], s.q[2], s.q[3]};
      TransposeBack(p);
      TransposeBack(q);
      for (int i = 0; i < 4; ++i) {
        Interleave<32>(p[i], q[i]);
        StoreHalves(Row(4 * i) - 4, Row(4 * i + 1) - 4, p[i]);
        StoreHalves(Row(4 * i + 2) - 4, Row(4 * i + 3) - 4, q[i]);
      }
    }
  }

  // Four columns of 16 samples become 16 rows of four.
  static void TransposeBack(__m128i (&v)[4]) {
    Interleave<8>(v[0], v[2]), Interleave<8>(v[1], v[3]);
    Interleave<8>(v[0], v[1]), Interleave<8>(v[2], v[3]);
  }

  uint8_t* first;
  uint8_t* second;
  ptrdiff_t stride;
};

template <EdgeDirection kDirection, bool kSplit>
auto EdgeAt(uint8_t* first, uint8_t* second, ptrdiff_t stride) {
  if constexpr (kDirection == kVerticalEdge) {
    return VerticalEdge{first, second, stride};
  } else {
    return HorizontalEdge<kSplit>{first, second, stride};
  }
}

// The filters stay out of line: merged into the walk, their row addresses are all worked out beforehand and
// spilled, whether the edge is filtered or not.
struct Ssse3Filter {
  template <EdgeDirection kDirection>
  [[gnu::flatten, gnu::noinline]] static void Luma(uint8_t* q0, ptrdiff_t stride, const uint8_t* strengths,
                                                   const EdgeLimits& limits) {
    const auto edge = EdgeAt<kDirection, false>(q0, q0 + 8 * stride, stride);
    const __m128i segments = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const Thresholds thresholds =
        Spread(_mm_shuffle_epi8(Load4(strengths), segments), Load8(&limits), _mm_setzero_si128());
    if (strengths[0] == kStrengthIntraMbEdge) {
      Lines lines = edge.template Load<4>();
      FilterLumaStrongly(lines, thresholds);
      edge.template Store<3>(lines);
    } else {
      Lines lines = edge.template Load<3>();
      FilterLuma(lines, thresholds);
      edge.template Store<2>(lines);
    }
  }

  template <EdgeDirection kDirection>
  [[gnu::flatten, gnu::noinline]] static void Chroma(uint8_t* cb, uint8_t* cr, ptrdiff_t stride,
                                                     const uint8_t* strengths, const EdgeLimits& cbLimits,
                                                     const EdgeLimits& crLimits) {
    const auto edge = EdgeAt<kDirection, true>(cb, cr, stride);
    const __m128i segments = _mm_setr_epi8(0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3);
    const __m128i planes = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8);
    Lines lines = edge.template Load<2>();
    FilterChroma(
        lines, Spread(_mm_shuffle_epi8(Load4(strengths), segments), LoadHalves(&cbLimits, &crLimits), planes),
        strengths[0] == kStrengthIntraMbEdge);
    edge.template Store<1>(lines);
  }
};

}  // namespace

void SetDeblockKernelsSsse3(H264DecKernelTable& table) { table.deblockMb = DeblockMb<Ssse3Filter>; }

}  // namespace ormix::h264
