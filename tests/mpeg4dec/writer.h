// Writes small MPEG-4 streams. Any element may be given a value that the standard forbids.
#pragma once

#include <optional>
#include <string_view>

#include "mpeg4dec/macroblock.h"
#include "support/buffer.h"

namespace ormix::test {

struct Mpeg4Vol {
  int width = 48, height = 32;
  int objectType = 17, verid = 2, shape = 0;
  bool interlaced = false, obmc = false, sprite = false;
  int quantPrecision = 5;
  Bytes intraMatrix;  // as coded; not empty: the MPEG method
  bool quarterSample = false, complexity = false, partitioned = false, reducedResolution = false;
  bool scalable = false;

  int Columns() const { return (width + 15) / 16; }
  int Macroblocks() const { return Columns() * ((height + 15) / 16); }
};

struct Mpeg4Vop {
  enum Type { kI, kP, kB };
  Type type = kI;
  int quantiser = 8, fcode = 1, rounding = 0, dcVlcThr = 0, seconds = 0;
  bool marker = true, coded = true;
};

class Mpeg4Writer {
 public:
  explicit Mpeg4Writer(const Mpeg4Vol& vol = {}) : vol_(vol) {}

  Mpeg4Writer& U(int count, int64_t value);
  Mpeg4Writer& Bits(std::string_view bits);
  Mpeg4Writer& StartCode(uint8_t code);
  Mpeg4Writer& UserData(int bytes);
  Mpeg4Writer& Vol();
  Mpeg4Writer& Vop(const Mpeg4Vop& vop);
  // With an fcode, the header has an extension.
  Mpeg4Writer& Packet(int macroblock, int quantiser, std::optional<int> fcode = {});

  Mpeg4Writer& Skipped(int count) { return U(count, -1); }
  // An intra macroblock whose blocks have small random levels.
  Mpeg4Writer& Texture(Random& random);
  // An inter macroblock without residual, with one or four differences. With two, it is field-predicted, and
  // the two bits of fieldSelects name the reference fields.
  Mpeg4Writer& Moved(const std::vector<mpeg4::MotionVector>& differences, int fieldSelects = 0);
  Mpeg4Writer& Coefficient(bool last, int run, int level);

  // With the stuffing that ends a VOP.
  Bytes Finish();

 private:
  void Stuff();
  void Difference(int value);

  Mpeg4Vol vol_;
  Mpeg4Vop vop_;
  int fcode_ = 1;  // of the next macroblock
  Bytes bytes_;
  size_t bits_ = 0;
};

}  // namespace ormix::test
