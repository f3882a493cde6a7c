// The arithmetic decoder of CABAC (H.264 9.3.1.2 and 9.3.3.2).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "h264dec/bit_reader.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

inline constexpr int kContextCount = 460;

struct ProbabilityState {
  uint8_t rangeTabLps[4];
  uint8_t transIdxLps;
  uint8_t transIdxMps;
};

// Tables 9-44 and 9-45 by pStateIdx.
inline constexpr ProbabilityState kProbabilityStates[64] = {
    {{128, 176, 208, 240}, 0, 1}, {{128, 167, 197, 227}, 0, 2}, {{128, 158, 187, 216}, 1, 3},
    {{123, 150, 178, 205}, 2, 4}, {{116, 142, 169, 195}, 2, 5}, {{111, 135, 160, 185}, 4, 6},
    {{105, 128, 152, 175}, 4, 7}, {{100, 122, 144, 166}, 5, 8}, {{95, 116, 137, 158}, 6, 9},
    {{90, 110, 130, 150}, 7, 10}, {{85, 104, 123, 142}, 8, 11}, {{81, 99, 117, 135}, 9, 12},
    {{77, 94, 111, 128}, 9, 13},  {{73, 89, 105, 122}, 11, 14}, {{69, 85, 100, 116}, 11, 15},
    {{66, 80, 95, 110}, 12, 16},  {{62, 76, 90, 104}, 13, 17},  {{59, 72, 86, 99}, 13, 18},
    {{56, 69, 81, 94}, 15, 19},   {{53, 65, 77, 89}, 15, 20},   {{51, 62, 73, 85}, 16, 21},
    {{48, 59, 69, 80}, 16, 22},   {{46, 56, 66, 76}, 18, 23},   {{43, 53, 63, 72}, 18, 24},
    {{41, 50, 59, 69}, 19, 25},   {{39, 48, 56, 65}, 19, 26},   {{37, 45, 54, 62}, 21, 27},
    {{35, 43, 51, 59}, 21, 28},   {{33, 41, 48, 56}, 22, 29},   {{32, 39, 46, 53}, 22, 30},
    {{30, 37, 43, 50}, 23, 31},   {{29, 35, 41, 48}, 24, 32},   {{27, 33, 39, 45}, 24, 33},
    {{26, 31, 37, 43}, 25, 34},   {{24, 30, 35, 41}, 26, 35},   {{23, 28, 33, 39}, 26, 36},
    {{22, 27, 32, 37}, 27, 37},   {{21, 26, 30, 35}, 27, 38},   {{20, 24, 29, 33}, 28, 39},
    {{19, 23, 27, 31}, 29, 40},   {{18, 22, 26, 30}, 29, 41},   {{17, 21, 25, 28}, 30, 42},
    {{16, 20, 23, 27}, 30, 43},   {{15, 19, 22, 25}, 30, 44},   {{14, 18, 21, 24}, 31, 45},
    {{14, 17, 20, 23}, 32, 46},   {{13, 16, 19, 22}, 32, 47},   {{12, 15, 18, 21}, 33, 48},
    {{12, 14, 17, 20}, 33, 49},   {{11, 14, 16, 19}, 33, 50},   {{11, 13, 15, 18}, 34, 51},
    {{10, 12, 15, 17}, 34, 52},   {{10, 12, 14, 16}, 35, 53},   {{9, 11, 13, 15}, 35, 54},
    {{9, 11, 12, 14}, 35, 55},    {{8, 10, 12, 14}, 36, 56},    {{8, 9, 11, 13}, 36, 57},
    {{7, 9, 11, 12}, 36, 58},     {{7, 9, 10, 12}, 37, 59},     {{7, 8, 10, 11}, 37, 60},
    {{6, 8, 9, 11}, 37, 61},      {{6, 7, 9, 10}, 38, 62},      {{6, 7, 8, 9}, 38, 62},
    {{2, 2, 2, 2}, 63, 63},
};

// A context variable, with what a decision needs of its state, so that nothing waits for a table.
// Bytes 4 to 7 are its row of rangeTabLPS. Byte 0 is 4 * pStateIdx + 2 * valMPS + bin, for the bin
// that is most probable. As a type of its own, a store to it cannot alias the decoder's state.
enum class Context : uint64_t {};

