// Run-level decoding (ISO/IEC 14496-2, 7.4.1).
#include "mpeg4dec/coefficients.h"

#include <algorithm>

#include "mpeg4dec/kernels.h"
#include "mpeg4dec/vlc.h"

namespace ormix::mpeg4 {
namespace {

constexpr Vlc<uint8_t, 11> kLumaDcSize(kLumaDcSizeCodes);
constexpr Vlc<uint8_t, 12> kChromaDcSize(kChromaDcSizeCodes);

struct CoeffTable {
  Vlc<RunLevel, 12> codes;
  uint8_t maxLevel[2][64]{};  // LMAX, by last and run
  uint8_t maxRun[2][64]{};    // RMAX, by last and level

  template <size_t kCount>
  constexpr explicit CoeffTable(const Code<RunLevel> (&table)[kCount]) : codes(table) {
    for (const Code<RunLevel>& code : table) {
      const auto [last, run, level] = code.value;
      maxLevel[last][run] = std::max(maxLevel[last][run], level);
      maxRun[last][level] = std::max(maxRun[last][level], run);
    }
  }
};

constexpr CoeffTable kIntraTable(kIntraCoeffCodes);
constexpr CoeffTable kInterTable(kInterCoeffCodes);

// The only bits that begin neither a code nor an escape are this many zeros. They count as read, so that the
// zeros beyond a short input are reported as its end.
constexpr int kBadCodeBits = 9;

// A level's magnitude m is stored as m x factor + offset.
struct Scale {
  int32_t factor = 1, offset = 0;
};

struct Escaped {
  bool last;
  int run;
  int32_t level;  // signed
};

// What the lookup does not know: one of the three escapes, or a bad code.
[[gnu::noinline]] bool ReadEscaped(BitReader& reader, const CoeffTable& table, Escaped& out) {
  if (reader.Peek(kEscapeBits) != kEscapeCode) {
    reader.Skip(kBadCodeBits);
    return false;
  }
  reader.Skip(kEscapeBits);
  const bool longerLevel = !reader.ReadFlag();
  if (!longerLevel && reader.ReadFlag()) {
    const uint32_t bits = reader.Read(21);  // last (1), run (6), marker, level (12), marker
    out = {(bits >> 20) != 0, static_cast<int>(bits >> 14 & 63), static_cast<int32_t>(bits << 19) >> 20};
    return true;
  }
  RunLevel code;
  if (!table.codes.Read(reader, code)) {
    reader.Skip(kBadCodeBits);
    return false;
  }
  const int32_t level = code.level + (longerLevel ? table.maxLevel[code.last][code.run] : 0);
  const int run = code.run + (longerLevel ? 0 : table.maxRun[code.last][code.level] + 1);
  out = {code.last != 0, run, reader.ReadFlag() ? -level : level};
  return true;
}

[[gnu::always_inline]] inline bool ReadRunLevels(BitReader& reader, const CoeffTable& table, Block& block,
                                                 const uint8_t scan[64], size_t position, Scale scale) {
  for (;; ++position) {
    const uint64_t window = reader.Window();
    const auto& [code, length] = table.codes.Find(window);
    int32_t value;
    bool last;
    if (length != 0) [[likely]] {
      // No level of the table is large enough to saturate.
      const auto sign = static_cast<int32_t>(static_cast<int64_t>(window << length) >> 63);
      value = ((code.level * scale.factor + scale.offset) ^ sign) - sign;
      position += code.run;
      last = code.last;
      reader.Skip(length + 1U);
    } else {
      Escaped escaped;
      if (!ReadEscaped(reader, table, escaped)) return false;
      const int32_t sign = std::clamp(escaped.level, -1, 1);
      value =
          std::clamp(escaped.level * scale.factor + sign * scale.offset, kMinCoefficient, kMaxCoefficient);
      position += escaped.run;
      last = escaped.last;
    }
    if (position > 63) return false;
    block.values[scan[position]] = static_cast<int16_t>(value);
    if (last) return true;
  }
}

}  // namespace

bool Mpeg4DecReadIntraDc(BitReader& reader, bool luma, int16_t& difference) {
  uint8_t size;
  if (!(luma ? kLumaDcSize.Read(reader, size) : kChromaDcSize.Read(reader, size))) return false;
  const auto bits = static_cast<int32_t>(reader.Read(size));
  difference = static_cast<int16_t>(2 * bits >= 1 << size ? bits : bits + 1 - (1 << size));
  if (size > 8) reader.Skip(1);  // marker
  return true;
}

bool Mpeg4DecReadBlockCoeffs(BitReader& reader, Block& block, const uint8_t scan[64], int start) {
  return ReadRunLevels(reader, kIntraTable, block, scan, start, {});
}

bool Mpeg4DecReadInterCoeffs(BitReader& reader, Block* blocks, int count, const uint8_t scan[64],
                             int32_t quantiser) {
  const Scale scale = quantiser ? Scale{2 * quantiser, H263Offset(quantiser)} : Scale{};
  for (Block* block = blocks; block != blocks + count; ++block) {
    block->Clear();
    if (!ReadRunLevels(reader, kInterTable, *block, scan, 0, scale)) return false;
  }
  return true;
}

}  // namespace ormix::mpeg4
