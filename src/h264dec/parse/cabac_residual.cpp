// The significance map and the levels of a CABAC residual block (H.264 7.3.5.3.3 and 9.3.3.1.3).
#include "h264dec/parse/cabac_syntax.h"

namespace ormix::h264 {
namespace {

// ctxIdxOffset + ctxBlockCatOffset; the pairs are for frames and fields.
struct CategoryContexts {
  int significant[2];
  int last[2];
  int level;
};

constexpr CategoryContexts kCategoryContexts[] = {
    {{105, 277}, {166, 338}, 227},  // kLumaDc
    {{120, 292}, {181, 353}, 237},  // kLumaAc
    {{134, 306}, {195, 367}, 247},  // kLuma4x4
    {{149, 321}, {210, 382}, 257},  // kChromaDc
    {{152, 324}, {213, 385}, 266},  // kChromaAc
    {{402, 436}, {417, 451}, 426},  // kLuma8x8
};

// Table 9-43: ctxIdxInc in an 8x8 block by levelListIdx.
constexpr uint8_t kSignificant8x8[2][63] = {
    {0,  1,  2, 3, 4, 5,  5,  4,  4,  3, 3, 4,  4,  4,  5,  5,  4,  4,  4,  4,  3,
     3,  6,  7, 7, 7, 8,  9,  10, 9,  8, 7, 7,  6,  11, 12, 13, 11, 6,  7,  8,  9,
     14, 10, 9, 8, 6, 11, 12, 13, 11, 6, 9, 14, 10, 9,  11, 12, 13, 11, 14, 10, 12},
    {0,  1,  1,  2,  2,  3,  3,  4,  5,  6,  7,  7,  7, 8,  4,  5,  6,  9,  10, 10, 8,
     11, 12, 11, 9,  9,  10, 10, 8,  11, 12, 11, 9,  9, 10, 10, 8,  11, 12, 11, 9,  9,
     10, 10, 8,  13, 13, 9,  9,  10, 10, 8,  13, 13, 9, 9,  10, 10, 14, 14, 14, 14, 14},
};
constexpr uint8_t kLast8x8[63] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4,
                                  4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8};

// The contexts of coeff_abs_level_minus1 depend on how many levels of 1 and above 1 came before.
// States 0 to 3 count the first while there are none of the second, states 4 to 7 the second.
struct LevelState {
  uint8_t firstBinInc;
  uint8_t laterBinInc;
  uint8_t afterOne;
  uint8_t afterGreater;
};

// A chroma DC block has too few levels to reach the last state, whose context it lacks.
constexpr LevelState kLevelStates[8] = {
    {1, 5, 1, 4}, {2, 5, 2, 4}, {3, 5, 3, 4}, {4, 5, 3, 4},
    {0, 6, 4, 5}, {0, 7, 5, 6}, {0, 8, 6, 7}, {0, 9, 7, 7},
};

// Levels from this one on have an escape suffix.
constexpr int32_t kEscapeLevel = 15;

// Lists the indices of the block's coefficients and returns the end of the list.
template <BlockCategory kCategory>
[[gnu::always_inline]] inline uint8_t* ReadSignificanceMap(ArithmeticDecoder& decoder, Context* contexts,
                                                           int field, uint8_t* indices) {
  constexpr bool k8x8 = kCategory == kLuma8x8;
  constexpr size_t kLastIndex = MaxNumCoeff(kCategory) - 1;
  Context* significant = contexts + kCategoryContexts[kCategory].significant[field];
  Context* last = contexts + kCategoryContexts[kCategory].last[field];
  for (size_t index = 0; index < kLastIndex; ++index) {
    if (decoder.Decision(significant[k8x8 ? kSignificant8x8[field][index] : index]) == 0) continue;
    *indices++ = static_cast<uint8_t>(index);
    if (decoder.Decision(last[k8x8 ? kLast8x8[index] : index]) != 0) return indices;
  }
  *indices++ = kLastIndex;
  return indices;
}

}  // namespace

template <BlockCategory kCategory>
void CabacSyntax::ReadCoefficients(int16_t* coef, const BlockScaling& scaling) {
  ArithmeticDecoder decoder = engine_.decoder;
  uint8_t indices[MaxNumCoeff(kCategory)];
  const uint8_t* index = ReadSignificanceMap<kCategory>(decoder, engine_.contexts, field_, indices);

  Context* contexts = engine_.contexts + kCategoryContexts[kCategory].level;
  const LevelState* state = kLevelStates;
  do {
    int32_t level = 1;
    if (decoder.Decision(contexts[state->firstBinInc]) == 0) {
      state = &kLevelStates[state->afterOne];
    } else {
      Context& context = contexts[state->laterBinInc];
      state = &kLevelStates[state->afterGreater];
      for (level = 2; level < kEscapeLevel && decoder.Decision(context) != 0;) ++level;
      if (level == kEscapeLevel) [[unlikely]] {
        const int32_t suffix = ReadEscape(decoder, 0);
        if (suffix < 0) break;
        level += suffix;
      }
    }
    scaling.Store(coef, *--index, ReadSigned(decoder, level));
  } while (index != indices);

  engine_.decoder = decoder;
  if (index != indices) Fail(ERR_VID_H264DEC_RESIDUAL_COEFF_PREFIX);
}

template void CabacSyntax::ReadCoefficients<kLumaDc>(int16_t*, const BlockScaling&);
template void CabacSyntax::ReadCoefficients<kLumaAc>(int16_t*, const BlockScaling&);
template void CabacSyntax::ReadCoefficients<kLuma4x4>(int16_t*, const BlockScaling&);
template void CabacSyntax::ReadCoefficients<kChromaDc>(int16_t*, const BlockScaling&);
template void CabacSyntax::ReadCoefficients<kChromaAc>(int16_t*, const BlockScaling&);
template void CabacSyntax::ReadCoefficients<kLuma8x8>(int16_t*, const BlockScaling&);

}  // namespace ormix::h264
