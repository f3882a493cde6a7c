// The blend loops, written without branches so that the compiler vectorises them.
#include "imagelib/overlay/blend.h"

namespace ormix {
namespace {

template <Mix kMix, int kBytes, int kReduction>
void BlendLine(uint8_t* __restrict line, const uint8_t* samples, const uint8_t* bgWeights,
               const uint8_t* fgWeights, ptrdiff_t positions) {
  for (ptrdiff_t x = 0; x < positions; ++x) {
    const ptrdiff_t from = x * kReduction + (kReduction == 2 ? 1 : 0);
    for (int i = 0; i < kBytes; ++i) {
      uint8_t& sample = line[x * kBytes + i];
      sample = MixSample<kMix>(sample, samples[from * kBytes + i], bgWeights[from], fgWeights[from]);
    }
  }
}

template <Mix kMix, int kBytes, int kReduction>
void BlendLines(Plane target, const Layer& layer) {
  for (int32_t y = 0; y < target.height; ++y) {
    const Layer line = layer.From(0, y);
    BlendLine<kMix, kBytes, kReduction>(target.Row(y), line.samples, line.bgWeights, line.fgWeights,
                                        target.width / kBytes);
  }
}

using BlendLoop = void (*)(Plane, const Layer&);

template <Mix kMix>
constexpr BlendLoop kLoops[2][3] = {
    {BlendLines<kMix, 1, 1>, BlendLines<kMix, 1, 2>, BlendLines<kMix, 1, 4>},
    {BlendLines<kMix, 2, 1>, BlendLines<kMix, 2, 2>, BlendLines<kMix, 2, 4>},
};

}  // namespace

void BlendLayer(Plane target, const Layer& layer, int32_t reduction) {
  const auto& loops = layer.mix == Mix::kCopy        ? kLoops<Mix::kCopy>
                      : layer.mix == Mix::kOneWeight ? kLoops<Mix::kOneWeight>
                                                     : kLoops<Mix::kTwoWeights>;
  loops[layer.bytes - 1][reduction / 2](target, layer);
}

}  // namespace ormix
