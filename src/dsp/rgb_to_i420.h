// B, G, R pixels of 3 or 4 bytes to studio-range BT.601 I420, rounded down, with the chroma of each block of
// 2 by 2 pixels averaged. The plain and the SSSE3 member give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/picture.h"

namespace ormix {

// Each converts exactly as many pixels as yuv.y has; its sizes are even. rgb is the picture's first line, and
// rgbStride is negative for a bottom-up picture.
template <int32_t kPixelBytes>
void RgbToI420(const uint8_t* rgb, ptrdiff_t rgbStride, const YuvPlanes& yuv);
template <int32_t kPixelBytes>
void RgbToI420Ssse3(const uint8_t* rgb, ptrdiff_t rgbStride, const YuvPlanes& yuv);

}  // namespace ormix
