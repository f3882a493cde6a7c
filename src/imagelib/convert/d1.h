// The sizes of standard-definition television pictures.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "ormix/convert.h"

namespace ormix {

// Holds the D1 sizes and the checks that the conversion modules run on their parameters.
inline constexpr int32_t kD1Width = 720;
inline constexpr int32_t kNarrowD1Width = 704;
inline constexpr int32_t kPalLines = 576;
inline constexpr int32_t kNtscLines = 480;

constexpr bool IsD1Height(int64_t height) { return IsOneOf(height, kPalLines, kNtscLines); }

constexpr bool IsTvFormat(uint8_t tvFormat) { return IsOneOf(tvFormat, IMG_TV_NTSC, IMG_TV_PAL); }

// Takes anything but PAL as NTSC, so check the value with IsTvFormat first.
constexpr int32_t LinesOf(uint8_t tvFormat) { return tvFormat == IMG_TV_PAL ? kPalLines : kNtscLines; }

}  // namespace ormix
