// Boundary strengths with SSSE3. A register holds the 16 blocks of a macroblock as bytes, edge by edge:
// column-major for the vertical edges and in raster order for the horizontal ones.
#include <initializer_list>

#include "h264dec/recon/kernels.h"
#include "h264dec/recon/lanes_ssse3.h"

namespace ormix::h264 {
namespace {

template <EdgeDirection kDirection>
__m128i ByDirection(__m128i vertical, __m128i horizontal) {
  return kDirection == kVerticalEdge ? vertical : horizontal;
}

// The quadrant of each block.
template <EdgeDirection kDirection>
__m128i Quadrants() {
  return ByDirection<kDirection>(_mm_setr_epi8(0, 0, 2, 2, 0, 0, 2, 2, 1, 1, 3, 3, 1, 1, 3, 3),
                                 _mm_setr_epi8(0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3));
}

// kStrengthCoded where a block has coefficients.
template <EdgeDirection kDirection>
__m128i CodedBlocks(unsigned lumaCoded) {
  const __m128i byteOfBlock = _mm_srli_epi16(_mm_and_si128(Quadrants<kDirection>(), _mm_set1_epi8(2)), 1);
  const __m128i bitOfBlock =
      ByDirection<kDirection>(_mm_setr_epi8(1, 4, 1, 4, 2, 8, 2, 8, 16, 64, 16, 64, 32, -128, 32, -128),
                              _mm_setr_epi8(1, 2, 16, 32, 4, 8, 64, -128, 1, 2, 16, 32, 4, 8, 64, -128));
  const __m128i bytes = _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(lumaCoded)), byteOfBlock);
  return _mm_sign_epi8(_mm_set1_epi8(kStrengthCoded),
                       _mm_min_epu8(_mm_and_si128(bytes, bitOfBlock), _mm_set1_epi8(1)));
}

// For each block, the value of the block before its edge. `border` has the neighbour's four.
__m128i Before(__m128i blocks, const uint8_t* border) {
  return _mm_or_si128(_mm_slli_si128(blocks, 4), Load4(border));
}

void KeepLast(uint8_t* border, __m128i blocks) { Store4(border, _mm_shuffle_epi32(blocks, 3)); }

// Compares vectors, which come four to a register.
class MotionTest {
 public:
  explicit MotionTest(bool field) : tolerance_(LoadAligned(kTolerances[field ? 1 : 0])) {}

  // Eight 16-bit lanes, not zero where p and q are far apart.
  __m128i Far(__m128i p0, __m128i q0, __m128i p1, __m128i q1) const {
    const __m128i differences = _mm_packs_epi16(_mm_subs_epi16(p0, q0), _mm_subs_epi16(p1, q1));
    return _mm_subs_epu8(_mm_abs_epi8(differences), tolerance_);
  }

 private:
  // The largest differences in x and y that count as none, in frames and in fields.
  alignas(16) static constexpr uint8_t kTolerances[2][16] = {
      {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1}};
  __m128i tolerance_;
};

// Bytes that are not zero where motion differs.
struct Differences {
  __m128i vertical, horizontal;
};

const H264DecMbMotion& MotionOfList(const H264DecMbRecord& mb, const StrengthRules& rules, int list) {
  return list == 0 || rules.sliceB ? *mb.motion : kUnusedMotion;
}

// One motion for the whole macroblock: only its left and top edges can differ. The eight blocks beyond
// them are compared at once, list 0 in the low half of a register and list 1 in the high half.
template <int kLists>
Differences CompareUniform(const H264DecMbRecord& mb, const StrengthRules& rules, MbBorder& left,
                           MbBorder& top) {
  __m128i mv[2] = {};
  __m128i picture[2] = {};
  for (int list = 0; list < kLists; ++list) {
    const H264DecMbMotion& motion = MotionOfList(mb, rules, list);
    mv[list] = _mm_shuffle_epi32(Load4(motion.mv[list]), 0);
    picture[list] = SpreadByte(_mm_cvtsi32_si128(rules.pictures[list][1 + motion.ref[list][0]]), 0);
  }

  const MotionTest test(rules.field);
  const __m128i theirs = _mm_unpacklo_epi32(Load8(left.picture), Load8(top.picture));
  const auto far = [&](int theirList, int list) {
    return test.Far(LoadAligned(left.mv[theirList]), mv[list], LoadAligned(top.mv[theirList]), mv[list]);
  };
  const auto pairing = [&](int first, int second) {
    return _mm_or_si128(_mm_packs_epi16(far(0, first), far(1, second)),
                        _mm_xor_si128(theirs, _mm_unpacklo_epi64(picture[first], picture[second])));
  };
  __m128i differs;
  if constexpr (kLists == 1) {
    differs = _mm_or_si128(_mm_packs_epi16(far(0, 0), far(0, 0)), _mm_xor_si128(theirs, picture[0]));
  } else {
    __m128i first = pairing(0, 1);
    __m128i second = pairing(1, 0);
    Interleave<64>(first, second);
    differs = _mm_or_si128(first, second);
    differs = _mm_min_epu8(differs, _mm_unpackhi_epi64(differs, differs));
  }

  for (MbBorder* border : {&left, &top}) {
    for (int list = 0; list < kLists; ++list) Store16(border->mv[list], mv[list]);
    Store8(border->picture, _mm_unpacklo_epi32(picture[0], picture[1]));
  }
  const __m128i edge0 = _mm_cvtsi32_si128(-1);
  return {_mm_and_si128(differs, edge0), _mm_and_si128(_mm_srli_epi64(differs, 32), edge0)};
}

