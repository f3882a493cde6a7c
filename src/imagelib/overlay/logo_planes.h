// What the logo kernels share: an overlay and its background as planes, and the split into fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "dsp/picture.h"
#include "imagelib/overlay/blend.h"
#include "imagelib/overlay/logo_kernels.h"

namespace ormix {

// A plane of the background, and the layer that is drawn on it.
struct Canvas {
  Plane plane;
  Layer layer;
  bool fieldPair;
};

// The luma plane, or a whole packed picture with a position for each byte.
inline Canvas MainCanvas(const ImgPicture& background, const Overlay& overlay) {
  const ImgLogoParam& p = overlay.param;
  const Mix mix = p.level == IMG_LOGO_LEVEL_COPY       ? Mix::kCopy
                  : overlay.kind == OverlayKind::kLogo ? Mix::kOneWeight
                                                       : Mix::kTwoWeights;
  const int32_t pixelBytes = IsPacked(p.bgYuvType) ? 2 : 1;
  const ptrdiff_t stride = ptrdiff_t{p.logoWidth} * pixelBytes;
  return {{background.y, background.yStride, p.bgWidth * pixelBytes, p.bgHeight},
          {p.image, p.bgWeight, mix == Mix::kTwoWeights ? p.fgWeight : p.bgWeight, stride, stride, 1, mix},
          p.imageType == IMG_IMAGE_FIELD_PAIR};
}

// Calls visit(Canvas) for U and V of a 4:2:0 picture, or for its plane of pairs.
template <class Visit>
void ForEachChromaCanvas(const ImgPicture& background, const Overlay& overlay, Visit visit) {
  const ImgLogoParam& p = overlay.param;
  const int32_t bytes = p.bgYuvType == IMG_YUV_NV12 ? 2 : 1;
  Canvas canvas = MainCanvas(background, overlay);
  canvas.plane = {background.u, background.uvStride, p.bgWidth / 2 * bytes, p.bgHeight / 2};
  canvas.layer = canvas.layer.From(0, p.logoHeight);
  canvas.layer.bytes = bytes;
  canvas.layer.weightStride = p.logoWidth / 2;
  canvas.layer.sampleStride = p.logoWidth / 2 * bytes;
  visit(canvas);
  if (bytes == 2) return;
  canvas.plane.data = background.v;
  canvas.layer.samples += canvas.layer.sampleStride * (p.logoHeight / 2);
  visit(canvas);
}

// Where an overlay shows, in positions of a plane.
struct Patch {
  Rect rect;             // in the background
  int64_t column, line;  // of the overlay, at the rectangle's corner

  constexpr Patch Chroma() const {
    return {{rect.left / 2, rect.top / 2, rect.width / 2, rect.height / 2}, column / 2, line / 2};
  }
};

// As much of a length as the room holds, and never less than nothing.
constexpr int32_t Fit(int64_t length, int32_t room) {
  return static_cast<int32_t>(std::clamp<int64_t>(length, 0, room));
}

// The lines of a rectangle that are drawn alike.
struct RectPart {
  Plane target;
  int32_t firstLine, lineStep;  // which of the rectangle's lines these are
  int32_t skipped;              // positions at the start of each that are left out
};

// Calls visit(RectPart) for the whole of a rectangle, or for each field of it. The lines of parity laterField
// are moved by shift positions and stay inside the rectangle. A field pair gets whole pairs of lines only.
template <class Visit>
void ForEachRectPart(const Canvas& canvas, Rect rect, int32_t shift, int32_t laterField, Visit visit) {
  const int32_t fields = canvas.fieldPair || shift != 0 ? 2 : 1, bytes = canvas.layer.bytes;
  for (int32_t parity = 0; parity < fields; ++parity) {
    const int32_t moved = parity == laterField ? shift : 0, width = rect.width - std::abs(moved);
    const int32_t height = (rect.height + (canvas.fieldPair ? 0 : fields - 1 - parity)) / fields;
    if (width <= 0 || height <= 0) continue;
    Plane lines = canvas.fieldPair ? canvas.plane.StackedField(parity).Rows(rect.top / 2, height)
                                   : canvas.plane.Rows(rect.top, rect.height);
    if (!canvas.fieldPair && fields == 2) lines = lines.Field(parity);
    const Plane target = lines.Crop({(rect.left + std::max(-moved, 0)) * bytes, 0, width * bytes, height});
    visit(RectPart{target, parity, fields, std::max(moved, 0)});
  }
}

inline void BlendPatch(const Canvas& canvas, const Patch& patch, Reduction reduction, int32_t shift = 0) {
  ForEachRectPart(canvas, patch.rect, shift, 1, [&](const RectPart& part) {
    const Layer layer =
        canvas.layer.From(patch.column + part.skipped * reduction.across,
                          patch.line + part.firstLine * reduction.down, part.lineStep * reduction.down);
    BlendLayer(part.target, layer, reduction.across);
  });
}

}  // namespace ormix
