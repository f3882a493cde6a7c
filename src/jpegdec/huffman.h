// Huffman tables: as a DHT segment gives them, and prepared for decoding.
#pragma once

#include <cstdint>

namespace ormix::jpeg {

inline constexpr int kMaxCodeLength = 16;
inline constexpr int kMaxSymbols = 256;

// A symbol's high nibble is a run of zeros, its low nibble the number of value bits behind the code.
struct HuffmanCodes {
  uint8_t counts[kMaxCodeLength];  // of the codes of 1 to 16 bits
  uint8_t symbols[kMaxSymbols];    // in code order

  bool FitsCodeSpace() const;
};

// Luminance and chrominance, from T.81 Annex K.
extern const HuffmanCodes kDefaultDcTables[2];
extern const HuffmanCodes kDefaultAcTables[2];

// A code together with its value.
struct Token {
  int16_t value;
  uint8_t symbol;
  uint8_t bits;  // of code and value; 0: no code matches
};

class JpegDecHuffTable {
 public:
  // The table refers to codes from now on.
  void Build(const HuffmanCodes& codes);

  // window holds the stream's next bits, first bit highest; at least 31 of them count.
  Token Lookup(uint64_t window) const {
    const Token token = short_[window >> (64 - kLookupBits)];
    if (token.bits) [[likely]]
      return token;
    return Search(window, token.value);
  }

 private:
  static constexpr int kLookupBits = 10;

  Token Search(uint64_t window, int length) const;

  // Whole tokens where they fit. The other entries have 0 bits, and as value the shortest code length to try.
  Token short_[1 << kLookupBits];
  uint32_t limit_[kMaxCodeLength + 1];  // by length: the first code too large for it, left-aligned in 16 bits
  int32_t offset_[kMaxCodeLength + 1];  // by length: from a code to the index of its symbol
  const uint8_t* symbols_;
};

}  // namespace ormix::jpeg