constexpr Context MakeContext(int pStateIdx, int valMps) {
  uint64_t word = 4 * pStateIdx + 2 * valMps + valMps;
  for (int i = 0; i < 4; ++i) word |= uint64_t{kProbabilityStates[pStateIdx].rangeTabLps[i]} << (8 * (4 + i));
  return Context{word};
}

// The context after a decision, by 4 * pStateIdx + 2 * valMPS + bin.
inline constexpr auto kTransitions = [] {
  std::array<Context, 256> table{};
  for (int index = 0; index < 256; ++index) {
    const int pStateIdx = index >> 2;
    const int valMps = index >> 1 & 1;
    const int bin = index & 1;
    const ProbabilityState& state = kProbabilityStates[pStateIdx];
    table[index] =
        MakeContext(bin == valMps ? state.transIdxMps : state.transIdxLps, pStateIdx == 0 ? bin : valMps);
  }
  return table;
}();

// The bytes that the arithmetic decoder has not fetched yet; zeros follow the last.
struct CabacSource {
  const uint8_t* data;
  size_t size;
  size_t next;
};

// Small enough to live in registers: a hot loop works on a copy and stores it back.
class ArithmeticDecoder {
 public:
  // Starts at the next byte of `source`.
  void Start(CabacSource& source) {
    source_ = &source;
    range_ = 510;
    value_ = 0;
    ahead_ = 0;
    Consume(9);
  }

  // Without a branch on the outcome, which is by design hard to predict. Compilers are quick to make
  // one of any other wording, and that costs a twentieth of the parsing time.
  [[gnu::always_inline]] int Decision(Context& context) {
    const auto word = static_cast<uint64_t>(context);
    const uint64_t rangeLps = word >> (range_ >> 3 & 0x38) & 0xFF;  // byte range_ / 64
    const uint64_t rangeMps = range_ - rangeLps;
    const uint64_t isLps = Offset() >= rangeMps;
    range_ = __builtin_expect_with_probability(isLps, 1, 0.5) ? rangeLps : rangeMps;
    value_ -= rangeMps << ahead_ & (0 - isLps);
    const size_t outcome = (word & 0xFF) ^ isLps;
    context = kTransitions[outcome];
    Renormalise();
    return static_cast<int>(outcome & 1);
  }

  [[gnu::always_inline]] int Bypass() {
    Consume(1);
    const uint64_t threshold = range_ << ahead_;
    const uint64_t bin = value_ >= threshold;
    value_ -= threshold & (0 - bin);
    return static_cast<int>(bin);
  }

  // After a 1 the decoder has to be started anew.
  [[gnu::always_inline]] bool Terminate() {
    range_ -= 2;
    if (Offset() >= range_) return true;
    Renormalise();
    return false;
  }

  // The first byte of which no bit has been consumed.
  size_t BytePosition() const { return source_->next - static_cast<size_t>(ahead_ >> 3); }
  bool Overran() const { return BytePosition() > source_->size; }

 private:
  // What fits above a 9-bit offset, in whole bytes.
  static constexpr int kRefillBits = 48;

  uint64_t Offset() const { return value_ >> ahead_; }

  [[gnu::always_inline]] void Renormalise() {
    const int highestBit = __builtin_clz(static_cast<uint32_t>(range_)) ^ 31;
    range_ <<= 8 - highestBit;
    Consume(8 - highestBit);
  }

  // Moves bits into the offset.
  [[gnu::always_inline]] void Consume(int count) {
    ahead_ -= count;
    if (ahead_ >= 0) [[likely]] {
      return;
    }
    value_ = value_ << kRefillBits | Fetch(*source_);
    ahead_ += kRefillBits;
  }

  [[gnu::noinline]] static uint64_t Fetch(CabacSource& source) {
    const uint64_t word = LoadBigEndian(source.data, source.size, source.next);
    source.next += kRefillBits / 8;
    return word >> (64 - kRefillBits);
  }

  uint64_t range_;  // codIRange
  uint64_t value_;  // codIOffset, followed by the bits that were fetched ahead
  int ahead_;       // their number
  CabacSource* source_;
};

struct H264DecCabacEngine {
  ArithmeticDecoder decoder;
  CabacSource source;
  Context contexts[kContextCount];
};

void H264DecCabacInitContexts(H264DecCabacEngine& engine, const SliceParams& slice);

}  // namespace ormix::h264
