// The walk over a scan's MCUs, with its restart intervals.
#include "jpegdec/scan.h"

#include <algorithm>
#include <array>
#include <span>

#include "dsp/plane.h"
#include "dsp/zigzag.h"
#include "jpegdec/entropy_reader.h"
#include "ormix/status_jpeg.h"

namespace ormix::jpeg {
namespace {

constexpr uint8_t kEndOfBlock = 0;

struct Component {
  Plane plane;
  int32_t blockColumns, blockRows;  // in an MCU
  int32_t rowStep;                  // 2: only every other row of a block is kept
  const uint16_t* quant;
  const JpegDecHuffTable *dc, *ac;
  int16_t dcPredictor;
};

enum class ScanResult {
  kWhole,
  kIntervalsLost,  // the picture has a gap, but later scans can be found
  kBroken,
};

// 4:2:2 becomes 4:2:0 by dropping the odd chroma rows of a frame, or all chroma of a second field.
std::array<Component, kComponents> LayOut(const Headers& headers, uint8_t* buffer) {
  const auto [width, height, lumaBlockRows, quantId] = headers.frame;
  const bool field = headers.fieldMode != kFrame;
  const bool second = headers.fieldMode == kSecondField;
  const bool fullHeightChroma = lumaBlockRows == 1;
  const ptrdiff_t stride = field ? 2 * width : width;

  Plane chroma{buffer + (second ? width / 2 : 0), stride / 2, width / 2, height / 2};
  if (field && fullHeightChroma) chroma = {buffer, stride / 4, width / 2, second ? 0 : height};
  Component u{chroma, 1, 1, !field && fullHeightChroma ? 2 : 1};
  Component v = u;
  u.plane.data += height * stride;
  v.plane.data += 5 * stride * height / 4;
  return {Component{{buffer + (second ? width : 0), stride, width, height}, 2, lumaBlockRows, 1}, u, v};
}

enum class BlockContent { kDcOnly, kAny, kBadCode };

// T.81 F.2.2. coef is zero on entry.
inline BlockContent JpegDecDecodeBlock(EntropyReader& reader, Component& component, int16_t coef[64]) {
  Token token = component.dc->Lookup(reader.Peek());
  if (!token.bits) return BlockContent::kBadCode;
  reader.Skip(token.bits);
  coef[0] = component.dcPredictor = static_cast<int16_t>(component.dcPredictor + token.value);

  const JpegDecHuffTable& ac = *component.ac;
  int position = 0;
  do {
    token = ac.Lookup(reader.Peek());
    reader.Skip(token.bits);
    if (token.symbol == kEndOfBlock) break;
    position += (token.symbol >> 4) + 1;
    coef[kZigzag8x8[position & 63]] = token.value;
  } while (position < 63);
  if (!token.bits) return BlockContent::kBadCode;
  return position == 0 ? BlockContent::kDcOnly : BlockContent::kAny;
}

// A block that does not go into the plane as it is: one at an edge, or one that loses rows.
void PlacePart(const uint8_t samples[64], const Component& component, int32_t left, int32_t top) {
  const Plane& plane = component.plane;
  const Rect part{left, top, std::min(8, plane.width - left),
                  std::min(8 / component.rowStep, plane.height - top)};
  if (part.width > 0 && part.height > 0) CopyPlane({samples, 8 * component.rowStep, 8, 8}, plane.Crop(part));
}

inline bool JpegDecDecodeMcu(EntropyReader& reader, std::span<Component> components, int32_t column,
                             int32_t row, const BlockKernels& kernels, int16_t coef[64]) {
  for (Component& c : components) {
    for (int32_t block = 0; block < c.blockColumns * c.blockRows; ++block) {
      const BlockContent content = JpegDecDecodeBlock(reader, c, coef);
      if (content == BlockContent::kBadCode || reader.RanOver()) return false;

      const JpegDecReconstructBlock reconstruct =
          content == BlockContent::kDcOnly ? kernels.dcOnly : kernels.any;
      const int32_t left = 8 * (column * c.blockColumns + (block & 1));
      const int32_t top = (c.rowStep == 1 ? 8 : 4) * (row * c.blockRows + (block >> 1));
      if (c.rowStep == 1 && left + 8 <= c.plane.width && top + 8 <= c.plane.height) {
        reconstruct(coef, c.quant, c.plane.Row(top) + left, c.plane.stride);
      } else {
        uint8_t samples[64];
        reconstruct(coef, c.quant, samples, 8);
        PlacePart(samples, c, left, top);
      }
    }
  }
  return true;
}

// The number of the restart marker that stands at the head of input, which is then passed; else -1.
int32_t TakeRestartMarker(Input& input) {
  Input rest = input;
  while (rest.Left() >= 2 && rest.next[1] == kMarkerPrefix) ++rest.next;  // fill bytes
  if (rest.Left() < 2 || !IsRestartMarker(rest.next[1])) return -1;
  input.next = rest.next + 2;
  return rest.next[1] - kRst0;
}

// A scan of the luma alone also takes its blocks in MCU groups, not in raster order.
ScanResult DecodeMcus(const Headers& headers, std::span<Component> components, BlockKernels kernels,
                      Input& input) {
  const int32_t mcuHeight = 8 * headers.frame.lumaBlockRows;
  const int32_t columns = (headers.frame.width + 15) / 16;
  const int32_t count = columns * ((headers.frame.height + mcuHeight - 1) / mcuHeight);
  const int32_t interval = headers.restartInterval ? headers.restartInterval : count;

  alignas(16) int16_t coef[64] = {};
  EntropyReader reader(input);
  ScanResult result = ScanResult::kWhole;
  for (int32_t mcu = 0; mcu < count;) {
    int32_t column = mcu % columns, row = mcu / columns;
    for (const int32_t end = std::min(count, mcu + interval); mcu < end; ++mcu) {
      if (!JpegDecDecodeMcu(reader, components, column, row, kernels, coef)) return ScanResult::kBroken;
      if (++column == columns) column = 0, ++row;
    }
    const int held = reader.BytesHeld();
    input = reader.Rest();
    if (mcu == count) break;
    if (held + input.Left() < 2) return ScanResult::kIntervalsLost;

    // A missing marker is no error: the data simply goes on.
    const int32_t marker = held == 0 ? TakeRestartMarker(input) : -1;
    if (marker < 0) continue;
    const int32_t missing = (marker - (mcu / interval - 1)) & 7;
    if (missing) result = ScanResult::kIntervalsLost;
    mcu += missing * interval;
    reader = EntropyReader(input);
    for (Component& component : components) component.dcPredictor = 0;
  }
  return result;
}

ScanResult JpegDecDecodeScan(const Headers& headers, Input& input, const PictureTarget& target,
                             ScanTables& tables) {
  if (headers.frame.height == 0) return ScanResult::kWhole;
  const ScanHeader& scan = headers.scan;
  std::array<Component, kComponents> components = LayOut(headers, target.buffer);
  for (int32_t i = scan.firstComponent; i < scan.firstComponent + scan.componentCount; ++i) {
    components[i].quant = headers.quant[headers.frame.quantId[i]];
    components[i].dc = &tables.dc[scan.dcId[i]];
    components[i].ac = &tables.ac[scan.acId[i]];
    // U and V mostly share their tables.
    const bool first = i == scan.firstComponent;
    if (first || scan.dcId[i] != scan.dcId[i - 1]) tables.dc[scan.dcId[i]].Build(headers.dc[scan.dcId[i]]);
    if (first || scan.acId[i] != scan.acId[i - 1]) tables.ac[scan.acId[i]].Build(headers.ac[scan.acId[i]]);
  }
  return DecodeMcus(headers, std::span(components).subspan(scan.firstComponent, scan.componentCount),
                    target.kernels, input);
}

bool FitsTarget(const Headers& headers, const PictureTarget& target) {
  const int64_t lines = headers.frame.height * (headers.fieldMode == kFrame ? 1 : 2);
  return headers.frame.width <= int64_t{target.maxWidth} && lines <= target.maxHeight;
}

}  // namespace

Status JpegDecDecodePicture(Headers& headers, Input input, const PictureTarget& target, ScanTables& tables) {
  JpegDecBeginPicture(headers);
  Status status = kOk;
  for (int32_t component = 0; component < kComponents; component += headers.scan.componentCount) {
    if (component > 0 && !JpegDecSeekMarker(input)) return ERR_VID_JPEGDEC_UNEXPECTED_BYTE;
    ORMIX_TRY(JpegDecParseMarkers(headers, input, component));
    // Before every scan, because segments between scans can change the size.
    if (!FitsTarget(headers, target)) return ERR_VID_JPEGDEC_MAX_WIDTH_HEIGHT;

    const ScanResult result = JpegDecDecodeScan(headers, input, target, tables);
    if (result != ScanResult::kWhole) status = ERR_VID_JPEGDEC_SCAN_LESS_BYTE;
    if (result == ScanResult::kBroken) break;
  }
  return status;
}

}  // namespace ormix::jpeg
