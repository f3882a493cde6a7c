// The inverse transforms with SSSE3. Coefficients are column-major, so the horizontal pass runs across
// whole registers, and after one transposition so does the vertical pass.
#include "h264dec/recon/kernels.h"
#include "h264dec/recon/lanes_ssse3.h"

namespace ormix::h264 {
namespace {

__m128i Add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
__m128i Sub(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
__m128i Half(__m128i a) { return _mm_srai_epi16(a, 1); }
__m128i Quarter(__m128i a) { return _mm_srai_epi16(a, 2); }

// Adds two rows of unrounded residual to the prediction.
template <int kWidth>
void AddRowPair(uint8_t* dst, ptrdiff_t stride, __m128i upper, __m128i lower) {
  const auto sum = [](const uint8_t* row, __m128i residual) {
    return Add(WidenLow(LoadBytes<kWidth>(row)), RoundShift(residual, 6));
  };
  StoreRowPair<kWidth>(dst, dst + stride, _mm_packus_epi16(sum(dst, upper), sum(dst + stride, lower)));
}

// Turns four registers d0 to d3 into e, h, f, g of 8.5.12.2.
void FirstStage(__m128i (&d)[4]) {
  const __m128i e = Add(d[0], d[2]);
  const __m128i g = Sub(Half(d[1]), d[3]);
  d[2] = Sub(d[0], d[2]);
  d[1] = Add(d[1], Half(d[3]));
  d[0] = e;
  d[3] = g;
}

// One 4x4 block or two side by side, given by columns. The last sums saturate instead of growing beyond
// 16 bits, which clips to the same samples.
template <int kWidth>
[[gnu::always_inline]] inline void Idct4x4(uint8_t* dst, ptrdiff_t stride, __m128i (&d)[4]) {
  FirstStage(d);
  __m128i a = Add(d[0], d[1]), b = Add(d[2], d[3]), c = Sub(d[2], d[3]), e = Sub(d[0], d[1]);
  Interleave<16>(a, b), Interleave<16>(c, e);
  Interleave<32>(a, c), Interleave<32>(b, e);
  Interleave<64>(a, b), Interleave<64>(c, e);
  d[0] = a, d[1] = b, d[2] = c, d[3] = e;
  FirstStage(d);
  AddRowPair<kWidth>(dst, stride, _mm_adds_epi16(d[0], d[1]), _mm_adds_epi16(d[2], d[3]));
  AddRowPair<kWidth>(dst + 2 * stride, stride, _mm_subs_epi16(d[2], d[3]), _mm_subs_epi16(d[0], d[1]));
}

void LoadBlockPair(const int16_t* coef, __m128i (&columns)[4]) {
  for (int x = 0; x < 4; ++x) columns[x] = LoadHalves(coef + 4 * x, coef + 16 + 4 * x);
}

void Idct4x4Add(uint8_t* dst, ptrdiff_t stride, const int16_t* coef) {
  __m128i columns[4] = {Load8(coef), Load8(coef + 4), Load8(coef + 8), Load8(coef + 12)};
  Idct4x4<4>(dst, stride, columns);
}

void Idct4x4QuadAdd(uint8_t* dst, ptrdiff_t stride, const int16_t* coef, unsigned coded) {
  for (; coded != 0; coded >>= 2, coef += 32, dst += 4 * stride) {
    if ((coded & 3) == 0) continue;
    __m128i columns[4];
    LoadBlockPair(coef, columns);
    Idct4x4<8>(dst, stride, columns);
  }
}

void Idct4x4QuadDcAdd(uint8_t* dst, ptrdiff_t stride, const int16_t* coef, QuadDc dc) {
  for (int pair = 0; pair < 2; ++pair, coef += 32, dst += 4 * stride) {
    __m128i columns[4];
    LoadBlockPair(coef, columns);
    columns[0] = _mm_insert_epi16(columns[0], dc.value[2 * pair], 0);
    columns[0] = _mm_insert_epi16(columns[0], dc.value[2 * pair + 1], 4);
    Idct4x4<8>(dst, stride, columns);
  }
}

// The residual is constant in each block, so saturating bytes can add and subtract it.
void DcQuadAdd(uint8_t* dst, ptrdiff_t stride, QuadDc dc) {
  const __m128i residual = RoundShift(Load8(dc.value), 6);
  const __m128i parts = _mm_packus_epi16(residual, Sub(_mm_setzero_si128(), residual));
  const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  const __m128i up = _mm_shuffle_epi8(parts, spread);
  const __m128i down = _mm_shuffle_epi8(_mm_unpackhi_epi64(parts, parts), spread);
  for (int y = 0; y < 4; ++y, dst += stride) {
    uint8_t* lower = dst + 4 * stride;
    StoreHalves(dst, lower, _mm_subs_epu8(_mm_adds_epu8(LoadHalves(dst, lower), up), down));
  }
}

[[gnu::always_inline]] inline void Transform8(__m128i (&d)[8]) {
  const __m128i a1 = Sub(Sub(Sub(d[5], d[3]), d[7]), Half(d[7]));
  const __m128i a3 = Sub(Sub(Add(d[1], d[7]), d[3]), Half(d[3]));
  const __m128i a5 = Add(Add(Sub(d[7], d[1]), d[5]), Half(d[5]));
  const __m128i a7 = Add(Add(Add(d[3], d[5]), d[1]), Half(d[1]));
  const __m128i b1 = Add(a1, Quarter(a7));
  const __m128i b7 = Sub(a7, Quarter(a1));
  const __m128i b3 = Add(a3, Quarter(a5));
  const __m128i b5 = Sub(Quarter(a3), a5);
  const __m128i a0 = Add(d[0], d[4]);
  const __m128i a4 = Sub(d[0], d[4]);
  const __m128i a2 = Sub(Half(d[2]), d[6]);
  const __m128i a6 = Add(d[2], Half(d[6]));
  const __m128i b0 = Add(a0, a6);
  const __m128i b2 = Add(a4, a2);
  const __m128i b4 = Sub(a4, a2);
  const __m128i b6 = Sub(a0, a6);
  d[0] = Add(b0, b7), d[1] = Add(b2, b5), d[2] = Add(b4, b3), d[3] = Add(b6, b1);
  d[4] = Sub(b6, b1), d[5] = Sub(b4, b3), d[6] = Sub(b2, b5), d[7] = Sub(b0, b7);
}

// No value of a pass exceeds 1.5 times the sum of its inputs' magnitudes, rounding aside. So 16 bits hold
// both passes while the magnitudes of all coefficients add up to less than 32,768 / 2.25.
bool FitsLanes(const __m128i (&columns)[8]) {
  constexpr int kLimit = 14000;
  __m128i sum = _mm_abs_epi16(columns[0]);
  for (int x = 1; x < 8; ++x) sum = _mm_adds_epu16(sum, _mm_abs_epi16(columns[x]));
  sum = _mm_adds_epu16(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
  sum = _mm_adds_epu16(sum, _mm_shuffle_epi32(sum, 1));
  const auto halves = static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
  return (halves >> 16) + (halves & 0xFFFF) < kLimit;
}

void Idct8x8Add(uint8_t* dst, ptrdiff_t stride, const int16_t* coef) {
  const auto column = [&](int x) { return LoadAligned(coef + 8 * x); };
  __m128i lines[8] = {column(0), column(1), column(2), column(3), column(4), column(5), column(6), column(7)};
  if (!FitsLanes(lines)) [[unlikely]] {
    return H264DecIdct8x8Add(dst, stride, coef);
  }
  Transform8(lines);
  Transpose8x8(lines);
  Transform8(lines);
  for (int y = 0; y < 8; y += 2) AddRowPair<8>(dst + y * stride, stride, lines[y], lines[y + 1]);
}

}  // namespace

void SetTransformKernelsSsse3(H264DecKernelTable& table) {
  table.idct4x4Add = Idct4x4Add;
  table.idct8x8Add = Idct8x8Add;
  table.idct4x4QuadAdd = Idct4x4QuadAdd;
  table.idct4x4QuadDcAdd = Idct4x4QuadDcAdd;
  table.dcQuadAdd = DcQuadAdd;
}

}  // namespace ormix::h264
