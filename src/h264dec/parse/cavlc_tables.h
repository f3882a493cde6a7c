// The variable-length codes of CAVLC residual blocks (H.264 9.2), turned into lookup tables at compile time.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ormix::h264 {

struct VlcEntry {
  static constexpr uint8_t kNoCode = 255;

  uint8_t value;
  uint8_t length;  // with kNoCode, the zeros that rule out every code
};

// Each of these codes is a run of zeros, or such a run, a one and at most kTailBits more bits. One
// count of leading zeros and one load decode it.
template <int kMaxZeros, int kTailBits>
class VlcTable {
 public:
  // `codes` lists the codes of the values 0, 1, 2 and so on; "-" stands for a value without one.
  consteval explicit VlcTable(std::string_view codes) {
    for (int zeros = 0; zeros <= kMaxZeros; ++zeros) {
      for (VlcEntry& entry : entries_[zeros]) entry = {VlcEntry::kNoCode, static_cast<uint8_t>(zeros)};
    }
    for (uint8_t value = 0; !codes.empty(); ++value) {
      const std::string_view code = codes.substr(0, codes.find(' '));
      if (code != "-") Add(code, value);
      codes.remove_prefix(std::min(code.size() + 1, codes.size()));
    }
  }

  // The code that starts at bit 63 of `window`.
  VlcEntry Find(uint64_t window) const {
    const int zeros = std::countl_zero(window | uint64_t{1} << (63 - kMaxZeros));
    return entries_[zeros][window << zeros >> (63 - kTailBits) & (kTails - 1)];
  }

 private:
  static constexpr size_t kTails = size_t{1} << kTailBits;

  consteval void Add(std::string_view code, uint8_t value) {
    for (size_t zeros = 0; zeros <= kMaxZeros; ++zeros) {
      for (size_t tail = 0; tail < kTails; ++tail) {
        const uint64_t window = (kTails | tail) << (63 - kTailBits) >> zeros;
        size_t bit = 0;
        while (bit < code.size() && (code[bit] == '1') == ((window << bit >> 63) != 0)) ++bit;
        if (bit == code.size()) entries_[zeros][tail] = {value, static_cast<uint8_t>(code.size())};
      }
    }
  }

  VlcEntry entries_[kMaxZeros + 1][kTails] = {};
};

