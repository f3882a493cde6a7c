// The test card: a circle on a grid, with colour fields, gratings and a centre cross.
#pragma once

#include "dsp/picture.h"

namespace ormix {

inline constexpr int32_t kCardWidth = 720;
inline constexpr int32_t kCardHeight = 576;

// Covers an I420 field pair of the card's size.
void ImgRenovationDrawGlobosity(const YuvPlanes& picture);

}  // namespace ormix
