// The syntax is that of ISO/IEC 14496-2, 6.2.
#include "writer.h"

#include <bit>
#include <cstdlib>

#include "mpeg4dec/tables.h"

namespace ormix::test {

constexpr int kTimeResolution = 30, kTimeBits = 5;

// Writes the most significant bit first and opens a byte whenever the last one is full. Beyond 64
// bits the shift stays at 63 and repeats the sign, so U(79, -1) gives 79 ones. A count of 0 writes
// nothing, which the callers use for optional fields.
Mpeg4Writer& Mpeg4Writer::U(int count, int64_t value) {
  for (; count > 0; --count, ++bits_) {
    if (bits_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() |= (value >> std::min(count - 1, 63) & 1) << (7 - bits_ % 8);
  }
  return *this;
}

Mpeg4Writer& Mpeg4Writer::Bits(std::string_view bits) {
  for (const char bit : bits) {
    if (bit != ' ') U(1, bit - '0');
  }
  return *this;
}

void Mpeg4Writer::Stuff() {
  U(1, 0);
  // Fills up with ones: after 5 bits in a byte, the zero and two ones follow. An aligned stream
  // gets a whole byte, 0x7F.
  U(-static_cast<int>(bits_) & 7, -1);
}

Mpeg4Writer& Mpeg4Writer::StartCode(uint8_t code) {
  if (bits_ % 8 != 0) Stuff();
  return U(32, 0x100 | code);
}

Mpeg4Writer& Mpeg4Writer::UserData(int bytes) { return StartCode(0xB2).U(8 * bytes, -1); }

// With every optional field that the decoder has to step over.
Mpeg4Writer& Mpeg4Writer::Vol() {
  StartCode(0x20).U(1, 0).U(8, vol_.objectType).U(1, 1).U(4, vol_.verid).U(3, 1);
  U(4, 15).U(16, 0x0B0A);      // an extended aspect ratio
  Bits("1 01 1 1").U(79, -1);  // control and VBV parameters
  U(2, vol_.shape).U(1, 1).U(16, kTimeResolution).Bits("1 1").U(kTimeBits, 1);
  U(1, 1).U(13, vol_.width).U(1, 1).U(13, vol_.height).U(1, 1);
  // The field for overlapped motion is a disable flag, hence the negation. The sprite field has
  // one bit in version 1 and two otherwise.
  U(1, vol_.interlaced).U(1, !vol_.obmc).U(vol_.verid == 1 ? 1 : 2, vol_.sprite);
  U(1, 1).U(4, vol_.quantPrecision).U(4, 8);
  U(1, !vol_.intraMatrix.empty());
  if (!vol_.intraMatrix.empty()) {
    U(1, 1);
    // The weights go out as given, so a short list must bring its own closing zero.
    for (const uint8_t weight : vol_.intraMatrix) U(8, weight);
    U(1, 0);
  }
  if (vol_.verid != 1) U(1, vol_.quarterSample);
  U(1, !vol_.complexity).U(1, 1).U(1, vol_.partitioned);
  if (vol_.verid != 1) Bits("1 01 1").U(1, vol_.reducedResolution);
  return U(1, vol_.scalable);
}

Mpeg4Writer& Mpeg4Writer::Vop(const Mpeg4Vop& vop) {
  vop_ = vop;
  const bool predicted = vop.type == Mpeg4Vop::kP;
  fcode_ = predicted ? vop.fcode : 1;
  // The seconds are unary: that many ones, then a zero.
  StartCode(0xB6).U(2, vop.type).U(vop.seconds, -1).U(1, 0).U(1, vop.marker).U(kTimeBits, 3).U(1, 1);
  U(1, vop.coded);
  if (!vop.coded) return *this;
  U(predicted, vop.rounding).U(3, vop.dcVlcThr).U(vol_.interlaced ? 2 : 0, 0);
  return U(vol_.quantPrecision, vop.quantiser).U(predicted ? 3 : 0, vop.fcode);
}

Mpeg4Writer& Mpeg4Writer::Packet(int macroblock, int quantiser, std::optional<int> fcode) {
  Stuff();
  // The marker's length depends on the fcode in force before this packet, so fcode_ may change
  // only afterwards. For six macroblocks the number has bit_width(5) = 3 bits, which leaves room
  // for the invalid 6.
  U(16 + fcode_, 1).U(static_cast<int>(std::bit_width(vol_.Macroblocks() - 1U)), macroblock);
  U(vol_.quantPrecision, quantiser).U(1, fcode.has_value());
  if (!fcode) return *this;
  fcode_ = *fcode;
  return Bits("110 1").U(kTimeBits, 3).U(1, 1).U(2, vop_.type).U(3, vop_.dcVlcThr).U(3, fcode_);
}

Mpeg4Writer& Mpeg4Writer::Coefficient(bool last, int run, int level) {
  // The escape with fixed-length fields can carry runs and levels that have no code of their own.
  return Bits("0000011 11").U(1, last).U(6, run).U(1, 1).U(12, level).U(1, 1);
}

Mpeg4Writer& Mpeg4Writer::Texture(Random& random) {
  Bits(vop_.type == Mpeg4Vop::kI ? "011" : "0 0000011").Bits("0 11").U(vol_.interlaced, 0);
  for (int block = 0; block < 6; ++block) {
    Bits(block < 4 ? "010" : "001").U(3, random.Next());  // a DC difference of size 3
    // The three runs and their levels reach position 15 at most, well inside the block.
    for (int i = 0; i < 3; ++i) Coefficient(i == 2, random.Between(0, 4), random.OneOf({-3, -1, 1, 2}));
  }
  return *this;
}

void Mpeg4Writer::Difference(int value) {
  const int range = 32 << (fcode_ - 1);
  // Folds the value into the range of the fcode: with fcode 1, 40 becomes -24.
  value = ((value + range) & (2 * range - 1)) - range;
  const int rest = std::abs(value) - 1;
  // For 0, rest is -1, and the arithmetic shift keeps it there, so code 0 is chosen. With fcode 2,
  // 21 gives rest 20, code 11 and one low bit, 0.
  Bits(mpeg4::kMotionCodes[(rest >> (fcode_ - 1)) + 1].bits);
  if (value != 0) U(1, value < 0).U(fcode_ - 1, rest);
}

Mpeg4Writer& Mpeg4Writer::Moved(const std::vector<mpeg4::MotionVector>& differences, int fieldSelects) {
  Bits(differences.size() == 4 ? "0 010 11" : "0 1 11");
  if (vol_.interlaced && differences.size() != 4) U(1, differences.size() == 2);
  if (differences.size() == 2) U(2, fieldSelects);
  for (const mpeg4::MotionVector difference : differences) {
    Difference(difference.x);
    Difference(difference.y);
  }
  // An fcode from a packet's extension ends with this macroblock.
  fcode_ = vop_.fcode;
  return *this;
}

Bytes Mpeg4Writer::Finish() {
  // Each call appends stuffing, so a stream should be finished once.
  Stuff();
  return bytes_;
}

}  // namespace ormix::test
