// DC and AC prediction (ISO/IEC 14496-2, 7.4.3). Levels and predictors wrap at 16 bits.
#include "mpeg4dec/intra.h"

#include <cstdlib>

#include "dsp/zigzag.h"
#include "mpeg4dec/coefficients.h"
#include "mpeg4dec/tables.h"

namespace ormix::mpeg4 {
namespace {

// Stands in for a neighbour that is missing or not intra. Its AC levels are zero, so it needs no quantiser.
constexpr Mpeg4DecMbInfo kDefaultPredictor{.predictors = {{1024}, {1024}, {1024}, {1024}, {1024}, {1024}}};

// The values index owners[] in Mpeg4DecDecodeIntraMb, so both must keep the same order.
enum Owner : uint8_t { kOwn, kLeft, kAboveLeft, kAbove };

struct Source {
  Owner owner;
  uint8_t block;
};

// The blocks left of, diagonally above and above each block.
constexpr struct {
  Source a, b, c;
} kSources[kBlocks] = {
    {{kLeft, 1}, {kAboveLeft, 3}, {kAbove, 2}},  //
    {{kOwn, 0}, {kAbove, 2}, {kAbove, 3}},       //
    {{kLeft, 3}, {kLeft, 1}, {kOwn, 0}},         //
    {{kOwn, 2}, {kOwn, 0}, {kOwn, 1}},           //
    {{kLeft, 4}, {kAboveLeft, 4}, {kAbove, 4}},  //
    {{kLeft, 5}, {kAboveLeft, 5}, {kAbove, 5}},
};

// Blocks 0 to 3 are luma, 4 and 5 chroma. Decoding and reconstruction must use the same scaler, or
// the stored DC would not match the picture.
int32_t DcScaler(int block, int32_t quantiser) {
  return block < 4 ? LumaDcScaler(quantiser) : ChromaDcScaler(quantiser);
}

// Adds a neighbour's levels, brought from its quantiser to ours, to the seven levels that lie step apart
// after the DC. The division is by a 16-bit reciprocal, and not exact for the largest levels.
void PredictAc(Block& block, ptrdiff_t step, const int16_t levels[7], uint32_t theirs, uint32_t ours) {
  // With ours = 5 the reciprocal is 13108. A level of 7 at theirs = 4 gives (28 + 2) * 13108 >> 16
  // = 6, which is 5.6 rounded. ours must not be 0.
  const uint32_t reciprocal = 65536 / ours + 1;
  for (int i = 0; i < 7; ++i) {
    // Works on the magnitude and restores the sign afterwards, so that negative levels round like
    // positive ones.
    const auto magnitude = static_cast<int32_t>((std::abs(levels[i]) * theirs + ours / 2) * reciprocal >> 16);
    block.values[(i + 1) * step] += static_cast<int16_t>(levels[i] < 0 ? -magnitude : magnitude);
  }
}

// Needs the block after prediction but before dequantisation. The DC is stored multiplied by its
// scaler, so a neighbour with another quantiser can divide it by its own; the AC levels stay raw
// and are rescaled in PredictAc.
void KeepPredictors(const Block& block, int32_t dcScaler, Predictors& predictors) {
  predictors.dc = static_cast<int16_t>(block.values[0] * dcScaler);
  for (int i = 0; i < 7; ++i) {
    predictors.row[i] = block.values[i + 1];
    predictors.column[i] = block.values[8 * (i + 1)];
  }
}

// The stream's own choice of the vertical scan overrides everything else. The prediction direction
// counts only with AC prediction.
const uint8_t* ChooseScan(IntraCoding coding, bool acPred, bool fromAbove) {
  if (coding.alternateVerticalScan) return kAlternateVerticalScan;
  if (!acPred) return kZigzag8x8;
  return fromAbove ? kAlternateHorizontalScan : kAlternateVerticalScan;
}

}  // namespace

bool Mpeg4DecDecodeIntraMb(BitReader& reader, Mpeg4DecMbContext& mb, const Neighbours& neighbours,
                           IntraCoding coding) {
  const auto ifIntra = [](const Mpeg4DecMbInfo* info) {
    return info && info->intra ? info : &kDefaultPredictor;
  };
  // Indexed by Owner. The macroblock's own entry needs no check: kSources refers with kOwn only to
  // lower-numbered blocks, whose predictors this loop has already stored.
  const Mpeg4DecMbInfo* owners[] = {mb.info, ifIntra(neighbours.left), ifIntra(neighbours.aboveLeft),
                                    ifIntra(neighbours.above)};
  const auto predictorsOf = [&](Source source) -> const Predictors& {
    return owners[source.owner]->predictors[source.block];
  };
  const int32_t quantiser = mb.info->quantiser;

  for (int k = 0; k < kBlocks; ++k) {
    const auto [a, b, c] = kSources[k];
    const int32_t corner = predictorsOf(b).dc;
    // Predicts from the side where the DC changes less along the other one. With a = 1000, b =
    // 1024 and c = 900 the differences are 24 and 124, so c, above, is taken. A tie goes to the
    // left.
    const bool fromAbove = std::abs(predictorsOf(a).dc - corner) < std::abs(corner - predictorsOf(c).dc);
    const Source source = fromAbove ? c : a;
    const Predictors& from = predictorsOf(source);

    Block& block = mb.blocks[k];
    // A separate DC is read even if the pattern marks the block as not coded.
    if (coding.separateDc && !Mpeg4DecReadIntraDc(reader, k < 4, block.values[0])) return false;
    // The direction has to be settled before the coefficients are read, because their scan order
    // can depend on it.
    const uint8_t* scan = ChooseScan(coding, mb.acPred, fromAbove);
    if (IsCoded(mb.pattern, k) && !Mpeg4DecReadBlockCoeffs(reader, block, scan, coding.separateDc))
      return false;

    const int32_t dcScaler = DcScaler(k, quantiser);
    // Adds to the level read, or to the zero left in a block without one. The predictor is divided
    // with rounding: 1024 at a scaler of 10 gives 1029 / 10 = 102.
    block.values[0] += static_cast<int16_t>((from.dc + dcScaler / 2) / dcScaler);
    if (mb.acPred) {
      // From above, the first row is predicted, at step 1; from the left, the first column, at
      // step 8.
      PredictAc(block, fromAbove ? 1 : 8, fromAbove ? from.row : from.column, owners[source.owner]->quantiser,
                quantiser);
    }
    KeepPredictors(block, dcScaler, mb.info->predictors[k]);
  }
  return true;
}

// Must follow a successful decode of the same macroblock. putBlock zeroes each block again, which
// the next decode relies on when it adds predictions to levels that were never read.
void Mpeg4DecReconstructIntraMb(const Mpeg4DecKernelTable& kernels, const Layer& layer,
                                Mpeg4DecMbContext& mb) {
  const int32_t quantiser = mb.info->quantiser;
  for (int k = 0; k < kBlocks; ++k) {
    Block& block = mb.blocks[k];
    if (layer.mpegQuant) {
      kernels.dequantMpegIntra(block, quantiser, DcScaler(k, quantiser), layer.intraMatrix);
    } else {
      kernels.dequantH263Intra(block, quantiser, DcScaler(k, quantiser));
    }
    kernels.idct(block);
    const MbSamples::Place place = mb.samples.OfBlock(k, mb.fieldDct);
    kernels.putBlock(block, place.data, place.stride);
  }
}

}  // namespace ormix::mpeg4
