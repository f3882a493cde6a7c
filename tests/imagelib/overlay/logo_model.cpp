/*
 * Works out sample by sample what a logo or watermark does to a picture, for tests to compare with
 * the library's output. DrawModel wraps the picture in a Model, whose Draw chooses a path from the
 * ratio of reference to background: text, reduction by a whole number, or interpolated scaling,
 * which packed layouts do differently. The paths read the overlay through At and write through
 * Put, which blends with whatever the picture holds, so drawing twice is not the same as drawing
 * once. Model changes the caller's picture in place and follows the pointers in the record, so
 * their buffers must last through the call.
 */
#include "logo_model.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "dsp/picture.h"

namespace ormix::test {
namespace {

enum Component { kY, kU, kV };

struct Sample {
  int value, bgWeight, fgWeight;
};

// x and y count the component's own samples.
int Address(uint32_t yuvType, int w, int h, Component c, int x, int y) {
  if (IsPacked(yuvType)) {
    const int luma = yuvType == IMG_YUV_UYVY;
    return 2 * w * y + (c == kY ? 2 * x + luma : 4 * x + 1 - luma + (c == kV ? 2 : 0));
  }
  if (c == kY) return y * w + x;
  if (yuvType == IMG_YUV_NV12) return w * h + 2 * (y * (w / 2) + x) + (c == kV);
  return w * h + (c == kV ? (w / 2) * (h / 2) : 0) + y * (w / 2) + x;
}

class Model {
 public:
  Model(const ImgLogoParam& param, bool isWatermark, int shift, Buffer& target)
      : p(param), watermark(isWatermark), step(shift), picture(target) {}

  void Draw() {
    const bool text = p.mode == 1;
    // 0 marks a ratio that is not whole and fits no fixed case. Text takes the truncated ratio
    // instead: 320 against 128 gives 2 for text and 0 otherwise.
    const int across = text || p.refWidth % p.bgWidth == 0 ? p.refWidth / p.bgWidth : 0;
    const int down = text || p.refHeight % p.bgHeight == 0 ? p.refHeight / p.bgHeight : 0;
    // Equal sizes suit every layout. Beyond that, planar field pairs halve the width only, planar
    // frames halve or quarter both ways, and packed pictures have no fixed reduction.
    const bool fixed =
        (across == 1 && down == 1) ||
        (!packed && (fields ? across == 2 && down == 1 : across == down && (down == 2 || down == 4)));
    // Text at a quarter of the width is drawn like an ordinary logo, by one of the two paths
    // below.
    if (text && across != 4) return Text(across, down);
    if (fixed) return Fixed(across, down);
    return packed ? ScaledPacked() : Scaled();
  }

 private:
  int Columns(Component c, int pixels) const { return c == kY ? pixels : pixels >> 1; }
  // Packed layouts halve chroma across but not down.
  int Lines(Component c, int lines) const { return c == kY || packed ? lines : lines >> 1; }

  Sample At(Component c, int x, int y) const {
    // Only the right and bottom are held in, so that Between can ask for the next sample at the
    // last one and get the edge again.
    x = std::min(x, Columns(c, w) - 1), y = std::min(y, Lines(c, h) - 1);
    const int at = Address(p.logoYuvType, w, h, c, x, y);
    // Packed weights lie byte for byte like the image. Planar ones are a luma plane and a single
    // chroma plane that U and V share.
    const int weight = packed || c == kY ? at : w * h + y * (w / 2) + x;
    return {p.image[at], p.bgWeight[weight], p.fgWeight[weight]};
  }

  // a and b are eighths of the way to the right and down.
  Sample Between(Component c, int x, int y, int a, int b) const {
    // The four shares add up to 64 and the result is truncated: halfway between 10 and 13 gives
    // 11. The weights are interpolated just like the values.
    const auto mix = [&](int Sample::*part) {
      return ((At(c, x, y).*part * (8 - a) + At(c, x + 1, y).*part * a) * (8 - b) +
              (At(c, x, y + 1).*part * (8 - a) + At(c, x + 1, y + 1).*part * a) * b) /
             64;
    };
    return {mix(&Sample::value), mix(&Sample::bgWeight), mix(&Sample::fgWeight)};
  }

  // x and y count from the overlay's place in the background.
  uint8_t& Under(Component c, int x, int y) {
    const int top = Lines(c, p.top);
    const int line = fields ? y % 2 * Lines(c, p.bgHeight) / 2 + top / 2 + y / 2 : top + y;
    return picture[Address(p.bgYuvType, p.bgWidth, p.bgHeight, c, Columns(c, p.left) + x, line)];
  }