// Table 9-5: a line for each TotalCoeff, on it TrailingOnes 0 to 3. The value is 4 * TotalCoeff +
// TrailingOnes.
using TokenVlc = VlcTable<15, 3>;
inline constexpr TokenVlc kCoeffToken[3] = {
    // 0 <= nC < 2
    TokenVlc("1 - - - "
             "000101 01 - - "
             "00000111 000100 001 - "
             "000000111 00000110 0000101 00011 "
             "0000000111 000000110 00000101 000011 "
             "00000000111 0000000110 000000101 0000100 "
             "0000000001111 00000000110 0000000101 00000100 "
             "0000000001011 0000000001110 00000000101 000000100 "
             "0000000001000 0000000001010 0000000001101 0000000100 "
             "00000000001111 00000000001110 0000000001001 00000000100 "
             "00000000001011 00000000001010 00000000001101 0000000001100 "
             "000000000001111 000000000001110 00000000001001 00000000001100 "
             "000000000001011 000000000001010 000000000001101 00000000001000 "
             "0000000000001111 000000000000001 000000000001001 000000000001100 "
             "0000000000001011 0000000000001110 0000000000001101 000000000001000 "
             "0000000000000111 0000000000001010 0000000000001001 0000000000001100 "
             "0000000000000100 0000000000000110 0000000000000101 0000000000001000"),
    // 2 <= nC < 4
    TokenVlc("11 - - - "
             "001011 10 - - "
             "000111 00111 011 - "
             "0000111 001010 001001 0101 "
             "00000111 000110 000101 0100 "
             "00000100 0000110 0000101 00110 "
             "000000111 00000110 00000101 001000 "
             "00000001111 000000110 000000101 000100 "
             "00000001011 00000001110 00000001101 0000100 "
             "000000001111 00000001010 00000001001 000000100 "
             "000000001011 000000001110 000000001101 00000001100 "
             "000000001000 000000001010 000000001001 00000001000 "
             "0000000001111 0000000001110 0000000001101 000000001100 "
             "0000000001011 0000000001010 0000000001001 0000000001100 "
             "0000000000111 00000000001011 0000000000110 0000000001000 "
             "00000000001001 00000000001000 00000000001010 0000000000001 "
             "00000000000111 00000000000110 00000000000101 00000000000100"),
    // 4 <= nC < 8
    TokenVlc("1111 - - - "
             "001111 1110 - - "
             "001011 01111 1101 - "
             "001000 01100 01110 1100 "
             "0001111 01010 01011 1011 "
             "0001011 01000 01001 1010 "
             "0001001 001110 001101 1001 "
             "0001000 001010 001001 1000 "
             "00001111 0001110 0001101 01101 "
             "00001011 00001110 0001010 001100 "
             "000001111 00001010 00001101 0001100 "
             "000001011 000001110 00001001 00001100 "
             "000001000 000001010 000001101 00001000 "
             "0000001101 000000111 000001001 000001100 "
             "0000001001 0000001100 0000001011 0000001010 "
             "0000000101 0000001000 0000000111 0000000110 "
             "0000000001 0000000100 0000000011 0000000010"),
};
inline constexpr TokenVlc kChromaDcCoeffToken(
    "01 - - - "
    "000111 1 - - "
    "000100 000110 001 - "
    "000011 0000011 0000010 000101 "
    "000010 00000011 00000010 0000000");

using Vlc = VlcTable<11, 2>;

// Tables 9-7 and 9-8 for TotalCoeff 1 to 15.
inline constexpr Vlc kTotalZeros[15] = {
    Vlc("1 011 010 0011 0010 00011 00010 000011 000010 0000011 0000010 00000011 00000010 000000011 000000010 "
        "000000001"),
    Vlc("111 110 101 100 011 0101 0100 0011 0010 00011 00010 000011 000010 000001 000000"),
    Vlc("0101 111 110 101 0100 0011 100 011 0010 00011 00010 000001 00001 000000"),
    Vlc("00011 111 0101 0100 110 101 100 0011 011 0010 00010 00001 00000"),
    Vlc("0101 0100 0011 111 110 101 100 011 0010 00001 0001 00000"),
    Vlc("000001 00001 111 110 101 100 011 010 0001 001 000000"),
    Vlc("000001 00001 101 100 011 11 010 0001 001 000000"),
    Vlc("000001 0001 00001 011 11 10 010 001 000000"),
    Vlc("000001 000000 0001 11 10 001 01 00001"),
    Vlc("00001 00000 001 11 10 01 0001"),
    Vlc("0000 0001 001 010 1 011"),
    Vlc("0000 0001 01 1 001"),
    Vlc("000 001 1 01"),
    Vlc("00 01 1"),
    Vlc("0 1"),
};

// Table 9-9 for TotalCoeff 1 to 3.
inline constexpr Vlc kChromaDcTotalZeros[3] = {
    Vlc("1 01 001 000"),
    Vlc("1 01 00"),
    Vlc("1 0"),
};

// Table 9-10 for zerosLeft 1 to 6, and above 6.
inline constexpr Vlc kRunBefore[7] = {
    Vlc("1 0"),
    Vlc("1 01 00"),
    Vlc("11 10 01 00"),
    Vlc("11 10 01 001 000"),
    Vlc("11 10 011 010 001 000"),
    Vlc("11 000 001 011 010 101 100"),
    Vlc("111 110 101 100 011 010 001 0001 00001 000001 0000001 00000001 000000001 0000000001 00000000001"),
};

}  // namespace ormix::h264
