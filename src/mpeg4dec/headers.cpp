// Parses the headers. Marker bits are skipped unseen.
#include "mpeg4dec/headers.h"

#include <algorithm>
#include <bit>

#include "dsp/zigzag.h"
#include "mpeg4dec/tables.h"

namespace ormix::mpeg4 {
namespace {

// Walks an elementary stream from start code to start code, fills the lasting Layer from the layer
// headers and stops in front of a VOP. The VOP parser then reads that start code and fills the
// Vop, and the packet parser updates a Packet at a resync marker. Fields have no separators, so
// each must be read or skipped in stream order at its exact width, and several widths come from
// the layer header. Reading may run past the end of a short input, which CheckEnd finds
// afterwards.
constexpr uint32_t kStartCodePrefix = 0x000001;

enum StartCode : uint32_t {
  kFirstLayerCode = 0x20,
  kLastLayerCode = 0x2F,
  kSequenceCode = 0xB0,
  kUserDataCode = 0xB2,
  kGroupCode = 0xB3,
  kVisualObjectCode = 0xB5,
  kVopCode = 0xB6,
};

constexpr int32_t kMaxWidth = 1920, kMaxHeight = 1088;
constexpr int kMaxUserDataBytes = 128;  // in one input
constexpr int kMaxModuloTimeBase = 128;
constexpr int kMarker = 1;

// vop_width, vop_height and the two spatial references of a layer that is not rectangular.
constexpr int kVopRectangleBits = 4 * (13 + kMarker);

// By intra_dc_vlc_thr (Table 6-21).
constexpr int32_t kDcVlcThresholds[8] = {32, 13, 15, 17, 19, 21, 23, 1};

Status CheckEnd(const BitReader& reader) { return reader.Overran() ? ERR_VID_MPEG4DEC_BITSTREAM : kOk; }

int BitLength(uint32_t value) { return static_cast<int>(std::bit_width(value)); }

Status ParseVisualObject(BitReader& reader) {
  constexpr uint32_t kVideo = 1;
  if (reader.ReadFlag()) reader.Skip(4 + 3);  // visual_object_verid, visual_object_priority
  const uint32_t visualObjectType = reader.Read(4);
  // Comes before the type test, because an input that ends here would otherwise be reported as an
  // unsupported type.
  ORMIX_TRY(CheckEnd(reader));
  if (visualObjectType != kVideo) return ERR_VID_MPEG4DEC_UNSUPPORT_VSOTYPE;
  if (reader.ReadFlag()) {                      // video_signal_type
    reader.Skip(3 + 1);                         // video_format, video_range
    if (reader.ReadFlag()) reader.Skip(3 * 8);  // colour_description
  }
  return kOk;
}

Status SkipUserData(BitReader& reader, Layer& layer, int& bytesSoFar) {
  while (reader.Peek(24) != kStartCodePrefix) {
    reader.Skip(8);
    ORMIX_TRY(CheckEnd(reader));
    // The count runs on through all user data of one input. Storing the failure in the layer also
    // blocks the VOPs of later inputs until a layer header succeeds.
    if (++bytesSoFar > kMaxUserDataBytes) return layer.status = ERR_VID_MPEG4DEC_USERDATA;
  }
  return kOk;
}

void SkipAspectAndControlParameters(BitReader& reader) {
  constexpr uint32_t kExtendedPar = 15;
  constexpr int kVbvParameterBits = 79;
  if (reader.Read(4) == kExtendedPar) reader.Skip(8 + 8);
  if (!reader.ReadFlag()) return;  // vol_control_parameters
  reader.Skip(2 + 1);              // chroma_format, low_delay
  if (reader.ReadFlag()) reader.Skip(kVbvParameterBits);
}

void ParseTiming(BitReader& reader, Layer& layer) {
  reader.Skip(kMarker);
  const uint32_t resolution = reader.Read(16);
  // Wide enough for resolution - 1: 30 gives 5 bits and 30000 gives 15. The test keeps 0 from
  // wrapping round and gives 1 its one bit.
  layer.timeIncrementBits = resolution > 1 ? BitLength(resolution - 1) : 1;
  reader.Skip(kMarker);
  if (reader.ReadFlag()) reader.Skip(layer.timeIncrementBits);  // fixed_vop_rate
}

Status ParseSize(BitReader& reader, Layer& layer) {
  reader.Skip(kMarker);
  const auto width = static_cast<int32_t>(reader.Read(13));
  reader.Skip(kMarker);
  const auto height = static_cast<int32_t>(reader.Read(13));
  reader.Skip(kMarker);
  if (width > kMaxWidth || height > kMaxHeight) return ERR_VID_MPEG4DEC_OVER_MAXSUPPORT_SIZE;
  if (width > layer.maxWidth || height > layer.maxHeight) return ERR_VID_MPEG4DEC_OVER_INIT_SIZE;
  // Or-ed, not assigned: a second header with the same size before the next VOP must not cancel a
  // pending layout.
  layer.resized |= width != layer.width || height != layer.height;
  layer.width = width;
  layer.height = height;
  return kOk;
}

// A zero ends the list early, and the value before it fills the rest.
void Mpeg4DecReadQuantMatrix(BitReader& reader, const uint8_t defaults[64], uint8_t matrix[64]) {
  if (!reader.ReadFlag()) {  // load_intra_quant_mat or load_nonintra_quant_mat
    std::copy_n(defaults, 64, matrix);
    return;
  }
  uint8_t weight = 0;
  bool ended = false;
  for (const uint8_t position : kZigzag8x8) {
    // Once the list has ended no more bits are read, and the 0 keeps ended true. The bytes 8, 17,
    // 0 put 8 in the first zigzag position and 17 in the other 63.
    const auto value = static_cast<uint8_t>(ended ? 0 : reader.Read(8));
    ended = value == 0;
    if (!ended) weight = value;
    matrix[position] = weight;
  }
}

void ParseQuantisation(BitReader& reader, Layer& layer) {
  // The layer keeps its values between headers, so the precision of an earlier not_8_bit header
  // has to be undone here.
  layer.quantPrecision = 5;
  if (reader.ReadFlag()) {  // not_8_bit
    layer.quantPrecision = static_cast<int>(reader.Read(4));
    reader.Skip(4);  // bits_per_pixel
  }
  layer.mpegQuant = reader.ReadFlag();
  if (!layer.mpegQuant) return;
  Mpeg4DecReadQuantMatrix(reader, kDefaultIntraMatrix, layer.intraMatrix);
  Mpeg4DecReadQuantMatrix(reader, kDefaultInterMatrix, layer.interMatrix);
}

Status ParseTools(BitReader& reader, Layer& layer, bool version1) {
  layer.interlaced = reader.ReadFlag();
  if (!reader.ReadFlag()) return ERR_VID_MPEG4DEC_UNSUPPORT_OBMC;
  // The sprite field is one bit wide in version 1 and two after it; the wrong width would shift
  // all that follows.
  if (reader.Read(version1 ? 1 : 2) != 0) return ERR_VID_MPEG4DEC_UNSUPPORT_SPRITE;
  if (!version1 && layer.shape != Shape::kRectangular) reader.Skip(1);  // sadct_disable
  ParseQuantisation(reader, layer);
  layer.quarterSample = !version1 && reader.ReadFlag();
  if (!reader.ReadFlag()) return ERR_VID_MPEG4DEC_UNSUPPORT_COMPLXES;
  reader.Skip(1);  // resync_marker_disable: markers are looked for regardless
  if (reader.ReadFlag()) return ERR_VID_MPEG4DEC_UNSUPPORT_DP;
  if (!version1) {
    if (reader.ReadFlag()) reader.Skip(2 + 1);  // newpred_enable, which stays off
    if (reader.ReadFlag()) return ERR_VID_MPEG4DEC_UNSUPPORT_RRVOP;
  }
  return reader.ReadFlag() ? ERR_VID_MPEG4DEC_UNSUPPORT_SCALABLE : kOk;
}

Status Mpeg4DecParseVol(BitReader& reader, Layer& layer) {
  reader.Skip(1);  // random_accessible_vol
  // video_object_type_indication: 1 is Simple, 17 Advanced Simple.
  if (!IsOneOf(reader.Read(8), 0, 1, 16, 17)) return ERR_VID_MPEG4DEC_UNSUPPORT_VOTYPEID;
  // A header without an identifier counts as version 1, which decides below which fields
  // ParseTools expects.
  bool version1 = true;
  if (reader.ReadFlag()) {  // is_object_layer_identifier
    version1 = reader.Read(4) == 1;
    reader.Skip(3);  // video_object_layer_priority
  }
  SkipAspectAndControlParameters(reader);
  layer.shape = static_cast<Shape>(reader.Read(2));
  if (layer.shape == Shape::kGrayscale) return ERR_VID_MPEG4DEC_UNSUPPORT_SHAPE;
  ParseTiming(reader, layer);
  if (layer.shape == Shape::kBinaryOnly) {
    if (!version1 && reader.ReadFlag()) return ERR_VID_MPEG4DEC_UNSUPPORT_SCALABLE;
    reader.Skip(1);  // resync_marker_disable
    return kOk;
  }
  // Other shapes have their rectangle in the coded VOP headers, where it is skipped, so width and
  // height stay as they were.
  if (layer.shape == Shape::kRectangular) ORMIX_TRY(ParseSize(reader, layer));
  return ParseTools(reader, layer, version1);
}

// The VOP header after vop_coded.
void ParseCodedVop(BitReader& reader, const Layer& layer, Vop& vop) {
  const bool textured = layer.shape != Shape::kBinaryOnly;
  if (textured && vop.type == VopType::kP) vop.rounding = reader.ReadFlag();
  if (layer.shape != Shape::kRectangular) {
    reader.Skip(kVopRectangleBits + 1);     // and change_conv_ratio_disable
    if (reader.ReadFlag()) reader.Skip(8);  // vop_constant_alpha
  }
  if (textured) {
    const uint32_t intraDcVlcThr = reader.Read(3);
    // Three bits reach all eight entries. 0 gives 32, which no valid quantiser reaches, and 7
    // gives 1, which all of them do.
    vop.dcVlcThreshold = kDcVlcThresholds[intraDcVlcThr];
    if (intraDcVlcThr == 4) vop.carryQuantiser = false;  // not in the standard: a private convention
    if (layer.interlaced) reader.Skip(1);                // top_field_first
    vop.alternateVerticalScan = layer.interlaced && reader.ReadFlag();
  }
  vop.quantiser = static_cast<int32_t>(reader.Read(layer.quantPrecision));
  // The 1 in an I-VOP satisfies CheckCoding and makes the resync marker 17 bits long.
  vop.fcode = vop.type == VopType::kP ? static_cast<int>(reader.Read(3)) : 1;
}

void ParseHeaderExtension(BitReader& reader, const Layer& layer, VopType type, Packet& packet) {
  while (reader.ReadFlag()) {  // modulo_time_base
  }
  reader.Skip(kMarker + layer.timeIncrementBits + kMarker);
  const bool intra = reader.Read(2) == 0;  // vop_coding_type
  // change_conv_ratio_disable, vop_shape_coding_type
  if (layer.shape != Shape::kRectangular) reader.Skip(intra ? 1 : 2);
  if (layer.shape == Shape::kBinaryOnly) return;
  packet.dcVlcThreshold = kDcVlcThresholds[reader.Read(3)];
  if (!intra && type == VopType::kP) packet.fcode = static_cast<int>(reader.Read(3));
}

Status CheckCoding(int32_t quantiser, int fcode) {
  // A quantPrecision above 5 can read values over 31, and an fcode of 0 has no meaning.
  return InRange(quantiser, 1, kMaxQuantiser) && fcode != 0 ? kOk : kBadVopData;
}

}  // namespace

Status Mpeg4DecParseStreamHeaders(BitReader& reader, Layer& layer) {
  for (int userDataBytes = 0; !reader.Overran();) {
    reader.AlignToByte();
    if (reader.Peek(24) != kStartCodePrefix) {
      reader.Skip(8);
      continue;
    }
    const uint32_t code = reader.Peek(32) & 0xFF;
    // Left unread, since Mpeg4DecParseVop begins by skipping these 32 bits.
    if (code == kVopCode) return kOk;
    reader.Skip(32);
    if (code == kSequenceCode) reader.Skip(8);        // profile_and_level_indication
    if (code == kGroupCode) reader.Skip(18 + 1 + 1);  // time_code, closed_gov, broken_link
    if (code == kVisualObjectCode) ORMIX_TRY(ParseVisualObject(reader));
    if (code == kUserDataCode) ORMIX_TRY(SkipUserData(reader, layer, userDataBytes));
    if (InRange(code, kFirstLayerCode, kLastLayerCode)) {
      // Kept in the layer as well as returned, because Mpeg4DecProcess tests it again on inputs
      // that bring no layer header.
      layer.status = Mpeg4DecParseVol(reader, layer);
      ORMIX_TRY(layer.status);
    }
  }
  return ERR_VID_MPEG4DEC_BITSTREAM;
}

Status Mpeg4DecParseVop(BitReader& reader, const Layer& layer, Vop& vop) {
  reader.Skip(32);
  const uint32_t vopCodingType = reader.Read(2);
  if (vopCodingType > 1) return ERR_VID_MPEG4DEC_UNSUPPORT_BFRAME;
  vop.type = static_cast<VopType>(vopCodingType);
  for (int seconds = 1; reader.ReadFlag(); ++seconds) {
    // Bounds the run: 128 ones pass and the 129th fails.
    if (seconds > kMaxModuloTimeBase) return ERR_VID_MPEG4DEC_TIMEBASE;
  }
  vop.carryQuantiser = reader.ReadFlag();  // in the standard a marker, and so always set
  reader.Skip(layer.timeIncrementBits + kMarker);
  if (!reader.ReadFlag()) {  // vop_coded
    vop.type = VopType::kNotCoded;
    return CheckEnd(reader);
  }
  ParseCodedVop(reader, layer, vop);
  // Tested first, so that zeros read beyond the end count as a short input and not as a bad
  // quantiser.
  ORMIX_TRY(CheckEnd(reader));
  return CheckCoding(vop.quantiser, vop.fcode);
}

Status Mpeg4DecParseVideoPacketHeader(BitReader& reader, const Layer& layer, VopType type, Packet& packet) {
  // With fcode 1 and the reader 5 bits into a byte, this skips 3 stuffing bits and a marker of 17.
  reader.Skip(StuffingBits(reader) + ResyncMarkerBits(packet.fcode));
  bool extended = layer.shape != Shape::kRectangular && reader.ReadFlag();
  if (extended) reader.Skip(kVopRectangleBits);
  const int32_t macroblocks = layer.Columns() * layer.Rows();
  // A 720x576 picture has 1620 macroblocks, so the number takes BitLength(1619) = 11 bits. These
  // reach up to 2047, hence the range test below.
  packet.firstMacroblock = static_cast<int32_t>(reader.Read(BitLength(macroblocks - 1)));
  if (layer.shape != Shape::kBinaryOnly)
    packet.quantiser = static_cast<int32_t>(reader.Read(layer.quantPrecision));
  // A rectangular layer has this flag after the quantiser, the other shapes before the macroblock
  // number.
  if (layer.shape == Shape::kRectangular) extended = reader.ReadFlag();
  if (extended) ParseHeaderExtension(reader, layer, type, packet);
  if (packet.firstMacroblock >= macroblocks) return kBadVopData;
  return CheckCoding(packet.quantiser, packet.fcode);
}

}  // namespace ormix::mpeg4