  void Put(Component c, int x, int y, Sample s) {
    uint8_t& under = Under(c, x, y);
    if (p.level == 255) {
      under = s.value;
    } else if (s.bgWeight < 255) {
      // A bgWeight of 255 skips this line, because dividing by 256 would darken a sample that
      // should stay. A watermark brings its own fgWeight; a logo uses what bgWeight leaves of 255.
      under = (under * s.bgWeight + s.value * (watermark ? s.fgWeight : 255 - s.bgWeight)) / 256;
    }
  }

  // Of the second field, in samples.
  int Displacement(Component c) const {
    // A step of 12 gives 6 luma and 3 chroma samples either way, but the rounding differs: a
    // packed step of 6 gives 2 luma samples, a planar one 3.
    return packed ? Columns(c, std::abs(step) % 256 / 4 * 2) : std::abs(step) / (c == kY ? 2 : 4) % 256;
  }

  // source(x, skipped) gives a line's samples.
  void PutLine(Component c, int y, int width, bool displaced, const std::function<Sample(int, int)>& source) {
    const int n = displaced ? Displacement(c) : 0;
    // A displaced line is n samples shorter. Moving left, it is written n further right from the
    // start of the source; otherwise it keeps its place and skips the first n source samples.
    for (int x = 0; x < width - n; ++x) Put(c, step < 0 ? x + n : x, y, source(x, step < 0 ? 0 : n));
  }

  // All lengths are the overlay's.
  void Reduce(Component c, int column, int line, int width, int height, int across, int down, bool moves) {
    const int lines = Lines(c, height) / down;
    // Between fields an odd last line is dropped, so that both fields get the same number.
    for (int y = 0; y < (fields ? lines / 2 * 2 : lines); ++y) {
      PutLine(c, y, Columns(c, width) / across, moves && y % 2, [&](int x, int skipped) {
        // Samples are picked, not averaged: halving takes the second of each pair, so x = 3 reads
        // 7, while a quarter takes the first of four and reads 12.
        return At(c, Columns(c, column) + (x + skipped) * across + (across == 2), Lines(c, line) + y * down);
      });
    }
  }

  void Fixed(int across, int down) {
    int cutLeft = p.cutLeft, cutRight = p.cutRight;
    // Two pixels share one chroma sample, so an odd cut would part them.
    if (packed || (fields && across == 1)) cutLeft &= ~1;
    if (!packed && fields && across == 1) cutRight &= ~1;
    // The cuts count background pixels and are multiplied up to the overlay's. The width is then
    // rounded so that chroma, at half the width, still divides evenly by across.
    int width = std::min(w - across * (cutLeft + cutRight), across * (p.bgWidth - p.left));
    if (!packed) width &= across == 4 ? ~7 : ~3;
    const int height = std::min(h - down * (p.cutTop + p.cutBottom), down * (p.bgHeight - p.top));
    for (const Component c : {kY, kU, kV}) {
      // The last pixel of an odd packed width brings its U along.
      Reduce(c, across * cutLeft, down * p.cutTop, width + (packed && c == kU), height, across, down,
             fields || packed);
    }
  }

  void Scaled() {
    const int scaledWidth = w * p.bgWidth / p.refWidth, scaledHeight = h * p.bgHeight / p.refHeight;
    // Here the cuts apply to the scaled logo. NV12 frames need even ones.
    const int even = p.bgYuvType == IMG_YUV_NV12 && !fields ? ~1 : ~0, cutLeft = p.cutLeft & even;
    const int width = std::min(scaledWidth - cutLeft - (p.cutRight & even), p.bgWidth - p.left);
    const int height = std::min(scaledHeight - p.cutTop - p.cutBottom, p.bgHeight - p.top);
    if (width < 2 || height < 2) return;
    // Field pairs start and end on multiples of four, so that chroma also has whole pairs of
    // lines: a cutTop of 1 gives 0, 2 to 5 give 4, and 6 gives 8.
    const int first = fields ? 2 * ((p.cutTop / 2 + 1) & ~1) : p.cutTop;
    const int end = fields ? (p.cutTop + height) / 4 * 4 : p.cutTop + height;
    // Steps are in 1/65536 of a sample and truncated. 20 samples scaled to 10 give 138353, so the
    // last one falls just short of 19, at 18 and seven eighths. A single sample needs the 0 to
    // avoid dividing by 0.
    const auto stepOf = [](int size, int scaled) {
      return scaled == 1 ? 0 : ((size - 1) << 16) / (scaled - 1);
    };

    for (const Component c : {kY, kU, kV}) {
      const int stepX = stepOf(Columns(c, w), Columns(c, scaledWidth));
      const int stepY = stepOf(Lines(c, h), Lines(c, scaledHeight));
      int count = Columns(c, width);
      if (watermark && c != kY) {
        // Halves each length by itself: a scaled width of 12 with a left cut of 1 has 6 chroma
        // columns if the background has room, where half of the remaining 11 would give 5.
        count = std::min(scaledWidth / 2 - (scaledWidth - cutLeft - width) / 2 - cutLeft / 2,
                         (p.bgWidth - p.left) / 2);
      }
      for (int y = Lines(c, first); y < Lines(c, end); ++y) {
        PutLine(c, y - Lines(c, first), count, (fields || p.interlaceMode == 16) && y % 2,
                [&](int x, int skipped) {
                  const int px = (Columns(c, cutLeft) + x) * stepX, py = y * stepY;
                  return Between(c, (px >> 16) + skipped, py >> 16, px >> 13 & 7, py >> 13 & 7);
                });
      }
    }
  }

