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

// The only bits that begin no code are this many zeros. They count as read, so that the zeros beyond a short
// input are reported as its end.
constexpr int kBadCodeBits = 9, kBadLumaDcSizeBits = 11, kBadChromaDcSizeBits = 12;

// A level's magnitude m is stored as m x factor + offset.
struct Scale {
  int32_t factor = 1, offset = 0;

  int32_t Saturated(int32_t level) const {
    return std::clamp(level * factor + std::clamp(level, -1, 1) * offset, kMinCoefficient, kMaxCoefficient);
  }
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

// One loop runs through all the blocks, because a branch on `last` would be mispredicted once in each.
[[gnu::always_inline]] inline bool ReadRunLevels(BitReader& callers, const CoeffTable& table, Block* block,
                                                 int count, const uint8_t scan[64], size_t position,
                                                 Scale scale) {
  BitReader reader = callers;  // in registers
  uint64_t window = reader.Window();
  for (const Block* end = block + count; block != end;) {
    const auto& [code, length] = table.codes.Find(window);
    int32_t value;
    size_t last;
    if (length != 0) [[likely]] {
      // Loading from before the code, rather than after it, need not wait for the lookup.
      window = reader.Window() << length;
      const auto sign = static_cast<int32_t>(static_cast<int64_t>(window) >> 63);
      window <<= 1;
      reader.Skip(length + 1U);
      value = ((code.level * scale.factor + scale.offset) ^ sign) - sign;  // too small to saturate
      position += code.run;
      last = code.last;
    } else {
      Escaped escaped;
      callers = reader;
      if (!ReadEscaped(callers, table, escaped)) return false;
      reader = callers;
      window = reader.Window();
      value = scale.Saturated(escaped.level);
      position += escaped.run;
      last = escaped.last;
    }
    if (position > 63) [[unlikely]]
      break;
    block->values[scan[position]] = static_cast<int16_t>(value);
    block += last;
    position = (position + 1) & (last - 1);
  }
  callers = reader;
  return position <= 63;
}

}  // namespace

bool Mpeg4DecReadIntraDc(BitReader& reader, bool luma, int16_t& difference) {
  uint8_t size;
  if (!(luma ? kLumaDcSize.Read(reader, size) : kChromaDcSize.Read(reader, size))) {
    reader.Skip(luma ? kBadLumaDcSizeBits : kBadChromaDcSizeBits);
    return false;
  }
  const auto bits = static_cast<int32_t>(reader.Read(size));
  difference = static_cast<int16_t>(2 * bits >= 1 << size ? bits : bits + 1 - (1 << size));
  if (size > 8) reader.Skip(1);  // marker
  return true;
}

bool Mpeg4DecReadBlockCoeffs(BitReader& reader, Block& block, const uint8_t scan[64], int start) {
  return ReadRunLevels(reader, kIntraTable, &block, 1, scan, start, {});
}

bool Mpeg4DecReadInterCoeffs(BitReader& reader, Block* blocks, int count, const uint8_t scan[64],
                             int32_t quantiser) {
  const Scale scale = quantiser ? Scale{2 * quantiser, H263Offset(quantiser)} : Scale{};
  return ReadRunLevels(reader, kInterTable, blocks, count, scan, 0, scale);
}

}  // namespace ormix::mpeg4
