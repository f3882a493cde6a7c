// Logos on 4:2:0 backgrounds of any size. Samples and weights are scaled bilinearly, each on its own, and
// then blended. Positions are 16.16 fixed point, of whose fraction the top three bits count. Cuts count
// background pixels.
#include "frame/status.h"
#include "imagelib/overlay/logo_planes.h"

namespace ormix {
namespace {

// One direction of a plane. The last scaled position falls on the overlay's last.
struct ScaledAxis {
  constexpr ScaledAxis(int32_t size, int64_t scaledSize)
      : last(size - 1), step(scaledSize > 1 ? (last << 16) / (scaledSize - 1) : 0) {}

  int64_t last, step;
};

constexpr uint32_t Eighths(int64_t position) { return position >> 13 & 7; }

// Neighbouring columns of the background, and what they take of every overlay line.
struct Strip {
  static constexpr int32_t kMaxWidth = 256, kMaxSpan = 1024;

  Strip(ScaledAxis axis, int64_t position, int32_t columnsLeft) : first(std::min(position >> 16, axis.last)) {
    for (; width < std::min(columnsLeft, kMaxWidth); ++width, position += axis.step) {
      // A second field that is read ahead can pass the overlay's end.
      const int64_t clamped = std::min(position, axis.last << 16), offset = (clamped >> 16) - first;
      if (offset + 2 > kMaxSpan) break;
      offsets[width] = static_cast<uint16_t>(offset);
      factors[width] = Eighths(clamped) | (8 - Eighths(clamped)) << 16;
    }
    span = static_cast<int32_t>(std::min<int64_t>(offsets[width - 1] + 1, axis.last - first) + 1);
  }

  int64_t first;  // overlay column
  int32_t span;   // overlay columns
  int32_t width = 0;
  uint16_t offsets[kMaxWidth];  // of the left neighbour, from first
  // Multiplied by two neighbours in one word, these give their weighted sum in its upper half.
  uint32_t factors[kMaxWidth];
};

// One component of one line of a strip. Nothing is rounded between the two passes.
template <int kBytes>
void Interpolate(const Strip& strip, const uint8_t* upper, ptrdiff_t stride, uint32_t eighths,
                 uint8_t* __restrict out) {
  const uint8_t* lower = eighths != 0 ? upper + stride : upper;
  const auto lowerWeight = static_cast<uint16_t>(eighths), upperWeight = static_cast<uint16_t>(8 - eighths);
  uint16_t columns[Strip::kMaxSpan + 1];
  for (int32_t x = 0; x < strip.span; ++x) {
    columns[x] = static_cast<uint16_t>(upper[x * kBytes] * upperWeight + lower[x * kBytes] * lowerWeight);
  }
  columns[strip.span] = 0;
#pragma GCC unroll 4
  for (int32_t x = 0; x < strip.width; ++x) {
    out[x * kBytes] =
        static_cast<uint8_t>(LoadWord<uint32_t>(columns + strip.offsets[x]) * strip.factors[x] >> 22);
  }
}

void BlendStripLine(Plane target, const Layer& layer, const Strip& strip, int64_t position) {
  const Layer from = layer.From(strip.first, position >> 16);
  const uint32_t eighths = Eighths(position);
  uint8_t samples[2 * Strip::kMaxWidth], bgWeights[Strip::kMaxWidth], fgWeights[Strip::kMaxWidth];
  if (layer.bytes == 1) {
    Interpolate<1>(strip, from.samples, from.sampleStride, eighths, samples);
  } else {
    for (int i = 0; i < 2; ++i) {
      Interpolate<2>(strip, from.samples + i, from.sampleStride, eighths, samples + i);
    }
  }
  if (layer.mix != Mix::kCopy) Interpolate<1>(strip, from.bgWeights, from.weightStride, eighths, bgWeights);
  if (layer.mix == Mix::kTwoWeights) {
    Interpolate<1>(strip, from.fgWeights, from.weightStride, eighths, fgWeights);
  }
  BlendLayer(target, {samples, bgWeights, fgWeights, 0, 0, layer.bytes, layer.mix});
}

// The patch's column and line are scaled ones. A shift to the left skips overlay positions, not scaled ones.
void BlendScaledPatch(const Canvas& canvas, const Patch& patch, ScaledAxis across, ScaledAxis down,
                      int32_t shift) {
  const int32_t bytes = canvas.layer.bytes, laterField = patch.line % 2 == 0 ? 1 : 0;
  ForEachRectPart(canvas, patch.rect, shift, laterField, [&](const RectPart& part) {
    const int32_t width = part.target.width / bytes;
    for (int32_t x = 0; x < width;) {
      const Strip strip(across, (patch.column + x) * across.step + (part.skipped << 16), width - x);
      for (int32_t y = 0; y < part.target.height; ++y) {
        BlendStripLine(part.target.Crop({x * bytes, y, strip.width * bytes, 1}), canvas.layer, strip,
                       (patch.line + part.firstLine + y * part.lineStep) * down.step);
      }
      x += strip.width;
    }
  });
}

}  // namespace

void ImgLogoBlendPlanarScale(const ImgPicture& background, Overlay& overlay) {
  const ImgLogoParam& p = overlay.param;
  const Canvas luma = MainCanvas(background, overlay);
  const int64_t width = int64_t{p.logoWidth} * p.bgWidth / p.refWidth;
  const int64_t height = int64_t{p.logoHeight} * p.bgHeight / p.refHeight;
  const int32_t cutMask = p.bgYuvType == IMG_YUV_NV12 && !luma.fieldPair ? ~1 : ~0;
  Patch patch{{p.left, p.top, Fit(width - (p.cutLeft & cutMask) - (p.cutRight & cutMask), p.bgWidth - p.left),
               Fit(height - p.cutTop - p.cutBottom, p.bgHeight - p.top)},
              p.cutLeft & cutMask,
              p.cutTop};
  if (patch.rect.width < 2 || patch.rect.height < 2) return;

  if (luma.fieldPair) {
    // Only whole groups of four lines, which hold a chroma line of each field.
    const int64_t end = (patch.line + patch.rect.height) & ~3;
    patch.line = RoundUp(patch.line, 4);
    patch.rect.height = Fit(end - patch.line, patch.rect.height);
  }
  Patch chromaPatch = patch.Chroma();
  if (overlay.kind == OverlayKind::kWatermark) {
    // A watermark halves its width and each cut apart.
    const int64_t cutRight = width - patch.column - patch.rect.width;
    chromaPatch.rect.width = Fit(width / 2 - cutRight / 2 - chromaPatch.column, (p.bgWidth - p.left) / 2);
  }

  const bool fields = luma.fieldPair || p.interlaceMode == IMG_INTERLACE_FIELDS;
  const FieldShift shift = fields ? overlay.motion.Track(p) : FieldShift{};
  BlendScaledPatch(luma, patch, {p.logoWidth, width}, {p.logoHeight, height}, shift.Luma());
  ForEachChromaCanvas(background, overlay, [&](const Canvas& chroma) {
    BlendScaledPatch(chroma, chromaPatch, {p.logoWidth / 2, width / 2}, {p.logoHeight / 2, height / 2},
                     shift.Chroma());
  });
}

}  // namespace ormix