  void ScaledPacked() {
    // Here the cuts count the overlay's own pixels, before scaling.
    const int cutLeft = p.cutLeft & ~1, ownWidth = w - cutLeft - p.cutRight,
              ownHeight = h - p.cutTop - p.cutBottom;
    const int whole = p.bgWidth * ownWidth / p.refWidth, width = std::min(whole, p.bgWidth - p.left);
    const int height = std::min(ownHeight * p.bgHeight / p.refHeight, p.bgHeight - p.top);
    // Enlarging maps the last pixel to the last; reducing uses the plain ratio.
    const auto stepOf = [](int ref, int bg) {
      return ref < bg ? ((ref - 1) << 16) / (bg - 1) : (ref << 16) / bg;
    };
    const bool split = p.interlaceMode == 16;
    // Nothing at all is drawn, not even the first field, if the displaced line would have less
    // than one overlay pixel left.
    if (split && p.refWidth * (width - Displacement(kY)) / p.bgWidth < 1) return;

    for (int y = 0; y < height; ++y) {
      const bool second = split && y % 2;
      const int n = second ? Displacement(kY) : 0, half = (width - n) / 2;
      // A line is drawn as two halves that each step from 0, the right one starting this many
      // pixels into the overlay.
      const int ownHalf = (second || width < whole ? p.refWidth * (width - n) / p.bgWidth : ownWidth) / 2;
      const int from = cutLeft + (step > 0 ? n : 0), to = step < 0 ? n : 0;
      // 4096 is half of an eighth, so the vertical position is rounded to the nearest eighth,
      // while the horizontal one is truncated.
      const int py = y * stepOf(p.refHeight, p.bgHeight) + 4096, line = p.cutTop + (py >> 16);
      // The last line in use must not mix with the cut line below it; lateA does the same for the
      // last column.
      const int b = py >> 16 == ownHeight - 1 ? 0 : py >> 13 & 7;
      for (int k = 0; k < half; ++k) {
        const int px = k * stepOf(p.refWidth, p.bgWidth), i = px >> 16, a = px >> 13 & 7;
        const int lateA = 2 * i + 2 == ownWidth ? 0 : a;
        Put(kY, to + k, y, Between(kY, from + i, line, a, b));
        Put(kY, to + half + k, y, Between(kY, from + ownHalf + i, line, lateA, b));
        for (const Component c : {kU, kV}) Put(c, to / 2 + k, y, Between(c, from / 2 + i, line, lateA, b));
      }
    }
  }

  // The cell is in the overlay, and goes to (left, top).
  void Glyph(Rect cell, int left, int top, int across, int down) {
    const int columns = cell.width / across, lines = fields ? cell.height / 2 * 2 : cell.height / down;
    // The background's brightness has to be summed before any Put, which changes the samples that
    // Under returns. Between fields only the first field is summed.
    int sum = 0;
    for (int y = 0; y < lines; y += fields ? 2 : 1) {
      for (int x = 0; x < columns; ++x) sum += Under(kY, left + x, top + y);
    }
    const int divisor = cell.width * cell.height / (across == 2 ? 4 : fields ? 2 : 1);
    for (int y = 0; y < lines; ++y) {
      for (int x = 0; x < columns; ++x) {
        const int column = cell.left + x * across + (across == 2), line = cell.top + y * down;
        Sample s = At(kY, column, line);
        // Unless copied, a glyph takes one luma from the mean beneath it: 240 on a mean below 129
        // or where there is nothing to divide by, 16 on a brighter one.
        if (p.level != 255) s.value = divisor == 0 || sum / divisor < 129 ? 240 : 16;
        Put(kY, left + x, top + y, s);
        // Each packed overlay column carries one chroma sample, U when even and V when odd.
        const Component c = column % 2 ? kV : kU;
        if (packed) Put(c, (left + x) / 2, top + y, At(c, column / 2, line));
      }
    }
  }