// `quadrantPictures` has the four PictureIds of each list.
template <int kLists, EdgeDirection kDirection>
__m128i CompareBlocks(const H264DecMbRecord& mb, const StrengthRules& rules,
                      const __m128i (&quadrantPictures)[kLists], MbBorder& border) {
  __m128i mv[kLists][5];  // the neighbour's line of blocks, then the macroblock's four
  __m128i picture[kLists];
  __m128i pictureBefore[kLists];
  for (int list = 0; list < kLists; ++list) {
    auto& [before, a, b, c, d] = mv[list];
    const MotionVector* own = MotionOfList(mb, rules, list).mv[list];
    before = LoadAligned(border.mv[list]);
    a = LoadAligned(own), b = LoadAligned(own + 4), c = LoadAligned(own + 8), d = LoadAligned(own + 12);
    if constexpr (kDirection == kVerticalEdge) {
      Interleave<32>(a, c), Interleave<32>(b, d);
      Interleave<32>(a, b), Interleave<32>(c, d);
    }
    picture[list] = _mm_shuffle_epi8(quadrantPictures[list], Quadrants<kDirection>());
    pictureBefore[list] = Before(picture[list], border.picture[list]);
    Store16(border.mv[list], d);
    KeepLast(border.picture[list], picture[list]);
  }

  const MotionTest test(rules.field);
  const auto differs = [&](int pList, int qList) {
    const auto& p = mv[pList];
    const auto& q = mv[qList];
    const __m128i far = _mm_packs_epi16(test.Far(p[0], q[1], p[1], q[2]), test.Far(p[2], q[3], p[3], q[4]));
    return _mm_or_si128(far, _mm_xor_si128(pictureBefore[pList], picture[qList]));
  };
  if constexpr (kLists == 1) return differs(0, 0);
  return _mm_min_epu8(_mm_or_si128(differs(0, 0), differs(1, 1)), _mm_or_si128(differs(0, 1), differs(1, 0)));
}

template <int kLists>
Differences CompareParts(const H264DecMbRecord& mb, const StrengthRules& rules, MbBorder& left,
                         MbBorder& top) {
  __m128i pictures[kLists];
  for (int list = 0; list < kLists; ++list) {
    const auto& refs = MotionOfList(mb, rules, list).ref[list];
    uint32_t ids = 0;
    for (int i = 0; i < 4; ++i) ids |= uint32_t{rules.pictures[list][1 + refs[i]]} << 8 * i;
    pictures[list] = _mm_cvtsi32_si128(static_cast<int>(ids));
  }
  return {CompareBlocks<kLists, kVerticalEdge>(mb, rules, pictures, left),
          CompareBlocks<kLists, kHorizontalEdge>(mb, rules, pictures, top)};
}

// The highest strength of each segment: [top edge of a field][8x8 transform].
alignas(16) constexpr uint8_t kHighest[2][2][16] = {
    {{4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 3, 0, 0, 0, 0}},
    {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 0, 0, 0, 0, 3, 3, 3, 3, 0, 0, 0, 0}}};

// `least` is what each block asks of the edges that touch it. Returns a bit for each edge without a strength.
unsigned Combine(__m128i least, __m128i differs, const uint8_t* highest, MbBorder& border, void* strengths) {
  __m128i strength = _mm_max_epu8(least, Before(least, border.strength));
  strength = _mm_max_epu8(strength, _mm_min_epu8(differs, _mm_set1_epi8(kStrengthMotion)));
  strength = _mm_min_epu8(strength, LoadAligned(highest));
  KeepLast(border.strength, least);
  Store16(strengths, strength);
  return static_cast<unsigned>(
      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(strength, _mm_setzero_si128()))));
}

// With one list, list 1 of the borders is never read and stays unused.
template <int kLists>
[[gnu::flatten]] void DeblockStrength(const H264DecMbRecord& mb, const StrengthRules& rules, MbBorder& left,
                                      MbBorder& top, MbEdges& edges) {
  Differences differs = {};
  __m128i leastVertical = _mm_set1_epi8(kStrengthIntraMbEdge);
  __m128i leastHorizontal = leastVertical;
  if (!IsIntra(mb.mbType)) {
    differs = mb.partition == Partition::k16x16 ? CompareUniform<kLists>(mb, rules, left, top)
                                                : CompareParts<kLists>(mb, rules, left, top);
    leastVertical = CodedBlocks<kVerticalEdge>(mb.lumaCoded);
    leastHorizontal = CodedBlocks<kHorizontalEdge>(mb.lumaCoded);
  }
  const unsigned idleVertical = Combine(leastVertical, differs.vertical, kHighest[0][mb.transform8x8], left,
                                        edges.strength[kVerticalEdge]);
  const unsigned idleHorizontal =
      Combine(leastHorizontal, differs.horizontal, kHighest[rules.field][mb.transform8x8], top,
              edges.strength[kHorizontalEdge]);
  edges.active = (idleVertical | idleHorizontal << 4) ^ 0xFF;
}

}  // namespace

void SetStrengthKernelsSsse3(H264DecKernelTable& table) {
  table.deblockStrength[0] = DeblockStrength<1>;
  table.deblockStrength[1] = DeblockStrength<2>;
}

}  // namespace ormix::h264
