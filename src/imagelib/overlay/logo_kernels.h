// The kernels of logos and watermarks. Each serves every layout, image type and reduction that it is chosen
// for.
#pragma once

#include <cstdint>

#include "imagelib/overlay/field_motion.h"
#include "ormix/overlay.h"

namespace ormix {

enum class OverlayKind : uint8_t { kLogo, kWatermark };

// Overlay pixels to one background pixel, where that is a whole number.
struct Reduction {
  int32_t across = 1, down = 1;
};

// A checked record, and what one drawing of it leaves for the next.
struct Overlay {
  ImgLogoParam param;
  OverlayKind kind;
  bool firstFrame;  // glyphLuma holds nothing for this record yet
  Reduction reduction;
  FieldMotion motion;
  uint8_t* glyphLuma;  // of IMG_LOGO_MAX_GLYPHS cells, in drawing order
};

using ImgLogoKernel = void (*)(const ImgPicture& background, Overlay& overlay);

// At the overlay's reduction.
void ImgLogoBlend(const ImgPicture& background, Overlay& overlay);
void ImgLogoAutoColor(const ImgPicture& background, Overlay& overlay);

// At any ratio.
void ImgLogoBlendPlanarScale(const ImgPicture& background, Overlay& overlay);
void ImgLogoBlendPacked422Scale(const ImgPicture& background, Overlay& overlay);

}  // namespace ormix
