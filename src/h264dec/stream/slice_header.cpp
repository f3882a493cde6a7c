// Clause 7.3.3, and what the decoder refuses of it.
#include "h264dec/stream/slice_header.h"

#include <algorithm>

#include "h264dec/stream/syntax.h"

namespace ormix::h264 {
namespace {

constexpr uint32_t kMaxLog2WeightDenom = 7;
constexpr int32_t kMaxFilterOffsetDiv2 = 6;

// SP slices are parsed as I slices.
bool MapSliceType(uint32_t code, SliceType* type) {
  constexpr SliceType kTypes[] = {kSliceP, kSliceB, kSliceI, kSliceI};
  constexpr uint32_t kSi = 4;
  if (code > 9 || code % 5 == kSi) return false;
  *type = kTypes[code % 5];
  return true;
}

Status ParseActiveCounts(H264DecBitReader& reader, const H264DecPps& pps, H264DecSliceState* slice) {
  constexpr Status kTooMany[2] = {ERR_VID_H264DEC_SLICE_NUM_REF_IDX_L0ACTIVE,
                                  ERR_VID_H264DEC_SLICE_NUM_REF_IDX_L1ACTIVE};
  const bool overridden = reader.ReadFlag();
  for (int list = 0; list < ListCount(slice->params.type); ++list) {
    const uint32_t minus1 = overridden ? reader.ReadUe() : pps.numRefIdxDefaultActiveMinus1[list];
    if (minus1 >= kMaxRefEntries) {
      return overridden ? kTooMany[list] : ERR_VID_H264DEC_PPS_NUM_REF_IDX_L0_ACTIVE;
    }
    slice->params.lists[list].activeCount = static_cast<int32_t>(minus1) + 1;
  }
  return kOk;
}

bool ParseReordering(H264DecBitReader& reader, Reordering* reordering) {
  reordering->present = reader.ReadFlag();
  reordering->count = 0;
  if (!reordering->present) return true;
  for (uint32_t idc = reader.ReadUe(); idc < Reordering::kEnd; idc = reader.ReadUe()) {
    if (reordering->count == Reordering::kMaxCommands) return false;
    reordering->commands[reordering->count++] = {static_cast<Reordering::Idc>(idc), reader.ReadUe()};
  }
  return true;
}

// One flag, and if it is set a weight and an offset for each of `planes`.
bool ParseWeights(H264DecBitReader& reader, int log2Denom, std::span<PredWeight> planes) {
  const bool coded = reader.ReadFlag();
  for (PredWeight& plane : planes) {
    plane = {static_cast<int16_t>(1 << log2Denom), 0};
    if (coded && !(ReadSeWithin(reader, INT8_MIN, INT8_MAX, &plane.weight) &&
                   ReadSeWithin(reader, INT8_MIN, INT8_MAX, &plane.offset))) {
      return false;
    }
  }
  return true;
}

Status H264DecParsePredWeightTable(H264DecBitReader& reader, H264DecSliceState* slice) {
  constexpr Status kBadLuma = ERR_VID_H264DEC_SLICE_PRED_WEIGHT_LUMA_LOG2_DENOM;
  constexpr Status kBadChroma = ERR_VID_H264DEC_SLICE_PRED_WEIGHT_CHROMA_LOG2_DENOM;
  PredWeightTable& table = slice->params.weights;
  if (!ReadUeUpTo(reader, kMaxLog2WeightDenom, &table.lumaLog2Denom)) return kBadLuma;
  if (!ReadUeUpTo(reader, kMaxLog2WeightDenom, &table.chromaLog2Denom)) return kBadChroma;
  for (int list = 0; list < ListCount(slice->params.type); ++list) {
    for (int i = 0; i < slice->params.lists[list].activeCount; ++i) {
      const std::span<PredWeight> planes = table.entries[list][i];
      if (!ParseWeights(reader, table.lumaLog2Denom, planes.first(1))) return kBadLuma;
      if (!ParseWeights(reader, table.chromaLog2Denom, planes.last(2))) return kBadChroma;
    }
  }
  return kOk;
}

Weighting WeightingOf(SliceType type, const H264DecPps& pps) {
  constexpr Weighting kByIdc[] = {Weighting::kDefault, Weighting::kExplicit, Weighting::kImplicit};
  if (type == kSliceB) return kByIdc[pps.weightedBipredIdc];
  return type == kSliceP && pps.weightedPred ? Weighting::kExplicit : Weighting::kDefault;
}

// What P and B slices say about their references.
Status ParseInterPrediction(H264DecBitReader& reader, const H264DecPps& pps, H264DecSliceState* slice) {
  constexpr Status kTooManyCommands[2] = {ERR_VID_H264DEC_SLICE_REF_PIC_LIST_REORDERING_FLAG_L0,
                                          ERR_VID_H264DEC_SLICE_REF_PIC_LIST_REORDERING_FLAG_L1};
  if (slice->params.type == kSliceB && !reader.ReadFlag()) {
    return VID_H264DEC_SLICE_DIRECT_TEMPORAL_NOT_SUPPORT;
  }
  ORMIX_TRY(ParseActiveCounts(reader, pps, slice));
  for (int list = 0; list < ListCount(slice->params.type); ++list) {
    if (!ParseReordering(reader, &slice->reordering[list])) return kTooManyCommands[list];
  }
  if (slice->params.weighting != Weighting::kExplicit) return kOk;
  return H264DecParsePredWeightTable(reader, slice);
}

bool ParseMarking(H264DecBitReader& reader, const PictureHeader& picture, Marking* marking) {
  marking->longTermReference = false;
  marking->unmarksAll = false;
  marking->count = 0;
  if (!picture.isReference) return true;
  if (picture.isIdr) {
    reader.Skip(1);  // no_output_of_prior_pics_flag
    marking->longTermReference = reader.ReadFlag();
    return true;
  }
  if (!reader.ReadFlag()) return true;  // adaptive_ref_pic_marking_mode_flag

  for (;;) {
    const auto code = static_cast<Marking::Code>(reader.ReadUe());
    if (code == Marking::kEnd) return true;
    if (marking->count == Marking::kMaxOperations) return false;
    const bool hasPicture = code <= Marking::kMakeLongTerm;
    const bool hasIndex = code == Marking::kMakeLongTerm || code == Marking::kLimitLongTerm ||
                          code == Marking::kMakeCurrentLongTerm;
    marking->operations[marking->count++] = {code, hasPicture ? reader.ReadUe() : 0,
                                             hasIndex ? reader.ReadUe() : 0};
    if (code == Marking::kUnmarkAll) marking->unmarksAll = true;
  }
}

bool ReadFilterOffset(H264DecBitReader& reader, int8_t* offset) {
  if (!ReadSeWithin(reader, -kMaxFilterOffsetDiv2, kMaxFilterOffsetDiv2, offset)) return false;
  *offset *= 2;
  return true;
}

Status ParseDeblocking(H264DecBitReader& reader, const H264DecPps& pps, SliceParams* params) {
  params->disableDeblockingIdc = 0;
  params->filterOffsetA = 0;
  params->filterOffsetB = 0;
  if (!pps.deblockingFilterControlPresent) return kOk;
  if (!ReadUeUpTo(reader, 2, &params->disableDeblockingIdc)) {
    return ERR_VID_H264DEC_DISABLE_DEBLOCKING_FILTER_IDC;
  }
  if (params->disableDeblockingIdc != 1 && !(ReadFilterOffset(reader, &params->filterOffsetA) &&
                                             ReadFilterOffset(reader, &params->filterOffsetB))) {
    return ERR_VID_H264DEC_SLICE_ALPHA_C0_OFFSET_DIV2;
  }
  return kOk;
}

void CopyFromParameterSets(const H264DecSps& sps, const H264DecPps& pps, SliceParams* params) {
  params->cabac = pps.cabac;
  params->highProfile = sps.profileIdc == kHigh;
  params->transform8x8Mode = pps.transform8x8Mode;
  params->constrainedIntraPred = pps.constrainedIntraPred;
  params->direct8x8Inference = sps.direct8x8Inference;
  std::copy_n(pps.chromaQpIndexOffset, 2, params->chromaQpOffset);
  params->weighting = WeightingOf(params->type, pps);
}

Status ParseHeader(H264DecBitReader& reader, const NalUnit& nal, const H264DecSps& sps, const H264DecPps& pps,
                   H264DecSliceState* slice) {
  SliceParams& params = slice->params;
  const SliceStart start = ParseSliceStart(reader);
  if (start.firstMb > INT32_MAX) return ERR_VID_H264DEC_SLICE_PPSID;
  if (!MapSliceType(start.sliceType, &params.type)) return VID_H264DEC_SLICE_TYPE_NOT_SUPPORT;
  if (start.ppsId != pps.id) return ERR_VID_H264DEC_SLICE_PPSID;
  params.firstMb = start.firstMb;
  CopyFromParameterSets(sps, pps, &params);

  slice->picture = ParsePictureHeader(reader, nal, sps, pps);
  if (sps.mbAdaptiveFrameField && !slice->picture.IsField()) return VID_H264DEC_MBAFF_NOT_SUPPORT;
  if (pps.redundantPicCntPresent) reader.ReadUe();
  if (params.type != kSliceI) {
    ORMIX_TRY(ParseInterPrediction(reader, pps, slice));
  }
  if (!ParseMarking(reader, slice->picture, &slice->marking)) return ERR_VID_H264DEC_NALU_TYPE;

  params.cabacInitIdc = 0;
  if (pps.cabac && params.type != kSliceI && !ReadUeUpTo(reader, 2, &params.cabacInitIdc)) {
    return VID_H264DEC_SLICE_TYPE_NOT_SUPPORT;
  }
  int32_t qpDelta = 0;
  if (!ReadSeWithin(reader, -pps.picInitQp, kMaxQp - pps.picInitQp, &qpDelta)) {
    return ERR_VID_H264DEC_SLICE_QP;
  }
  params.qp = static_cast<uint8_t>(pps.picInitQp + qpDelta);
  return ParseDeblocking(reader, pps, &params);
}

}  // namespace

SliceStart ParseSliceStart(H264DecBitReader& reader) {
  return {reader.ReadUe(), reader.ReadUe(), reader.ReadUe()};
}

PictureHeader ParsePictureHeader(H264DecBitReader& reader, const NalUnit& nal, const H264DecSps& sps,
                                 const H264DecPps& pps) {
  PictureHeader header{};
  header.ppsId = pps.id;
  header.isIdr = nal.type == kNalIdrSlice;
  header.isReference = nal.isReference;
  header.frameNum = static_cast<int32_t>(reader.Read(sps.log2MaxFrameNum));
  header.structure = kFrame;
  if (!sps.frameMbsOnly && reader.ReadFlag()) {
    header.structure = reader.ReadFlag() ? kBottomField : kTopField;
  }
  if (header.isIdr) header.idrPicId = reader.ReadUe();

  const bool hasBottomDelta = pps.bottomFieldPicOrderInFramePresent && !header.IsField();
  if (sps.picOrderCntType == 0) {
    header.picOrderCntLsb = static_cast<int32_t>(reader.Read(sps.log2MaxPicOrderCntLsb));
    if (hasBottomDelta) header.deltaPicOrderCntBottom = reader.ReadSe();
  } else if (sps.picOrderCntType == 1 && !sps.deltaPicOrderAlwaysZero) {
    header.deltaPicOrderCnt[0] = reader.ReadSe();
    if (hasBottomDelta) header.deltaPicOrderCnt[1] = reader.ReadSe();
  }
  return header;
}

Status H264DecParseSliceHeader(H264DecBitReader& reader, const NalUnit& nal, const H264DecSps& sps,
                               const H264DecPps& pps, H264DecSliceState* slice) {
  return UnlessTruncated(reader, ParseHeader(reader, nal, sps, pps, slice));
}

}  // namespace ormix::h264
