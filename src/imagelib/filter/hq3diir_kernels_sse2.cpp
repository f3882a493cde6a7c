// The SSE2 row operations of the recursive noise filter.
#include "imagelib/filter/history_blend_sse2.h"
#include "imagelib/filter/hq3diir_stages.h"

namespace ormix {
namespace {

// Carries out the row operations of the recursive noise filter on whole runs of samples and hands
// them to the shared stages. Those call ChromaMotion first, which writes a map row, and then
// LumaMotion, which can only raise it. The minima and maxima clean and widen the map, and Blend
// finally mixes picture and history by the weights looked up from it.
struct Sse2Rows {
  static void Min3(uint8_t* dst, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t count) {
    ForEachRun(count, [=](auto run) {
      run.Store(dst, _mm_min_epu8(_mm_min_epu8(run.Load(a), run.Load(b)), run.Load(c)));
    });
  }

  static void Max3(uint8_t* dst, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t count) {
    ForEachRun(count, [=](auto run) {
      run.Store(dst, _mm_max_epu8(_mm_max_epu8(run.Load(a), run.Load(b)), run.Load(c)));
    });
  }

  static void ChromaMotion(uint8_t* map, const uint8_t* u, const uint8_t* uBefore, const uint8_t* v,
                           const uint8_t* vBefore, int32_t count) {
    ForEachRun(count, [=](auto run) {
      run.Store(map, _mm_max_epu8(AbsDiff(run.Load(u), run.Load(uBefore)),
                                  AbsDiff(run.Load(v), run.Load(vBefore))));
    });
  }

  // The count is a multiple of 4.
  static void LumaMotion(uint8_t* map, const uint8_t* y, const uint8_t* yBefore, int32_t count) {
    // Even and odd samples are split into sixteen-bit lanes and averaged with rounding up: changes
    // of 3 and 6 give 5. The pack repeats the eight means, of which only the low half counts.
    const auto pairMeans = [](__m128i now, __m128i before) {
      const __m128i change = AbsDiff(now, before);
      const __m128i means =
          _mm_avg_epu16(_mm_and_si128(change, _mm_set1_epi16(0xFF)), _mm_srli_epi16(change, 8));
      return _mm_packus_epi16(means, means);
    };
    ptrdiff_t x = 0;
    for (; x + 8 <= count; x += 8)
      Store8(map + x, _mm_max_epu8(Load8(map + x), pairMeans(Load16(y + 2 * x), Load16(yBefore + 2 * x))));
    // Four entries are left where the chroma width is no multiple of 8; they need just eight luma
    // samples.
    if (x < count)
      Store4(map + x, _mm_max_epu8(Load4(map + x), pairMeans(Load8(y + 2 * x), Load8(yBefore + 2 * x))));
  }

  // The weights lie in the work lines, which go on for more than a run after them.
  template <int32_t kSpan>
  static void Blend(uint8_t* row, uint8_t* history, const uint8_t* weights, int32_t count) {
    ForEachRun(count, [=](auto run) {
      // With a span of 2, the run at sample 16 starts at weight 8, and the unpack doubles each of
      // the low eight weights to cover sixteen samples.
      const __m128i shares = Load16(weights + run.x / kSpan);
      BlendWithHistory<kHq3dWeightBits>(run, row, history,
                                        kSpan == 2 ? _mm_unpacklo_epi8(shares, shares) : shares);
    });
  }
};

}  // namespace

void ImgHq3dIirFilterFrameSse2(ConstYuvPlanes in, YuvPlanes out, const Hq3dMemory& memory) {
  Hq3dStages<Sse2Rows>::Run(in, out, memory);
}

}  // namespace ormix
