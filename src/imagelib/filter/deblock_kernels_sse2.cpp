// The SSE2 deblocking filter. A register holds one sample of sixteen lines: two segments of a luma edge, or a
// segment of U and one of V. Each half of the register takes its own decisions.
#include "imagelib/filter/deblock_kernels.h"
#include "imagelib/filter/sample_runs_sse2.h"

namespace ormix {
namespace {

constexpr int32_t kLeastFlatPairs = 48;  // of a segment's 72
constexpr int32_t kLargestFlatStep = 100;
constexpr int32_t kLeastSmoothLines = 4;

using Lines = __m128i[10];

// A mask of the halves whose bytes add up to at least `least`.
__m128i HalvesReaching(__m128i counts, int32_t least) {
  return HalvesGreater(_mm_sad_epu8(counts, _mm_setzero_si128()), _mm_set1_epi32(least - 1));
}

[[gnu::always_inline]] inline __m128i FlatSegments(const Lines& r) {
  __m128i flatPairs = _mm_setzero_si128(), largest = _mm_setzero_si128();
  for (int i = 0; i < 9; ++i) {
    const __m128i step = AbsDiff(r[i], r[i + 1]);
    flatPairs = _mm_sub_epi8(flatPairs, AtMost(step, Bytes16(1)));
    largest = _mm_max_epu8(largest, step);
  }
  const __m128i steep = HalvesReaching(_mm_subs_epu8(largest, Bytes16(kLargestFlatStep)), 1);
  return _mm_andnot_si128(steep, HalvesReaching(flatPairs, kLeastFlatPairs));
}

// The nested averages approximate the taps 1 1 2 2 4 2 2 1 1, and their rounding is part of the output.
[[gnu::always_inline]] inline void Smooth(Lines& r, __m128i flat, __m128i quantiser) {
  const __m128i halfSpan = Avg(AbsDiff(r[1], r[8]), _mm_setzero_si128());
  const __m128i smoothLines = _mm_min_epu8(_mm_subs_epu8(quantiser, halfSpan), Bytes16(1));
  const __m128i chosen = _mm_and_si128(flat, HalvesReaching(smoothLines, kLeastSmoothLines));

  const __m128i p0 = Select(AtMost(AbsDiff(r[0], r[1]), quantiser), r[0], r[1]);
  const __m128i p9 = Select(AtMost(AbsDiff(r[9], r[8]), quantiser), r[9], r[8]);
  const __m128i m01 = Avg(p0, r[1]), m02 = Avg(p0, r[2]), m23 = Avg(r[2], r[3]), m45 = Avg(r[4], r[5]);
  const __m128i m67 = Avg(r[6], r[7]), m78 = Avg(r[7], r[8]);
  const __m128i around3 = Avg(m45, r[3]), around4 = Avg(Avg(r[5], r[6]), r[4]);
  const __m128i around5 = Avg(Avg(r[3], r[4]), r[5]);
  const __m128i smooth[] = {
      Avg(Avg(around3, r[1]), Avg(m02, p0)),
      Avg(Avg(Avg(r[1], r[3]), around4), m02),
      Avg(Avg(Avg(m67, r[2]), m01), around3),
      Avg(Avg(Avg(m01, m78), m23), around4),
      Avg(Avg(Avg(Avg(r[8], p9), Avg(r[1], r[2])), m67), around5),
      Avg(Avg(Avg(m23, p9), r[6]), Avg(m78, m45)),
      Avg(Avg(Avg(r[6], r[8]), p9), Avg(around5, r[7])),
      Avg(Avg(Avg(m45, p9), p9), Avg(r[8], m67)),
  };
  for (int i = 0; i < 8; ++i) r[i + 1] = Select(chosen, smooth[i], r[i + 1]);
}

// Signed values are held with 128 added, so that the unsigned average serves them.
[[gnu::always_inline]] inline void NarrowStep(Lines& r, __m128i flat, __m128i quantiser) {
  const __m128i zero = _mm_setzero_si128(), bias = Bytes16(128);
  const auto halfRise = [&](int from, int to) { return Avg(r[to], _mm_xor_si128(r[from], Bytes16(255))); };
  // About (5 * (r[i + 1] - r[i]) + 2 * (r[i - 1] - r[i + 2])) / 16.
  const auto energy = [&](int i) {
    const __m128i inner = halfRise(i, i + 1);
    return Avg(Avg(Avg(inner, bias), halfRise(i + 2, i - 1)), inner);
  };
  const __m128i atEdge = energy(4), size = AbsDiff(atEdge, bias);
  const __m128i excess =
      _mm_subs_epu8(size, _mm_min_epu8(AbsDiff(energy(2), bias), AbsDiff(energy(6), bias)));
  const __m128i wanted = _mm_add_epi8(excess, Avg(Avg(_mm_subs_epu8(excess, Bytes16(1)), zero), zero));

  const __m128i rise = _mm_xor_si128(halfRise(4, 5), bias);
  const __m128i falls = _mm_cmplt_epi8(rise, zero);
  const __m128i sameSign = _mm_cmplt_epi8(_mm_xor_si128(rise, atEdge), zero);
  const __m128i halfQuantiser = _mm_sub_epi8(quantiser, Avg(quantiser, zero));
  const __m128i applies = _mm_andnot_si128(flat, _mm_and_si128(sameSign, AtMost(size, halfQuantiser)));
  const __m128i amount = _mm_and_si128(applies, _mm_min_epu8(wanted, _mm_xor_si128(rise, falls)));
  const __m128i step = _mm_sub_epi8(_mm_xor_si128(amount, falls), falls);
  r[4] = _mm_add_epi8(r[4], step);
  r[5] = _mm_sub_epi8(r[5], step);
}

// Tells whether samples other than r4 and r5 may have changed.
[[gnu::always_inline]] inline bool ImgDeblockFilterRows8Sse2(Lines& r, __m128i quantiser) {
  const __m128i flat = FlatSegments(r);
  const int flatLanes = _mm_movemask_epi8(flat);
  if (flatLanes != 0xFFFF) NarrowStep(r, flat, quantiser);
  if (flatLanes != 0) Smooth(r, flat, quantiser);
  return flatLanes != 0;
}

// Where the two halves of a register lie. Strips have one stride, and are addressed from their first sample.
struct Halves {
  uint8_t *low, *high;
  ptrdiff_t stride;
};

void StoreHalves(uint8_t* low, uint8_t* high, __m128i value) {
  Store8(low, value);
  _mm_storeh_pi(reinterpret_cast<__m64*>(high), _mm_castsi128_ps(value));
}

// The edge above a strip's first row, from column `begin` to `end`. With kAdjacent, high is low + 8.
template <bool kAdjacent>
void FilterHorizontalEdge(Halves strip, int32_t begin, int32_t end, __m128i quantiser) {
  for (int32_t x = begin; x < end; x += kAdjacent ? 16 : 8) {
    const auto at = [&](int i) { return x + (i - 5) * strip.stride; };
    Lines r;
    for (int i = 0; i < 10; ++i) {
      r[i] = kAdjacent ? Load16(strip.low + at(i))
                       : _mm_unpacklo_epi64(Load8(strip.low + at(i)), Load8(strip.high + at(i)));
    }
    const auto store = [&](int first, int last) {
      for (int i = first; i <= last; ++i) {
        kAdjacent ? Store16(strip.low + at(i), r[i])
                  : StoreHalves(strip.low + at(i), strip.high + at(i), r[i]);
      }
    };
    ImgDeblockFilterRows8Sse2(r, quantiser) ? store(1, 8) : store(4, 5);
  }
}

// Interleaves the first half of the 128 bytes with the second, which rotates the bits of each byte's index.
[[gnu::always_inline]] inline void Riffle(__m128i* v, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    __m128i mixed[8];
    for (int i = 0; i < 4; ++i) {
      mixed[2 * i] = _mm_unpacklo_epi8(v[i], v[i + 4]);
      mixed[2 * i + 1] = _mm_unpackhi_epi8(v[i], v[i + 4]);
    }
    for (int i = 0; i < 8; ++i) v[i] = mixed[i];
  }
}

// Eight columns, from x on, of the eight rows of both halves.
[[gnu::always_inline]] inline void LoadColumns(Halves strip, int32_t x, __m128i* columns) {
  for (int y = 0; y < 8; ++y) {
    const ptrdiff_t at = x + y * strip.stride;
    columns[y] = _mm_unpacklo_epi8(Load8(strip.low + at), Load8(strip.high + at));
  }
  Riffle(columns, 3);
}

[[gnu::always_inline]] inline void StoreColumns(Halves strip, int32_t x, const __m128i* columns) {
  __m128i rows[8];
  for (int i = 0; i < 8; ++i) rows[i] = columns[i];
  Riffle(rows, 3);
  for (int y = 0; y < 16; y += 2) {
    uint8_t* row = (y < 8 ? strip.low : strip.high) + x + y % 8 * strip.stride;
    StoreHalves(row, row + strip.stride, rows[y / 2]);
  }
}

// The edges at every eighth column from `begin` to `end`. One edge's r8 and r9 are the next one's r0 and r1.
void FilterVerticalEdges(Halves strip, int32_t begin, int32_t end, __m128i quantiser) {
  if (begin >= end) return;
  Lines r;
  LoadColumns(strip, begin - 5, r);
  for (int32_t x = begin; x < end; x += 8) {
    LoadColumns(strip, x - 3, r + 2);
    ImgDeblockFilterRows8Sse2(r, quantiser);
    StoreColumns(strip, x - 4, r + 1);
    r[0] = r[8];
    r[1] = r[9];
  }
}

}  // namespace

