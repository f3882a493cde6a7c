// Logos on packed 4:2:2 frames of any size. The steps come from the sizes of the reference and the
// background, and cuts count overlay pixels. One run of positions serves four walks along a line: U, V, and
// each half of the luma.
#include "imagelib/overlay/logo_planes.h"

namespace ormix {
namespace {

// 16.16 fixed point.
constexpr int64_t Step(int64_t reference, int64_t background) {
  return reference < background ? ((reference - 1) << 16) / (background - 1) : (reference << 16) / background;
}

// What the lines of one field have in common, in pixels.
struct FieldSpan {
  int64_t column, overlayWidth;
  int32_t left, width;
};

// One line of the background and the two overlay lines around it.
struct Line {
  uint8_t* target;
  Layer upper;
  ptrdiff_t toLower;
  uint32_t lowerEighths;
};

// The samples of one component.
struct Walk {
  int32_t offset, pitch;  // bytes: of the line's first sample, and between two
  int32_t targetFirst;    // these count samples
  int64_t first, last;
  int64_t held;  // from first: the sample that is not mixed with its right neighbour
};

template <Mix kMix>
void DrawWalk(const Line line, const Walk walk, int64_t step, int32_t count) {
  uint8_t* target = line.target + walk.targetFirst * walk.pitch + walk.offset;
  for (int64_t k = 0; k < count; ++k) {
    const int64_t i = k * step >> 16, column = std::min(walk.first + i, walk.last);
    const ptrdiff_t at = column * walk.pitch + walk.offset;
    const ptrdiff_t right = column == walk.last || i == walk.held ? at : at + walk.pitch;
    const uint32_t eighths = k * step >> 13 & 7;
    // Samples in the low half of a word and weights in the high half, so that they share the multiplications.
    const auto both = [&](ptrdiff_t index) {
      return uint32_t{line.upper.samples[index]} | uint32_t{line.upper.bgWeights[index]} << 16;
    };
    const auto down = [&](ptrdiff_t index) {
      return both(index) * (8 - line.lowerEighths) + both(index + line.toLower) * line.lowerEighths;
    };
    const uint32_t sum = down(at) * (8 - eighths) + down(right) * eighths;
    uint8_t& sample = target[k * walk.pitch];
    sample = MixSample<kMix>(sample, static_cast<uint8_t>(sum >> 6), static_cast<uint8_t>(sum >> 22), 0);
  }
}

void DrawLine(const ImgLogoParam& p, const Line& line, const FieldSpan& span, int64_t visibleWidth) {
  const int32_t luma = p.bgYuvType == IMG_YUV_UYVY ? 1 : 0, u = 1 - luma, half = span.width / 2;
  const int64_t lastPixel = p.logoWidth - 1, lastPair = visibleWidth % 2 == 0 ? visibleWidth / 2 - 1 : -1;
  const Walk walks[] = {
      {luma, 2, span.left, span.column, lastPixel, -1},
      {luma, 2, span.left + half, span.column + span.overlayWidth / 2, lastPixel, lastPair},
      {u, 4, span.left / 2, span.column / 2, lastPixel / 2, lastPair},
      {u + 2, 4, span.left / 2, span.column / 2, lastPixel / 2, lastPair},
  };
  const auto draw = line.upper.mix == Mix::kCopy ? DrawWalk<Mix::kCopy> : DrawWalk<Mix::kOneWeight>;
  for (const Walk& walk : walks) draw(line, walk, Step(p.refWidth, p.bgWidth), half);
}

}  // namespace

void ImgLogoBlendPacked422Scale(const ImgPicture& background, Overlay& overlay) {
  const ImgLogoParam& p = overlay.param;
  const int32_t cutLeft = p.cutLeft & ~1;
  const int64_t visibleWidth = int64_t{p.logoWidth} - cutLeft - p.cutRight;
  const int64_t visibleHeight = int64_t{p.logoHeight} - p.cutTop - p.cutBottom;
  const int64_t unclipped = visibleWidth * p.bgWidth / p.refWidth;
  if (std::min<int64_t>(unclipped, p.bgWidth - p.left) == 0) return;
  const int32_t shift = overlay.motion.Track(p).PackedBytes() / 2;

  const auto inOverlay = [&](int32_t pixels) { return int64_t{pixels} * p.refWidth / p.bgWidth; };
  const int32_t width = Fit(unclipped, p.bgWidth - p.left);
  const FieldSpan first{cutLeft, width < unclipped ? inOverlay(width) : visibleWidth, p.left, width};
  FieldSpan second = first;
  if (p.interlaceMode == IMG_INTERLACE_FIELDS) {
    second.width -= std::abs(shift);
    second.overlayWidth = inOverlay(second.width);
    if (second.overlayWidth < 1) return;
    second.column += std::max(shift, 0);
    second.left += std::max(-shift, 0);
  }

  const Canvas canvas = MainCanvas(background, overlay);
  const int32_t height = Fit(visibleHeight * p.bgHeight / p.refHeight, p.bgHeight - p.top);
  const int64_t step = Step(p.refHeight, p.bgHeight), lastLine = p.logoHeight - 1;
  for (int32_t y = 0; y < height; ++y) {
    const int64_t position = y * step + 0x1000;  // to the nearest eighth
    const int64_t upper = std::min(p.cutTop + (position >> 16), lastLine);
    const bool isLast = upper == lastLine || position >> 16 == visibleHeight - 1;
    const Line line{canvas.plane.Row(p.top + y), canvas.layer.From(0, upper),
                    isLast ? 0 : canvas.layer.sampleStride, static_cast<uint32_t>(position >> 13 & 7)};
    DrawLine(p, line, y % 2 == 0 ? first : second, visibleWidth);
  }
}

}  // namespace ormix
