// Blends one plane of an overlay into one plane of a picture. Every logo and watermark kernel ends here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/plane.h"

namespace ormix {

enum class Mix : uint8_t {
  kCopy,
  kOneWeight,  // the foreground weight is what the background weight leaves of 255
  kTwoWeights,
};

// The divisor is 256, so even an opaque 255 comes out as 254. Hosts compare against it. Two weights that add
// up to more than 255 may wrap.
template <Mix kMix>
constexpr uint8_t MixSample(uint8_t under, uint8_t over, uint8_t bgWeight, uint8_t fgWeight) {
  if constexpr (kMix == Mix::kCopy) return over;
  const uint8_t weight = kMix == Mix::kTwoWeights ? fgWeight : static_cast<uint8_t>(~bgWeight);
  const auto sum = static_cast<uint16_t>(under * bgWeight + over * weight);
  return bgWeight == 255 ? under : static_cast<uint8_t>(sum >> 8);
}

// A plane of an overlay with its weights. A position has one weight of each kind, and one sample or a U V
// pair.
struct Layer {
  const uint8_t* samples;
  const uint8_t* bgWeights;
  const uint8_t* fgWeights;  // bgWeights again, unless the mix has two weights
  ptrdiff_t sampleStride, weightStride;
  int32_t bytes;  // samples a position
  Mix mix;

  // Every lineStep-th line, from this position on.
  constexpr Layer From(ptrdiff_t column, ptrdiff_t line, int32_t lineStep = 1) const {
    const ptrdiff_t weight = line * weightStride + column;
    return {samples + line * sampleStride + column * bytes,
            bgWeights + weight,
            fgWeights + weight,
            sampleStride * lineStep,
            weightStride * lineStep,
            bytes,
            mix};
  }
};

// Covers all of target. A reduction of 2 takes the layer's odd positions, one of 4 the first of every four.
void BlendLayer(Plane target, const Layer& layer, int32_t reduction = 1);

}  // namespace ormix
