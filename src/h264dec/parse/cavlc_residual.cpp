// The residual blocks of a CAVLC slice (H.264 7.3.5.3.2 and 9.2).
#include <algorithm>
#include <bit>

#include "h264dec/parse/cavlc_syntax.h"
#include "h264dec/parse/cavlc_tables.h"

namespace ormix::h264 {
namespace {

constexpr Status FailureOf(BlockCategory category) {
  switch (category) {
    case kLumaDc: return ERR_VID_H264DEC_INTRA_LUMA_DC;
    case kChromaDc: return ERR_VID_H264DEC_RESIDUAL_COEFF_PREFIX;
    case kChromaAc: return ERR_VID_H264DEC_INTER_CHROMA_AC;
    default: return ERR_VID_H264DEC_INTER_ELSE_LUMA;
  }
}

// 19 is enough for every level of 16 bits. Only the High profile allows more than 15; luma blocks get
// away with it in any.
constexpr int MaxLevelPrefix(BlockCategory category, bool highProfile) {
  return highProfile || (category != kChromaDc && category != kChromaAc) ? 19 : 15;
}

template <class Table>
[[gnu::always_inline]] inline int ReadCode(H264DecBitReader& reader, const Table& table) {
  const VlcEntry entry = table.Find(reader.Window());
  reader.Skip(entry.length);
  return entry.value;
}

// nC: the rounded mean of the counts that are available.
int PredictTotalCoeff(const uint8_t* cell) {
  const int sum = cell[-1] + cell[-kGridRow];
  return sum < kCountUnavailable ? (sum + 1) >> 1 : sum % kCountUnavailable;
}

// 4 * TotalCoeff + TrailingOnes, or VlcEntry::kNoCode.
[[gnu::always_inline]] inline int ReadCoeffToken(H264DecBitReader& reader, int nC) {
  constexpr uint8_t kTableOf[8] = {0, 0, 1, 1, 2, 2, 2, 2};
  if (nC < 8) return ReadCode(reader, kCoeffToken[kTableOf[nC]]);
  // Four bits of TotalCoeff - 1 and two of TrailingOnes; an impossible pair stands for no coefficients.
  const int code = static_cast<int>(reader.Read(6));
  if (code == 3) return 0;
  return code % 4 <= code / 4 + 1 ? code + 4 : VlcEntry::kNoCode;
}

// levelCode (9.2.2.1) for a level_prefix of 14 or more; negative above `maxPrefix`.
[[gnu::always_inline]] inline int32_t ReadLongLevelCode(H264DecBitReader& reader, int prefix,
                                                        int suffixLength, int maxPrefix) {
  if (prefix > maxPrefix) {
    reader.Skip(maxPrefix + 1);
    return -1;
  }
  reader.Skip(static_cast<size_t>(prefix) + 1);
  if (prefix == 14) {
    return (14 << suffixLength) + static_cast<int32_t>(reader.Read(suffixLength == 0 ? 4 : suffixLength));
  }
  const int32_t base = (15 << std::max(suffixLength, 1)) + (1 << (prefix - 3)) - 4096;
  return base + static_cast<int32_t>(reader.Read(prefix - 3));
}

// The levels of a block from the highest frequency down (9.2.2).
[[gnu::always_inline]] inline bool ReadLevels(H264DecBitReader& reader, int totalCoeff, int trailingOnes,
                                              int maxPrefix, int32_t (&levels)[16]) {
  const uint64_t signs = reader.Window();
  for (int i = 0; i < 3; ++i) levels[i] = static_cast<int32_t>(static_cast<int64_t>(signs << i) >> 63) | 1;
  reader.Skip(static_cast<size_t>(trailingOnes));

  int suffixLength = totalCoeff > 10 && trailingOnes < 3 ? 1 : 0;
  int bias = trailingOnes < 3 ? 2 : 0;  // the first of the other levels cannot be 1 or -1 then
  for (int i = trailingOnes; i < totalCoeff; ++i) {
    const uint64_t window = reader.Window();
    const int prefix = std::countl_zero(window | 1);
    int32_t levelCode = 0;
    if (prefix < 14) [[likely]] {
      const int length = prefix + 1 + suffixLength;
      reader.Skip(static_cast<size_t>(length));
      // The one that ends the prefix is read along with the suffix.
      levelCode = ((prefix - 1) << suffixLength) + static_cast<int32_t>(window >> (64 - length));
    } else {
      levelCode = ReadLongLevelCode(reader, prefix, suffixLength, maxPrefix);
      if (levelCode < 0) return false;
    }
    levelCode += bias;
    bias = 0;
    const int32_t magnitude = (levelCode >> 1) + 1;
    const int32_t sign = -(levelCode & 1);
    levels[i] = (magnitude ^ sign) - sign;
    suffixLength = std::max(suffixLength, 1);
    suffixLength += suffixLength < 6 && magnitude > 3 << (suffixLength - 1) ? 1 : 0;
  }
  return true;
}

template <BlockCategory kCategory>
[[gnu::always_inline]] inline int ReadTotalZeros(H264DecBitReader& reader, int totalCoeff) {
  if (totalCoeff == MaxNumCoeff(kCategory)) return 0;
  if (kCategory == kChromaDc) return ReadCode(reader, kChromaDcTotalZeros[totalCoeff - 1]);
  const VlcEntry entry = kTotalZeros[totalCoeff - 1].Find(reader.Window());
  if (kCategory == kLuma4x4 && entry.value == VlcEntry::kNoCode) [[unlikely]] {
    // The one gap in these codes, nine zeros after a single coefficient, passes for the code next to it.
    reader.Skip(9);
    return 15;
  }
  reader.Skip(entry.length);
  return entry.value;
}

// What follows a coeff_token other than 0.
template <BlockCategory kCategory>
[[gnu::always_inline]] inline bool ReadCoefficients(H264DecBitReader& reader, int token, int maxPrefix,
                                                    int16_t* coef, const BlockScaling& scaling) {
  const int totalCoeff = token >> 2;
  int32_t levels[16];
  if (totalCoeff > MaxNumCoeff(kCategory) || !ReadLevels(reader, totalCoeff, token & 3, maxPrefix, levels)) {
    return false;
  }
  int zerosLeft = ReadTotalZeros<kCategory>(reader, totalCoeff);
  if (totalCoeff + zerosLeft > MaxNumCoeff(kCategory)) return false;

  int index = totalCoeff + zerosLeft - 1;
  scaling.Store(coef, index, levels[0]);
  for (int i = 1; i < totalCoeff; ++i) {
    if (zerosLeft > 0) {
      const int run = ReadCode(reader, kRunBefore[std::min(zerosLeft, 7) - 1]);
      if (run > zerosLeft) return false;
      zerosLeft -= run;
      index -= run;
    }
    scaling.Store(coef, --index, levels[i]);
  }
  return true;
}

}  // namespace

const uint8_t* CavlcSyntax::PcmSamples(const Macroblock& mb) {
  std::memset(mb.self->totalCoeff, 16, sizeof mb.self->totalCoeff);
  reader_.AlignToByte();
  const size_t start = reader_.BitPosition() / 8;
  reader_.Skip(size_t{8} * kPcmBytes);
  return Overran() ? nullptr : reader_.Data() + start;
}

void CavlcSyntax::StartResidual(const Macroblock& mb, bool /*inter*/) {
  const auto copyBorder = [&mb](int first, int side) {
    uint8_t* self = mb.self->totalCoeff + first;
    const uint8_t* left = mb.at[kLeft]->totalCoeff + first;
    const uint8_t* top = mb.at[kTop]->totalCoeff + first;
    const ptrdiff_t row = kGridRow;
    std::memcpy(self - row, top + (side - 1) * row, static_cast<size_t>(side));
    for (int y = 0; y < side; ++y) self[y * row - 1] = left[y * row + side - 1];
  };
  copyBorder(kLumaCell, 4);
  copyBorder(kChromaCell[0], 2);
  copyBorder(kChromaCell[1], 2);
}

template <BlockCategory kCategory>
bool CavlcSyntax::Block(const Macroblock& mb, int cell, int16_t* coef, const BlockScaling& scaling) {
  if constexpr (kCategory == kLuma8x8) {
    BlockScaling part = scaling;
    for (int i = 0; i < 4; ++i, part.scan += 16) Block<kLuma4x4>(mb, cell + CellOffset(i), coef, part);
    return true;
  } else {
    uint8_t* count = mb.self->totalCoeff + cell;
    const int token = kCategory == kChromaDc ? ReadCode(reader_, kChromaDcCoeffToken)
                                             : ReadCoeffToken(reader_, PredictTotalCoeff(count));
    if (token == 0) return false;
    if (!ReadCoefficients<kCategory>(reader_, token, MaxLevelPrefix(kCategory, highProfile_), coef,
                                     scaling)) {
      Fail(FailureOf(kCategory));
      return false;
    }
    if (kCategory != kLumaDc && kCategory != kChromaDc) *count = static_cast<uint8_t>(token >> 2);
    return true;
  }
}

template bool CavlcSyntax::Block<kLumaDc>(const Macroblock&, int, int16_t*, const BlockScaling&);
template bool CavlcSyntax::Block<kLumaAc>(const Macroblock&, int, int16_t*, const BlockScaling&);
template bool CavlcSyntax::Block<kLuma4x4>(const Macroblock&, int, int16_t*, const BlockScaling&);
template bool CavlcSyntax::Block<kChromaDc>(const Macroblock&, int, int16_t*, const BlockScaling&);
template bool CavlcSyntax::Block<kChromaAc>(const Macroblock&, int, int16_t*, const BlockScaling&);
template bool CavlcSyntax::Block<kLuma8x8>(const Macroblock&, int, int16_t*, const BlockScaling&);

}  // namespace ormix::h264