// The first row and column of blocks are left out, and so are partial blocks. The output is that of filtering
// block by block, horizontal edges first: no vertical edge reaches the block to its right.
void ImgDeblockFrameSse2(const ConstYuvPlanes& src, const YuvPlanes& dst, uint8_t quantiser) {
  const __m128i quantisers = Bytes16(quantiser);
  CopyUnlessInPlace(src.y, dst.y);
  const int32_t lumaEnd = dst.y.width & ~15;
  for (int32_t y = 16; y <= dst.y.height - 16; y += 16) {
    uint8_t *upper = dst.y.Row(y), *lower = dst.y.Row(y + 8);
    FilterHorizontalEdge<true>({upper, upper + 8, dst.y.stride}, 16, lumaEnd, quantisers);
    FilterHorizontalEdge<true>({lower, lower + 8, dst.y.stride}, 16, lumaEnd, quantisers);
    FilterVerticalEdges({upper, lower, dst.y.stride}, 16, lumaEnd, quantisers);
  }

  CopyUnlessInPlace(src.u, dst.u);
  CopyUnlessInPlace(src.v, dst.v);
  for (int32_t y = 8; y <= dst.u.height - 8; y += 8) {
    const Halves strip{dst.u.Row(y), dst.v.Row(y), dst.u.stride};
    FilterHorizontalEdge<false>(strip, 8, lumaEnd / 2, quantisers);
    FilterVerticalEdges(strip, 8, lumaEnd / 2, quantisers);
  }
}

}  // namespace ormix
