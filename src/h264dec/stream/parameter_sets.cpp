// Clauses 7.3.2.1 and 7.3.2.2, and what the decoder refuses of them.
#include "h264dec/stream/parameter_sets.h"

#include "h264dec/stream/syntax.h"

namespace ormix::h264 {
namespace {

// Parses sequence and picture parameter sets from a bit reader and files them by id in the
// ParameterSets table. The elements have to be read strictly in stream order, since one skipped or
// extra read shifts everything after it, and parsing stops at the first refused value. FileSps and
// FilePps parse into a zeroed local and copy it into the table only on success. A picture set
// depends on the sequence set it names, so that one has to be filed first.
constexpr uint32_t kMaxWidthMbs = 2048;
constexpr uint32_t kMaxHeightMapUnits = 1024;
constexpr int32_t kMaxChromaQpOffset = 12;

// log2_max_frame_num_minus4 and log2_max_pic_order_cnt_lsb_minus4.
bool ReadLog2Minus4(H264DecBitReader& reader, uint8_t* log2) {
  if (!ReadUeUpTo(reader, 12, log2)) return false;
  *log2 += 4;
  return true;
}

// Takes only 4:2:0 with 8-bit samples and no lossless bypass: chroma_format_idc 1, both bit depths
// minus 8 equal to 0, and the bypass flag clear.
Status ParseHighProfileFormat(H264DecBitReader& reader, H264DecSps* sps) {
  if (reader.ReadUe() != 1) return VID_H264DEC_CHROMA_FORMAT_IDC_NOT_SUPPORT;
  if (reader.ReadUe() != 0) return ERR_VID_H264DEC_LUMA_DEPTH_EXCEED_NOT_SUPPORT;
  if (reader.ReadUe() != 0) return ERR_VID_H264DEC_CHROMA_DEPTH_NOT_SUPPORT;
  if (reader.ReadFlag()) return ERR_VID_H264DEC_LOSSLESS_MOD_NOT_SUPPORT;
  ParseScalingMatrix(reader, kScalingLists, &sps->scaling);
  return kOk;
}

bool ParsePictureOrder(H264DecBitReader& reader, H264DecSps* sps) {
  if (!ReadUeUpTo(reader, 2, &sps->picOrderCntType)) return false;
  if (sps->picOrderCntType == 0) return ReadLog2Minus4(reader, &sps->log2MaxPicOrderCntLsb);
  // The other types carry no lsb, but OrderCounter still uses MaxPicOrderCntLsb() to space its
  // output keys, so it needs a defined value, here 16.
  sps->log2MaxPicOrderCntLsb = 4;
  if (sps->picOrderCntType == 2) return true;

  sps->deltaPicOrderAlwaysZero = reader.ReadFlag();
  sps->offsetForNonRefPic = reader.ReadSe();
  sps->offsetForTopToBottomField = reader.ReadSe();
  // The bound is the size of offsetForRefFrame, which keeps the loop below inside the array.
  if (!ReadUeUpTo(reader, kMaxOrderCycle, &sps->numRefFramesInPicOrderCntCycle)) return false;
  for (int i = 0; i < sps->numRefFramesInPicOrderCntCycle; ++i) {
    sps->offsetForRefFrame[i] = reader.ReadSe();
  }
  return true;
}

// Takes the two offsets of one direction, counted in `unit` samples, off `size`.
bool ReadCrop(H264DecBitReader& reader, int64_t unit, int32_t* start, int32_t* size) {
  // The products and their sum are 64 bits wide, so a huge offset cannot wrap and pass the test
  // below.
  const int64_t before = unit * reader.ReadUe();
  const int64_t after = unit * reader.ReadUe();
  // Something has to remain: with unit 2 and size 1920, offsets that add up to 960 are refused,
  // while 959 leaves 2 samples.
  if (before + after >= *size) return false;
  *start = static_cast<int32_t>(before);
  *size -= static_cast<int32_t>(before + after);
  return true;
}

Status ParseFrameSize(H264DecBitReader& reader, H264DecSps* sps) {
  int32_t widthMbsMinus1 = 0;
  int32_t heightMapUnitsMinus1 = 0;
  if (!ReadUeUpTo(reader, kMaxWidthMbs - 1, &widthMbsMinus1)) return ERR_VID_H264DEC_SPS_PIC_WIDTH;
  if (!ReadUeUpTo(reader, kMaxHeightMapUnits - 1, &heightMapUnitsMinus1)) {
    return ERR_VID_H264DEC_SPS_PIC_HEIGHT;
  }
  sps->frameMbsOnly = reader.ReadFlag();
  // The && matters to parsing: the stream carries this flag only when frame_mbs_only_flag is 0, so
  // the bit may be read only then.
  sps->mbAdaptiveFrameField = !sps->frameMbsOnly && reader.ReadFlag();
  sps->direct8x8Inference = reader.ReadFlag();
  if (!sps->frameMbsOnly && !sps->direct8x8Inference) {
    return ERR_VID_H264DEC_SPS_DIRECT_8x8_INFERENCE;
  }

  // Without frameMbsOnly a map unit covers two macroblock rows: 34 units give 16 * 2 * 34 = 1088
  // lines. Vertical crop offsets scale alike, in steps of 4 lines instead of 2.
  const int32_t fields = sps->frameMbsOnly ? 1 : 2;
  sps->width = 16 * (widthMbsMinus1 + 1);
  sps->height = 16 * fields * (heightMapUnitsMinus1 + 1);
  CropWindow& crop = sps->crop;
  crop = {0, 0, sps->width, sps->height};
  if (!reader.ReadFlag()) return kOk;  // frame_cropping_flag
  if (!ReadCrop(reader, 2, &crop.left, &crop.width)) return ERR_VID_H264DEC_SPS_HORI_CROP_LENGTH;
  if (!ReadCrop(reader, int64_t{2} * fields, &crop.top, &crop.height)) {
    return ERR_VID_H264DEC_SPS_VERT_CROP_LENGTH;
  }
  return kOk;
}

// Ends before the VUI, of which nothing is used.
Status H264DecParseSps(H264DecBitReader& reader, H264DecSps* sps) {
  const auto profile = static_cast<uint8_t>(reader.Read(8));
  if (profile != kBaseline && profile != kMain && profile != kExtended && profile != kHigh) {
    return VID_H264DEC_PROFILE_NOT_SUPPORT;
  }
  sps->profileIdc = profile;
  reader.Skip(16);  // constraint flags and level_idc
  if (!ReadUeUpTo(reader, kSpsCount - 1, &sps->id)) return ERR_VID_H264DEC_SPS_ID_EXCEED_31;
  // Of the four accepted profiles only High carries these elements.
  if (profile == kHigh) {
    ORMIX_TRY(ParseHighProfileFormat(reader, sps));
  }
  if (!ReadLog2Minus4(reader, &sps->log2MaxFrameNum)) return ERR_VID_H264DEC_SPS_L2MFNM4;
  if (!ParsePictureOrder(reader, sps)) return ERR_VID_H264DEC_SPS_L2MPOCLM4;
  if (!ReadUeUpTo(reader, kMaxRefFrames, &sps->numRefFrames)) {
    return ERR_VID_H264DEC_SPS_REF_FRAMES_EXCEED;
  }
  reader.Skip(1);  // gaps_in_frame_num_value_allowed_flag
  return ParseFrameSize(reader, sps);
}

bool ReadChromaQpOffset(H264DecBitReader& reader, int8_t* offset) {
  return ReadSeWithin(reader, -kMaxChromaQpOffset, kMaxChromaQpOffset, offset);
}

Status H264DecParsePps(H264DecBitReader& reader, const H264DecSps (&spsById)[kSpsCount], H264DecPps* pps) {
  if (!ReadUeUpTo(reader, kPpsCount - 1, &pps->id)) return ERR_VID_H264DEC_PPS_PPSID_EXCEED_255;
  if (!ReadUeUpTo(reader, kSpsCount - 1, &pps->spsId)) return ERR_VID_H264DEC_PPS_SPSID;
  pps->cabac = reader.ReadFlag();
  pps->bottomFieldPicOrderInFramePresent = reader.ReadFlag();
  if (reader.ReadUe() != 0) return ERR_VID_H264DEC_PPS_NUM_SLICE_GROUPS;
  pps->numRefIdxDefaultActiveMinus1[0] = reader.ReadUe();
  if (!ReadUeUpTo(reader, kMaxRefEntries - 1, &pps->numRefIdxDefaultActiveMinus1[1])) {
    return ERR_VID_H264DEC_PPS_NUM_REF_IDX_L1_ACTIVE;
  }
  pps->weightedPred = reader.ReadFlag();
  pps->weightedBipredIdc = static_cast<uint8_t>(reader.Read(2));
  if (pps->weightedBipredIdc > 2) return VID_H264DEC_PPS_WEIGHTED_BIPRED_IDC_ERROR;

  int32_t qpMinus26 = 0;
  if (!ReadSeWithin(reader, -26, kMaxQp - 26, &qpMinus26)) return ERR_VID_H264DEC_PPS_PIC_INIT_QP;
  pps->picInitQp = static_cast<uint8_t>(26 + qpMinus26);
  reader.ReadSe();  // pic_init_qs_minus26
  if (!ReadChromaQpOffset(reader, &pps->chromaQpIndexOffset[0])) {
    return ERR_VID_H264DEC_PPS_CHROMA_QP_INDEX_OFFSET;
  }
  // Cr follows Cb unless the optional part at the end brings its own offset.
  pps->chromaQpIndexOffset[1] = pps->chromaQpIndexOffset[0];
  pps->deblockingFilterControlPresent = reader.ReadFlag();
  pps->constrainedIntraPred = reader.ReadFlag();
  pps->redundantPicCntPresent = reader.ReadFlag();

  const H264DecSps& sps = spsById[pps->spsId];
  // The optional part is read only if data is left and the named SPS is filed and High. With an
  // SPS that is not filed, parsing ends here without error and FilePps then drops the set.
  if (!reader.MoreData() || !sps.valid || sps.profileIdc != kHigh) return kOk;
  pps->transform8x8Mode = reader.ReadFlag();
  ParseScalingMatrix(reader, pps->transform8x8Mode ? kScalingLists : kScalingLists4x4, &pps->scaling);
  if (!ReadChromaQpOffset(reader, &pps->chromaQpIndexOffset[1])) {
    return ERR_VID_H264DEC_PPS_CHROMA_QP_INDEX_OFFSET;
  }
  return kOk;
}

}  // namespace

Status ParameterSets::FileSps(H264DecBitReader reader) {
  H264DecSps sps{};
  ORMIX_TRY(UnlessTruncated(reader, H264DecParseSps(reader, &sps)));
  sps.valid = true;
  // A failed parse has returned by now, so an older set under the same id stays in place.
  sps_[sps.id] = sps;
  return kOk;
}

Status ParameterSets::FilePps(H264DecBitReader reader) {
  H264DecPps pps{};
  ORMIX_TRY(UnlessTruncated(reader, H264DecParsePps(reader, sps_, &pps)));
  pps.valid = true;
  if (sps_[pps.spsId].valid) pps_[pps.id] = pps;
  return kOk;
}

// Clearing the flags is enough: FindPps and the PPS parser test valid before they use a set, and
// filing overwrites a set whole.
void ParameterSets::ForgetAll() {
  for (H264DecSps& sps : sps_) sps.valid = false;
  for (H264DecPps& pps : pps_) pps.valid = false;
}

}  // namespace ormix::h264
