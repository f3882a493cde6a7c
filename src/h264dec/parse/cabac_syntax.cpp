// The CABAC elements of a macroblock other than its residual blocks.
#include "h264dec/parse/cabac_syntax.h"

namespace ormix::h264 {
namespace {

constexpr uint64_t kAllCoded = ~uint64_t{0};

// The cells above, or left of, the square of `side` blocks that starts at `first`.
constexpr uint64_t TopBorder(int first, int side) {
  return ((uint64_t{1} << side) - 1) << (first - kGridRow);
}
constexpr uint64_t LeftBorder(int first, int side) {
  uint64_t cells = 0;
  for (int y = 0; y < side; ++y) cells |= uint64_t{1} << (first - 1 + y * kGridRow);
  return cells;
}

// The flags that border on the square, taken from the far edges of the same square in the neighbours.
template <int kFirst, int kSide>
uint64_t BorderFlags(uint64_t left, uint64_t top) {
  constexpr uint64_t kLeftCells = LeftBorder(kFirst, kSide);
  constexpr uint64_t kTopCells = TopBorder(kFirst, kSide);
  return (left >> kSide & kLeftCells) | (top >> (kSide * kGridRow) & kTopCells);
}

}  // namespace

CabacSyntax::CabacSyntax(H264DecCabacEngine& engine, const H264DecBitReader& reader, const SliceParams& slice,
                         Structure structure)
    : engine_(engine), field_(structure == kFrame ? 0 : 1) {
  H264DecCabacInitContexts(engine, slice);
  engine.source = {reader.Data(), reader.Size(), (reader.BitPosition() + 7) / 8};
  engine.decoder.Start(engine.source);
}

[[gnu::noinline]] int CabacSyntax::RareBin(int ctxIdx) { return Bin(ctxIdx); }

int CabacSyntax::Append(int value, int ctxIdx, int count) {
  while (count-- > 0) value = 2 * value + RareBin(ctxIdx);
  return value;
}

// Table 9-36. I slices have a context for each bin of Intra_16x16; the others share them in pairs.
int CabacSyntax::IntraMbType(int firstCtxIdx, int ctxIdxOffset) {
  if (RareBin(firstCtxIdx) == 0) return kMbINxN;
  if (engine_.decoder.Terminate()) return kMbIPcm;
  const int own = ctxIdxOffset == kCtxMbTypeI ? 1 : 0;
  const int lumaCtx = ctxIdxOffset + 1 + 2 * own;
  const int chromaCtx = lumaCtx + 1;
  const int modeCtx = chromaCtx + 1 + own;
  const int luma = RareBin(lumaCtx);
  const int chroma = RareBin(chromaCtx) == 0 ? 0 : 1 + RareBin(chromaCtx + own);
  const int mode = Append(RareBin(modeCtx), modeCtx + own, 1);
  return 1 + mode + 4 * chroma + 12 * luma;
}

int CabacSyntax::MbTypeI(const Macroblock& mb) {
  return IntraMbType(kCtxMbTypeI + CountNeighbours(mb, &MbSummary::typeAboveZero), kCtxMbTypeI);
}

// Table 9-37.
int CabacSyntax::MbTypeP(const Macroblock& /*mb*/) {
  constexpr int kTypes[2][2] = {{kMbP16x16, kMbP8x8}, {kMbP8x16, kMbP16x8}};
  if (Bin(kCtxMbTypeP) != 0) return kFirstIntraInP + IntraMbType(kCtxIntraTypeInP, kCtxIntraTypeInP);
  const int halves = Bin(kCtxMbTypeP + 1);
  return kTypes[halves][Bin(kCtxMbTypeP + 2 + halves)];
}

// Table 9-37.
int CabacSyntax::MbTypeB(const Macroblock& mb) {
  constexpr int kCtxLater = kCtxMbTypeB + 5;
  if (Bin(kCtxMbTypeB + CountNeighbours(mb, &MbSummary::typeAboveZero)) == 0) return kMbBDirect;
  if (Bin(kCtxMbTypeB + 3) == 0) return 1 + Bin(kCtxLater);
  const int bins = Append(RareBin(kCtxMbTypeB + 4), kCtxLater, 3);
  if (bins < 0b1000) return 3 + bins;
  if (bins == 0b1101) return kFirstIntraInB + IntraMbType(kCtxIntraTypeInB, kCtxIntraTypeInB);
  if (bins == 0b1110) return 11;
  if (bins == 0b1111) return kMbB8x8;
  return 12 + Append(bins - 0b1000, kCtxLater, 1);
}

// Table 9-38.
int CabacSyntax::SubMbTypeP() {
  if (RareBin(kCtxSubTypeP) != 0) return 0;
  return RareBin(kCtxSubTypeP + 1) == 0 ? 1 : 3 - RareBin(kCtxSubTypeP + 2);
}

// Table 9-38.
int CabacSyntax::SubMbTypeB() {
  constexpr int kCtxLater = kCtxSubTypeB + 3;
  if (RareBin(kCtxSubTypeB) == 0) return 0;
  if (RareBin(kCtxSubTypeB + 1) == 0) return 1 + RareBin(kCtxLater);
  if (RareBin(kCtxSubTypeB + 2) == 0) return 3 + Append(0, kCtxLater, 2);
  if (RareBin(kCtxLater) == 0) return 7 + Append(0, kCtxLater, 2);
  return 11 + RareBin(kCtxLater);
}

int CabacSyntax::RefIdx(const Macroblock& mb, int list, int quadrant, const RefList& refs) {
  const BlockNeighbours& around = kBlockNeighbours.of[RasterOfQuadrant(quadrant)];
  const auto positive = [&](BlockAddress block) {
    return mb.at[block.side]->summary.positiveRefs >> (4 * list + block.quadrant) & 1;
  };
  int ctxIdxInc = positive(around.a) + 2 * positive(around.b);
  int ref = 0;
  while (Bin(kCtxRefIdx + ctxIdxInc) != 0) {
    if (++ref >= refs.count) return Fail(ERR_VID_H264DEC_MAX_REF_NUM);
    ctxIdxInc = ref == 1 ? 4 : 5;
  }
  return ref;
}

// UEG3 with a prefix of up to 9 bins.
int CabacSyntax::MvdComponent(int ctxIdxOffset, int neighbourSum) {
  if (Bin(ctxIdxOffset + (neighbourSum > 2 ? 1 : 0) + (neighbourSum > 32 ? 1 : 0)) == 0) return 0;
  int magnitude = 1;
  while (Bin(ctxIdxOffset + 2 + std::min(magnitude, 4)) != 0) {
    if (++magnitude < 9) continue;
    const int32_t suffix = ReadEscape(engine_.decoder, 3);
    if (suffix < 0) return Fail(ERR_VID_H264DEC_INTER_MB_TYPE);
    magnitude += suffix;
    break;
  }
  return ReadSigned(engine_.decoder, magnitude);
}

int CabacSyntax::IntraModeRemainder() {
  if (Bin(kCtxPrevIntraMode) != 0) return kPredictedMode;
  int remainder = 0;
  for (int bit = 0; bit < 3; ++bit) remainder |= Bin(kCtxRemIntraMode) << bit;
  return remainder;
}

int CabacSyntax::IntraChromaMode(const Macroblock& mb) {
  if (RareBin(kCtxChromaMode + CountNeighbours(mb, &MbSummary::chromaModeAboveZero)) == 0) return 0;
  return RareBin(kCtxChromaMode + 3) == 0 ? 1 : 2 + RareBin(kCtxChromaMode + 3);
}

int CabacSyntax::CodedBlockPattern(const Macroblock& mb, bool /*inter*/) {
  const int left = mb.Left().cbp;
  const int top = mb.Top().cbp;
  // The luma contexts count the neighbouring quadrants that are not coded.
  const auto quadrant = [this](int codedLeft, int codedAbove) __attribute__((always_inline)) {
    return Bin(kCtxCbpLuma + 3 - (codedLeft & 1) - 2 * (codedAbove & 1));
  };
  const int first = quadrant(left >> 1, top >> 2);
  const int second = quadrant(first, top >> 3);
  const int third = quadrant(left >> 3, first);
  const int luma = first | second << 1 | third << 2 | quadrant(third, second) << 3;

  if (Bin(kCtxCbpChroma + (left >= 16 ? 1 : 0) + (top >= 16 ? 2 : 0)) == 0) return luma;
  return luma + 16 + 16 * Bin(kCtxCbpChroma + 4 + (left >> 5) + 2 * (top >> 5));
}

int CabacSyntax::QpDelta(bool afterChange, bool /*inter*/) {
  if (Bin(kCtxQpDelta + (afterChange ? 1 : 0)) == 0) return 0;
  int code = 1;
  while (code <= -2 * kMinQpDelta && Bin(kCtxQpDelta + (code == 1 ? 2 : 3)) != 0) ++code;
  const int delta = code % 2 != 0 ? (code + 1) / 2 : -code / 2;
  return delta <= kMaxQpDelta ? delta : Fail(ERR_VID_H264DEC_INTRA_DELTA_QP);
}

const uint8_t* CabacSyntax::PcmSamples(const Macroblock& mb) {
  mb.self->summary.codedBlocks = kAllCoded;
  const size_t start = engine_.decoder.BytePosition();
  engine_.source.next = start + kPcmBytes;
  engine_.decoder.Start(engine_.source);
  return Overran() ? nullptr : engine_.source.data + start;
}

void CabacSyntax::StartResidual(const Macroblock& mb, bool inter) {
  // To an intra macroblock, blocks that are not available count as coded.
  const auto flags = [&](Side side) {
    return inter || mb.Has(side) ? mb.at[side]->summary.codedBlocks : kAllCoded;
  };
  const uint64_t left = flags(kLeft);
  const uint64_t top = flags(kTop);
  mb.self->summary.codedBlocks =
      BorderFlags<kLumaCell, 4>(left, top) | BorderFlags<kChromaCell[0], 2>(left, top) |
      BorderFlags<kChromaCell[1], 2>(left, top) | BorderFlags<DcCell(kLumaCell), 1>(left, top) |
      BorderFlags<DcCell(kChromaCell[0]), 1>(left, top) | BorderFlags<DcCell(kChromaCell[1]), 1>(left, top);
}

}  // namespace ormix::h264
