// Text whose glyphs are light on a dark background and dark on a light one. Cuts, line height and glyph
// widths count overlay pixels; where they are odd, halving them makes the cells drift.
#include <cstring>

#include "imagelib/overlay/logo_planes.h"

namespace ormix {
namespace {

constexpr uint8_t kLight = 240, kDark = 16;
constexpr int32_t kMaxGlyphWidth = 255;

// Text is light below these means: at first, when it was light, and when it was dark.
constexpr uint32_t kFirstThreshold = 129, kLightThreshold = 161, kDarkThreshold = 100;

// The visible part of a glyph.
struct Cell {
  Patch patch;            // in pixels
  int32_t width, height;  // in the overlay
};

// Calls visit(index, Cell) for the glyphs that show in a cell as large as all the visible text.
template <class Visit>
void ForEachCell(const Overlay& overlay, const Cell& text, Visit visit) {
  const ImgLogoParam& p = overlay.param;
  const auto [across, down] = overlay.reduction;
  const int32_t wholeLines = p.imageType == IMG_IMAGE_FIELD_PAIR ? ~1 : ~0;
  const int64_t right = text.patch.column + text.width, bottom = text.patch.line + text.height;
  const uint8_t* widths = p.glyphWidths;
  int32_t index = 0, top = p.top;

  for (int64_t y = 0; y < bottom && y + p.lineHeight <= p.logoHeight; y += p.lineHeight, ++widths) {
    const int64_t line = std::max(y, text.patch.line);
    const int32_t height = Fit(std::min(y + p.lineHeight, bottom) - line, text.height);
    const int32_t lines = height / down & wholeLines;
    int32_t left = p.left;
    for (int64_t x = 0; *widths != 0; x += *widths++) {
      const int64_t column = std::max(x, text.patch.column);
      const int32_t width = Fit(std::min(x + *widths, right) - column, kMaxGlyphWidth);
      if (width == 0 || height == 0) continue;
      if (index == IMG_LOGO_MAX_GLYPHS) return;
      visit(index++, Cell{{{left, top, width / across, lines}, column, line}, width, height});
      left += width / across;
    }
    top += lines;
  }
}

// Of the background under a cell; of a field pair, only the first field counts. The divisor comes from the
// cell's size in the overlay, so an odd size makes the mean lower than the samples'.
template <int kPixelBytes>
uint32_t MeanLuma(const Canvas& canvas, const Cell& cell, Reduction reduction) {
  const Rect rect = cell.patch.rect;
  const int32_t fields = canvas.fieldPair ? 2 : 1;
  uint64_t sum = 0;
  for (int32_t y = 0; y < rect.height / fields; ++y) {
    const uint8_t* line = canvas.plane.Row(rect.top / fields + y) + rect.left * kPixelBytes;
    uint32_t lineSum = 0;
    for (int32_t x = 0; x < rect.width; ++x) lineSum += line[x * kPixelBytes + kPixelBytes - 1];
    sum += lineSum;
  }
  const int64_t divisor = int64_t{cell.width} * cell.height / (reduction.across * reduction.down * fields);
  return divisor == 0 ? 0 : static_cast<uint32_t>(sum / divisor);
}

uint8_t ChooseLuma(Overlay& overlay, int32_t index, uint32_t mean) {
  uint8_t& luma = overlay.glyphLuma[index];
  const uint32_t threshold = overlay.firstFrame ? kFirstThreshold
                             : luma == kLight   ? kLightThreshold
                                                : kDarkThreshold;
  luma = mean < threshold ? kLight : kDark;
  return luma;
}

void PaintPlanar(const Canvas& canvas, const Patch& patch, Reduction reduction, uint8_t luma) {
  uint8_t paint[kMaxGlyphWidth + 1];
  std::memset(paint, luma, sizeof paint);
  Canvas cell = canvas;
  cell.layer = canvas.layer.From(patch.column, patch.line);
  if (cell.layer.mix != Mix::kCopy) {
    cell.layer.samples = paint;
    cell.layer.sampleStride = 0;
  }
  BlendPatch(cell, {patch.rect, 0, 0}, reduction);
}

// The chroma bytes stay the overlay's own.
void PaintUyvy(const Canvas& canvas, const Patch& patch, uint8_t luma) {
  const Rect rect{2 * patch.rect.left, patch.rect.top, 2 * patch.rect.width, patch.rect.height};
  ForEachRectPart(canvas, rect, 0, 1, [&](const RectPart& part) {
    for (int32_t y = 0; y < part.target.height; ++y) {
      Layer line = canvas.layer.From(2 * patch.column, patch.line + part.firstLine + y * part.lineStep);
      uint8_t paint[2 * kMaxGlyphWidth];
      if (line.mix != Mix::kCopy) {
        for (int32_t x = 0; x < rect.width; x += 2) {
          paint[x] = line.samples[x];
          paint[x + 1] = luma;
        }
        line.samples = paint;
      }
      BlendLayer(part.target.Rows(y, 1), line);
    }
  });
}

Cell VisibleText(const ImgLogoParam& p, Reduction reduction) {
  const auto visible = [](int32_t size, int64_t cuts, int64_t room) {
    return Fit(std::min(size - cuts, room), size);
  };
  const int64_t cutLeft = IsPacked(p.bgYuvType) ? p.cutLeft & ~1 : p.cutLeft;
  const int32_t width =
      visible(p.logoWidth, cutLeft + p.cutRight, int64_t{p.bgWidth - p.left} * reduction.across) & ~3;
  const int32_t height =
      visible(p.logoHeight, int64_t{p.cutTop} + p.cutBottom, int64_t{p.bgHeight - p.top} * reduction.down);
  return {
      {{p.left, p.top, width / reduction.across, height / reduction.down}, cutLeft, p.cutTop}, width, height};
}

}  // namespace

void ImgLogoAutoColor(const ImgPicture& background, Overlay& overlay) {
  const Reduction reduction = overlay.reduction;
  const bool packed = IsPacked(overlay.param.bgYuvType);
  const Canvas main = MainCanvas(background, overlay);
  const Cell text = VisibleText(overlay.param, reduction);
  if (text.width == 0 || text.height == 0) return;

  if (overlay.param.lineHeight > 0) {
    ForEachCell(overlay, text, [&](int32_t index, const Cell& cell) {
      if (packed) {
        PaintUyvy(main, cell.patch, ChooseLuma(overlay, index, MeanLuma<2>(main, cell, reduction)));
      } else {
        PaintPlanar(main, cell.patch, reduction,
                    ChooseLuma(overlay, index, MeanLuma<1>(main, cell, reduction)));
      }
    });
  }
  if (packed) return;
  ForEachChromaCanvas(background, overlay,
                      [&](const Canvas& chroma) { BlendPatch(chroma, text.patch.Chroma(), reduction); });
}

}  // namespace ormix
