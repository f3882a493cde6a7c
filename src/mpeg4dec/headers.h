// The headers of a visual elementary stream (ISO/IEC 14496-2, 6.2.2 to 6.2.5), and what is kept of them.
#pragma once

#include <cstdint>

#include "dsp/bit_reader.h"
#include "frame/status.h"
#include "ormix/status_mpeg4.h"

namespace ormix::mpeg4 {

inline constexpr int32_t kMaxQuantiser = 31;

// What any value or code that has no meaning below the VOL is answered with.
inline constexpr Status kBadVopData = ERR_VID_MPEG4DEC_COEFF;

// Layers of the two binary shapes are let in, but decoded as if they were rectangular.
enum class Shape : uint8_t { kRectangular, kBinary, kBinaryOnly, kGrayscale };

// The video object layer. A header that fails leaves the fields it has read changed.
struct Layer {
  Status status = ERR_VID_MPEG4DEC_VOL_NOT_FOUND;  // of the last header; no VOP is decoded unless it is kOk
  int32_t maxWidth, maxHeight;                     // given at open
  int32_t width, height;
  bool resized;  // since the frames were laid out
  Shape shape;
  int timeIncrementBits;
  int quantPrecision = 5;
  bool interlaced;
  bool mpegQuant;  // quant_type
  bool quarterSample;
  uint8_t intraMatrix[64], interMatrix[64];  // raster order

  int32_t Columns() const { return (width + 15) / 16; }
  int32_t Rows() const { return (height + 15) / 16; }
};

enum class VopType : uint8_t { kI, kP, kNotCoded };

struct Vop {
  VopType type;
  // Whether a P-VOP's macroblock starts from the quantiser of the one before it, or from vop_quant.
  bool carryQuantiser;
  bool alternateVerticalScan;
  int rounding;
  int32_t dcVlcThreshold;  // from this quantiser on, an intra DC is coded like the AC coefficients
  int32_t quantiser;       // 1 to 31
  int fcode;               // 1 to 7; 1 in an I-VOP
};

// What holds from one resync marker to the next. It starts out from the VOP header.
struct Packet {
  int32_t firstMacroblock;  // nothing is predicted from a macroblock before it
  int32_t quantiser;        // follows dquant
  int32_t dcVlcThreshold;
  int fcode;
};

// Reads up to the first VOP start code.
Status Mpeg4DecParseStreamHeaders(BitReader& reader, Layer& layer);

// Reads from the VOP start code to the first macroblock.
Status Mpeg4DecParseVop(BitReader& reader, const Layer& layer, Vop& vop);

// Of the stuffing before a resync marker: a zero, then ones up to the byte boundary.
inline int StuffingBits(const BitReader& reader) { return 8 - static_cast<int>(reader.BitPosition() & 7); }

constexpr int ResyncMarkerBits(int fcode) { return 16 + fcode; }

inline bool AtResyncMarker(const BitReader& reader, int fcode) {
  const int stuffing = StuffingBits(reader), marker = ResyncMarkerBits(fcode);
  return reader.Peek(stuffing + marker) == (((1U << (stuffing - 1)) - 1) << marker | 1);
}

// For a reader that is AtResyncMarker. The packet's first macroblock lies inside the VOP if this succeeds.
Status Mpeg4DecParseVideoPacketHeader(BitReader& reader, const Layer& layer, VopType type, Packet& packet);

}  // namespace ormix::mpeg4
