// The marker segments of a baseline JPEG picture (T.81 Annex B) and of Motion-JPEG fields.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "jpegdec/huffman.h"

namespace ormix::jpeg {

inline constexpr int kComponents = 3;
inline constexpr int kTableIds = 4;

inline constexpr uint8_t kMarkerPrefix = 0xFF;
inline constexpr uint8_t kRst0 = 0xD0;
constexpr bool IsRestartMarker(uint8_t code) { return (code & 0xF8) == kRst0; }

// An "AVI1" segment may give any other value too; such a picture is placed as a first field, but completes.
enum FieldMode : uint8_t { kFrame = 0, kFirstField = 1, kSecondField = 2 };

struct FrameHeader {
  int32_t width, height;  // 0 x 0 until a frame header has been read
  int32_t lumaBlockRows;  // in an MCU: 2 for 4:2:0, 1 for 4:2:2
  uint8_t quantId[kComponents];
};

struct ScanHeader {
  int32_t firstComponent, componentCount;  // components are taken by position, not by their identifiers
  uint8_t dcId[kComponents], acId[kComponents];
};

// What the headers have said so far. A picture may leave out what an earlier one gave.
struct Headers {
  alignas(16) uint16_t quant[kTableIds][64];  // natural order
  HuffmanCodes dc[kTableIds], ac[kTableIds];
  FrameHeader frame;
  ScanHeader scan;
  int32_t restartInterval;  // MCUs; 0: none
  uint8_t fieldMode;
  uint32_t nextFieldOffset;  // of the last "mjpg" segment
};

// The unread rest of a picture's data.
struct Input {
  const uint8_t* next;
  const uint8_t* end;

  ptrdiff_t Left() const { return end - next; }
};

// Turns restarts off and gives Huffman tables 0 and 1 their defaults.
void JpegDecBeginPicture(Headers& headers);

// Reads segments up to and including the header of the picture's scan number scanIndex.
Status JpegDecParseMarkers(Headers& headers, Input& input, int32_t scanIndex);

// Passes over what is left of a scan. False when no marker follows it.
bool JpegDecSeekMarker(Input& input);

}  // namespace ormix::jpeg
