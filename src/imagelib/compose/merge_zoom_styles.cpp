// Margins place a picture in its cell; fills and cuts give it its style.
#include "imagelib/compose/merge_zoom_styles.h"

#include "dsp/picture.h"

namespace ormix {
namespace {

// The two sides' shares of a surplus. Both are even; the near one may get a little more.
constexpr int32_t NearShare(int64_t surplus) { return static_cast<int32_t>(surplus / 2 + 1) & ~1; }
// The two add up to the surplus rounded down to an even number: 10 splits into 6 and 4, 8 into 4
// and 4, and 7 into 4 and 2.
constexpr int32_t FarShare(int64_t surplus) { return static_cast<int32_t>(surplus / 2) & ~1; }

// (shown - kept) * size / shown, without that product, which an extreme aspect takes past 64 bits.
constexpr int64_t CutAway(int64_t size, int64_t shown, int64_t kept) {
  // The kept part is rounded up, so the cut is rounded down: of size 100 with 200 of 300 shown, 67
  // are kept and 33 cut.
  return size - (kept * size + shown - 1) / shown;
}

// Refers to the input without copying it, so it must not outlive it. The three methods set just
// the fills or cuts they need and rely on the rest of the record being zero.
struct Placement {
  const ImgMergeZoomInput& input;
  Rect cell;
  int32_t srcFields, dstFields;  // 2 where the resizer sees one field of the picture, else 1
  int64_t shownHeight;           // of the picture when it has the cell's width
  int64_t shownWidth;            // of the picture when it has the cell's height

  // Puts equal bars on the axis where the picture falls short. A 16:9 picture in a 720 by 576 cell
  // is 405 lines high; the surplus of 171 gives bars of 86 lines, or of 42 in each field of a
  // field pair.
  void Fit(ImgResizerParam& r) const {
    if (shownHeight <= cell.height) {
      r.fillTop = r.fillBottom = NearShare((cell.height - shownHeight) / dstFields);
    } else {
      r.fillLeft = r.fillRight = NearShare(cell.width - shownWidth);
    }
  }

  // Cuts the axis that Fit would leave full. For a 720 wide 16:9 input in that same cell,
  // shownWidth is 1024, CutAway gives 213, and 106 columns go from each side.
  void Cut(ImgResizerParam& r) const {
    if (shownHeight >= cell.height) {
      // Rounded down to whole lines of each field, so 145 hidden lines count as 144 when there are
      // two.
      const int64_t hidden = (shownHeight - cell.height) / srcFields * srcFields;
      r.cutTop = r.cutBottom =
          NearShare(CutAway(input.height, shownHeight, shownHeight - hidden) / srcFields);
    } else {
      r.cutLeft = r.cutRight = NearShare(CutAway(input.width, shownWidth, cell.width));
    }
  }

  void Native(ImgResizerParam& r) const {
    const auto share = [](int32_t surplus, int32_t& nearSide, int32_t& farSide) {
      // On each axis one of the two opposite surpluses is zero or negative, so an axis gets fills
      // or cuts but not both.
      if (surplus <= 0) return;
      nearSide = NearShare(surplus);
      farSide = FarShare(surplus);
    };
    share(cell.width - input.width, r.fillLeft, r.fillRight);
    share(input.width - cell.width, r.cutLeft, r.cutRight);
    share((cell.height - input.height) / dstFields, r.fillTop, r.fillBottom);
    share((input.height - cell.height) / srcFields, r.cutTop, r.cutBottom);
  }
};

Placement Place(const ImgMergeZoomParam& background, const ImgMergeZoomInput& input, Rect cell) {
  // One zero is enough to drop the given aspect, which also keeps the divisions below from
  // dividing by it.
  const bool ownAspect = input.aspectWidth == 0 || input.aspectHeight == 0;
  const int64_t across = ownAspect ? input.width : input.aspectWidth;
  const int64_t down = ownAspect ? input.height : input.aspectHeight;
  const int32_t dstFields = background.bgImageType == IMG_IMAGE_FIELD_PAIR ? 2 : 1;
  // A field-pair background is filled a field at a time, so even a frame input is then taken as
  // two fields.
  const int32_t srcFields = input.imageType == IMG_IMAGE_FIELD_PAIR ? 2 : dstFields;
  return {input, cell, srcFields, dstFields, cell.width * down / across, cell.height * across / down};
}

}  // namespace

void ImgMergeZoomResolveStyle(ImgMergeZoomInput& input, Rect cell) {
  if (input.zoomStyle != IMG_MERGE_ZOOM_AUTO) return;
  const bool fits = input.width <= cell.width && input.height <= cell.height;
  input.zoomStyle = fits ? IMG_MERGE_ZOOM_NATIVE : IMG_MERGE_ZOOM_FIT;
  // With the aspect cleared, Place falls back on the input's own width and height.
  input.aspectWidth = input.aspectHeight = 0;
}

ImgResizerParam ImgMergeZoomResizerParam(const ImgMergeZoomParam& background, const ImgMergeZoomInput& input,
                                         Rect cell) {
  const Placement placement = Place(background, input, cell);
  const bool interleaved = input.imageType == IMG_IMAGE_INTERLEAVED && placement.dstFields == 1;
  const int32_t linesBelow = background.bgHeight - cell.top - cell.height;

  ImgResizerParam r{};
  r.srcWidth = input.width;
  r.srcHeight = input.height / placement.srcFields;
  r.srcYuvType = input.yuvType;
  r.srcImageType = interleaved ? IMG_IMAGE_INTERLEAVED : IMG_IMAGE_FRAME;
  r.dstWidth = background.bgWidth;
  r.dstHeight = background.bgHeight / placement.dstFields;
  r.dstYuvType = background.bgYuvType;
  r.dstImageType = IMG_IMAGE_FRAME;
  // The cell's position counts frame lines, so for a field pair it is halved and kept even: with
  // 10 lines above and 466 below a 100-line cell in 576, the margins are 6 and 232 of 288, which
  // leaves 50.
  r.marginTop = placement.dstFields == 1 ? cell.top : NearShare(cell.top);
  r.marginBottom = placement.dstFields == 1 ? linesBelow : FarShare(linesBelow);
  r.marginLeft = cell.left;
  r.marginRight = background.bgWidth - cell.left - cell.width;
  r.fillY = kBarBlack.y;
  r.fillU = kBarBlack.u;
  r.fillV = kBarBlack.v;

  if (input.zoomStyle == IMG_MERGE_ZOOM_FIT) placement.Fit(r);
  if (input.zoomStyle == IMG_MERGE_ZOOM_CUT) placement.Cut(r);
  if (input.zoomStyle == IMG_MERGE_ZOOM_NATIVE) placement.Native(r);
  return r;
}

}  // namespace ormix