  void Text(int across, int down) {
    const int cutLeft = packed ? p.cutLeft & ~1 : p.cutLeft;
    const int width = std::min(w - cutLeft - p.cutRight, across * (p.bgWidth - p.left)) & ~3;
    const int height = std::min(h - p.cutTop - p.cutBottom, down * (p.bgHeight - p.top));
    const uint8_t* glyph = p.glyphWidths;
    int hiddenLines = p.cutTop, usedLines = 0, top = 0, cells = 0;
    // The widths of each text line end with a 0, which the outer ++glyph steps over, so the list
    // must hold one such run for every whole lineHeight in h.
    for (int n = 0; n < h / p.lineHeight; ++n, ++glyph) {
      const int lines = std::min(std::max(p.lineHeight - hiddenLines, 0), height - usedLines);
      hiddenLines = std::max(hiddenLines - p.lineHeight, 0);
      for (int hidden = cutLeft, used = 0, left = 0; *glyph != 0; ++glyph) {
        // The left cut is used up cell by cell: a cut of 12 hides a first cell of 10 and 2 columns
        // of the next.
        const int columns = std::min(std::max(*glyph - hidden, 0), width - used);
        hidden = std::max(hidden - *glyph, 0);
        // Counts only cells with something to show; those after the thousandth are not drawn and
        // take up no room.
        if (lines <= 0 || columns <= 0 || ++cells > 1000) continue;
        Glyph({cutLeft + used, p.cutTop + usedLines, columns, lines}, left, top, across, down);
        used += columns, left += columns / across;
      }
      usedLines += lines, top += fields ? lines / 2 * 2 : lines / down;
    }
    if (packed) return;
    // Planar chroma is reduced as one block for the whole text, without displacing the second
    // field.
    for (const Component c : {kU, kV}) Reduce(c, cutLeft, p.cutTop, width, height, across, down, false);
  }

  // Must stay ahead of w, h, packed and fields, which are initialised from it.
  const ImgLogoParam p;
  const bool watermark;
  const int step;
  Buffer& picture;
  const int w = p.logoWidth, h = p.logoHeight;
  const bool packed = IsPacked(p.bgYuvType), fields = p.imageType == IMG_IMAGE_FIELD_PAIR;
};

}  // namespace

size_t PictureBytes(uint32_t yuvType, int width, int height) {
  // Planar chroma is rounded down in each direction: 5 x 5 takes 25 + 2 * 4 = 33 bytes.
  return IsPacked(yuvType) ? 2 * width * height : width * height + 2 * (width / 2) * (height / 2);
}

NoiseOverlay::NoiseOverlay(uint32_t yuvType, int width, int height, uint64_t seed)
    : image(Buffer::Random(PictureBytes(yuvType, width, height), seed)),
      fgWeight(Buffer::Random(image.size() - (IsPacked(yuvType) ? 0 : (width / 2) * (height / 2)), seed + 1)),
      bgWeight(Buffer::Random(fgWeight.size(), seed + 2)) {
  // Raises the weights so that 192 and up become 255, about a quarter of them, which gives the
  // untouched samples in Put enough cases.
  for (uint8_t& weight : bgWeight) weight = std::min(weight * 4 / 3, 255);
}

ImgLogoPlanes PlanesOf(Buffer& picture, const ImgLogoParam& p) {
  if (IsPacked(p.bgYuvType)) return {picture.data()};
  uint8_t* u = picture.data() + p.bgWidth * p.bgHeight;
  // NV12 keeps U and V in one plane, so it has no third pointer.
  return {picture.data(), u, p.bgYuvType == IMG_YUV_I420 ? u + p.bgWidth * p.bgHeight / 4 : nullptr};
}

void DrawModel(const ImgLogoParam& p, bool watermark, int step, Buffer& picture) {
  Model(p, watermark, step, picture).Draw();
}

}  // namespace ormix::test
