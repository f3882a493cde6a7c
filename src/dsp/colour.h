// The colour conversion of everything that is drawn from an RGB value: banners, bitmaps and test patterns.
#pragma once

#include <cstdint>

#include "dsp/picture.h"

namespace ormix {

struct RgbColour {
  uint8_t red, green, blue;

  bool operator==(const RgbColour&) const = default;
};

// The low bits of each channel stay 0, so white is (248, 252, 248).
constexpr RgbColour UnpackRgb565(uint16_t pixel) {
  return {static_cast<uint8_t>(pixel >> 11 << 3), static_cast<uint8_t>(pixel >> 5 << 2),
          static_cast<uint8_t>(pixel << 3)};
}

// Full range. The weights fall a little short, so white is (254, 129, 129); hosts compare against it.
constexpr YuvColour RgbToYuv(RgbColour colour) {
  const int32_t r = colour.red, g = colour.green, b = colour.blue;
  return {static_cast<uint8_t>((76 * r + 150 * g + 29 * b + 128) >> 8),
          ClampToByte(((-43 * r - 84 * g + 128 * b + 128) >> 8) + 128),
          ClampToByte(((128 * r - 107 * g - 20 * b + 128) >> 8) + 128)};
}

}  // namespace ormix
