// Reads marker segments. A segment changes the headers only as far as it is whole and valid.
#include "jpegdec/headers.h"

#include <algorithm>
#include <numeric>

#include "dsp/zigzag.h"
#include "ormix/status_jpeg.h"

namespace ormix::jpeg {
namespace {

// T.81 Table B.1.
enum Marker : uint8_t {
  kTem = 0x01,
  kSof0 = 0xC0,
  kDht = 0xC4,
  kJpg = 0xC8,
  kDac = 0xCC,
  kSof15 = 0xCF,
  kSoi = 0xD8,
  kEoi = 0xD9,
  kSos = 0xDA,
  kDqt = 0xDB,
  kDri = 0xDD,
  kDhp = 0xDE,
  kExp = 0xDF,
  kApp0 = 0xE0,
  kApp1 = 0xE1,
};

constexpr Status kCutShort = ERR_VID_JPEGDEC_HEADER_LESS_BYTE;

// A component's horizontal and vertical sampling factors, a nibble each.
enum Sampling : uint8_t { k1By1 = 0x11, k2By1 = 0x21, k2By2 = 0x22 };

// The array bound of 5 admits exactly four characters and the closing zero. The first character
// lands in the highest byte, which is the order Take gives for four bytes, so the two compare
// directly: "JFIF" is 0x4A464946.
constexpr uint32_t FourCc(const char (&text)[5]) {
  return text[0] << 24 | text[1] << 16 | text[2] << 8 | text[3];
}

// A big-endian field that the caller knows to be there.
uint32_t Take(Input& input, int bytes) {
  uint32_t value = 0;
  while (bytes-- > 0) value = value << 8 | *input.next++;
  return value;
}

// Takes a segment by its length field. False when it runs past the input.
bool TakeSegment(Input& input, Input& body) {
  if (input.Left() < 2) return false;
  // The length field counts its own two bytes, so 67 leaves a body of 65: one table byte and 64
  // values. Lengths 0 and 1 are raised to 2 and give an empty body, not a negative size.
  const ptrdiff_t bytes = std::max<ptrdiff_t>(Take(input, 2), 2) - 2;
  if (input.Left() < bytes) return false;
  body = {input.next, input.next + bytes};
  // The input moves behind the whole segment before the body is looked at, so a handler may stop
  // reading early without losing the next marker.
  input.next = body.end;
  return true;
}

// Frame and scan headers and DRI are read by their fields; their length is not used.
Status JpegDecParseSof0(Headers& headers, Input& input) {
  // Two bytes of length, one of precision, two each of height and width, and one for the component
  // count make the eight.
  if (input.Left() < 8) return kCutShort;
  input.next += 3;  // the length and the sample precision
  // Filled on the side and stored only after the last component has passed, so a refused header
  // leaves the previous frame in force.
  FrameHeader frame{};
  frame.height = static_cast<int32_t>(Take(input, 2));
  if (frame.height == 0) return ERR_VID_JPEGDEC_SOF0_HEIGHT;
  frame.width = static_cast<int32_t>(Take(input, 2));
  if (Take(input, 1) != kComponents) return ERR_VID_JPEGDEC_SOF0_COMNUM;

  for (int component = 0; component < kComponents; ++component) {
    if (input.Left() < 3) return kCutShort;
    ++input.next;  // the identifier
    const uint32_t sampling = Take(input, 1);
    if (component == 0 ? !IsOneOf(sampling, k2By2, k2By1) : sampling != k1By1)
      return ERR_VID_JPEGDEC_SOF0_FACTOR;
    // The low nibble is the vertical factor: 0x22 gives 2 block rows, 0x21 gives 1.
    if (component == 0) frame.lumaBlockRows = static_cast<int32_t>(sampling & 15);
    frame.quantId[component] = Take(input, 1);
    if (frame.quantId[component] >= kTableIds) return ERR_VID_JPEGDEC_SOF0_QTID;
  }
  headers.frame = frame;
  return kOk;
}

// scanIndex is the position of the scan's first component. Scan 0 may carry all three components
// or one; a later scan must carry exactly one. JpegDecDecodePicture advances by componentCount, so
// the count has to be settled here.
Status JpegDecParseSos(Headers& headers, Input& input, int32_t scanIndex) {
  if (input.Left() < 3) return kCutShort;
  input.next += 2;  // the length
  ScanHeader scan{scanIndex, static_cast<int32_t>(Take(input, 1))};
  const bool interleaved = scanIndex == 0 && scan.componentCount == kComponents;
  if (!interleaved && scan.componentCount != 1) return ERR_VID_JPEGDEC_HEADER_SOS;

  if (input.Left() < 2 * scan.componentCount + 3) return kCutShort;
  // The ids are stored under the component's place in the picture, not in the scan: a scan with
  // index 2 fills dcId[2] and acId[2].
  for (int component = scanIndex; component < scanIndex + scan.componentCount; ++component) {
    const uint32_t ids = Take(input, 2) & 0xFF;  // behind the identifier
    scan.dcId[component] = ids >> 4;
    scan.acId[component] = ids & 15;
    if (scan.dcId[component] >= kTableIds || scan.acId[component] >= kTableIds)
      return ERR_VID_JPEGDEC_HEADER_SOS;
  }
  // This leaves the input on the first entropy-coded byte, where the EntropyReader starts.
  input.next += 3;  // Ss, Se, Ah and Al, which have one value each in a baseline scan
  headers.scan = scan;
  return kOk;
}

Status JpegDecParseDri(Headers& headers, Input& input) {
  if (input.Left() < 4) return kCutShort;
  // Length and interval are taken as one number and the mask drops the length: 00 04 00 28 gives
  // 40 MCUs.
  headers.restartInterval = static_cast<int32_t>(Take(input, 4) & 0xFFFF);
  return kOk;
}

// The length only says whether another table follows; a table is as long as its counts make it.
Status JpegDecParseDht(Headers& headers, Input& input) {
  if (input.Left() < 2) return ERR_VID_JPEGDEC_DHT_LESS_BYTE;
  // A table with 12 symbols takes 1 + 16 + 12 = 29 bytes, so a length of 31 ends the loop after it
  // with 0 remaining. Lengths below 2 and counts that overrun the length make remaining negative,
  // which ends the loop too.
  for (auto remaining = static_cast<int32_t>(Take(input, 2)) - 2; remaining > 0;) {
    if (input.Left() < 1) return ERR_VID_JPEGDEC_DHT_LESS_BYTE;
    const uint32_t classAndId = Take(input, 1);
    if ((classAndId & 15) >= kTableIds) return ERR_VID_JPEGDEC_DHT_ID;
    if (classAndId >> 4 > 1) return ERR_VID_JPEGDEC_DHT_TYPE;

    HuffmanCodes table{};
    if (input.Left() < kMaxCodeLength) return ERR_VID_JPEGDEC_DHT_LESS_BYTE;
    for (uint8_t& count : table.counts) count = Take(input, 1);
    const int32_t values = std::accumulate(table.counts, table.counts + kMaxCodeLength, 0);
    // The counts can add up to 4080, so the sum is held against the array, the input and the code
    // space before a symbol is copied.
    if (values > kMaxSymbols || values > input.Left() || !table.FitsCodeSpace())
      return ERR_VID_JPEGDEC_DHT_LESS_BYTE;
    for (int32_t i = 0; i < values; ++i) table.symbols[i] = Take(input, 1);

    (classAndId >> 4 ? headers.ac : headers.dc)[classAndId & 15] = table;
    remaining -= 1 + kMaxCodeLength + values;
  }
  return kOk;
}

// The body is a copy, as ParseSegment has already moved the real input on. Each table is checked
// for length before its first value is written, but tables stored earlier in the same segment stay
// when a later one fails.
Status JpegDecParseDqt(Headers& headers, Input body) {
  while (body.Left() > 0) {
    const uint32_t precisionAndId = Take(body, 1);
    if ((precisionAndId & 15) >= kTableIds) return ERR_VID_JPEGDEC_DQT_ID;
    const int valueBytes = precisionAndId >> 4 ? 2 : 1;
    if (body.Left() < 64 * valueBytes) return kCutShort;
    // Values arrive in zigzag order and are stored at their natural position, the order in which
    // the block kernels' coefficients lie too.
    for (const uint8_t position : kZigzag8x8)
      headers.quant[precisionAndId & 15][position] = Take(body, valueBytes);
  }
  return kOk;
}

Status JpegDecParseApp0(Headers& headers, Input body) {
  if (body.Left() < 4) return kOk;
  const uint32_t identifier = Take(body, 4);
  if (identifier == FourCc("AVI1")) {
    // The byte is stored unchecked, so fieldMode can hold values outside the enum. Without that
    // byte, or without such a segment, the mode of the previous picture stays.
    if (body.Left() > 0) headers.fieldMode = Take(body, 1);
    return kOk;
  }
  return identifier == FourCc("JFIF") || identifier >> 24 == 0 ? kOk : ERR_VID_JPEGDEC_APP0_MJPEG_TYPE;
}

// Motion-JPEG format A: a first field points at the second.
Status JpegDecParseApp1(Headers& headers, Input body) {
  if (body.Left() < 8) return kOk;
  body.next += 4;  // reserved
  if (Take(body, 4) != FourCc("mjpg")) return kOk;
  if (body.Left() < 12) return ERR_VID_JPEGDEC_APPLE_MJPGA_LOSS;
  body.next += 8;  // the field's size, bare and padded
  const uint32_t offset = Take(body, 4);
  // A zero offset alone does not tell a second field from a frame, so the previous offset decides.
  // Offsets 5000, 0, 0 in successive pictures give first field, second field, frame. The old
  // offset must be read before the next line replaces it.
  headers.fieldMode = offset ? kFirstField : headers.nextFieldOffset ? kSecondField : kFrame;
  headers.nextFieldOffset = offset;
  return kOk;
}

// The first switch holds the markers whose handlers read the length themselves or that end parsing
// at once. The rest either have no length or are cut out by TakeSegment.
Status ParseSegment(Headers& headers, Input& input, uint8_t marker) {
  switch (marker) {
    case kSof0: return JpegDecParseSof0(headers, input);
    case kDht: return JpegDecParseDht(headers, input);
    case kDri: return JpegDecParseDri(headers, input);
    case kDac: return ERR_VID_JPEGDEC_DAC_UNSUPPORT;
    case kDhp: return ERR_VID_JPEGDEC_DHP_UNSUPPORT;
    case kExp: return ERR_VID_JPEGDEC_EXP_UNSUPPORT;
    case kEoi: return ERR_VID_JPEGDEC_HEADER_LASTBLOCK;
    default: break;
  }
  // DHT and DAC lie inside this range but have returned above. JPG is let through and skipped by
  // its length.
  if (InRange(marker, kSof0, kSof15) && marker != kJpg) return ERR_VID_JPEGDEC_SOF_UNSUPPORT;
  // These markers stand alone; TakeSegment would take the bytes of the next marker for a length.
  if (marker == kSoi || marker == kTem || IsRestartMarker(marker)) return kOk;

  Input body{};
  if (!TakeSegment(input, body)) return kCutShort;
  switch (marker) {
    case kDqt: return JpegDecParseDqt(headers, body);
    case kApp0: return JpegDecParseApp0(headers, body);
    case kApp1: return JpegDecParseApp1(headers, body);
    default: return kOk;
  }
}

}  // namespace

// Has to run before the picture's markers are parsed, so that its own DHT and DRI segments
// override the defaults. Quantisation tables, frame header, field state and Huffman tables 2 and 3
// carry over from earlier pictures.
void JpegDecBeginPicture(Headers& headers) {
  headers.restartInterval = 0;
  std::copy_n(kDefaultDcTables, 2, headers.dc);
  std::copy_n(kDefaultAcTables, 2, headers.ac);
}

Status JpegDecParseMarkers(Headers& headers, Input& input, int32_t scanIndex) {
  while (input.Left() > 0) {
    if (*input.next++ != kMarkerPrefix) return ERR_VID_JPEGDEC_UNEXPECTED_BYTE;
    if (input.Left() == 0) break;
    // Only one prefix is consumed per round: in FF FF DA the second FF becomes the prefix of DA.
    if (*input.next == kMarkerPrefix) continue;  // a fill byte
    const uint8_t marker = *input.next++;
    if (marker == kSos) return JpegDecParseSos(headers, input, scanIndex);
    ORMIX_TRY(ParseSegment(headers, input, marker));
  }
  return kCutShort;
}

// Stops on the 0xFF itself, since JpegDecParseMarkers expects to read it. In 12 FF 00 FF D3 FF DA
// the stuffed byte and the restart marker are passed, and input ends up at the last FF.
bool JpegDecSeekMarker(Input& input) {
  for (; input.Left() >= 2; ++input.next) {
    const uint8_t code = input.next[1];
    if (input.next[0] == kMarkerPrefix && code != 0 && code != kMarkerPrefix && !IsRestartMarker(code))
      return true;
  }
  return false;
}

}  // namespace ormix::jpeg
