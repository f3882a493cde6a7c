// Logos at their own size, at half of it and at a quarter. Cuts count background pixels.
#include "imagelib/overlay/logo_planes.h"

namespace ormix {
namespace {

Patch VisiblePatch(const ImgLogoParam& p, Reduction reduction) {
  const bool packed = IsPacked(p.bgYuvType);
  const bool wholePairs = !packed && reduction.across == 1 && p.imageType == IMG_IMAGE_FIELD_PAIR;
  const int64_t cutLeft = packed || wholePairs ? p.cutLeft & ~1 : p.cutLeft;
  const int64_t cutRight = wholePairs ? p.cutRight & ~1 : p.cutRight;

  int32_t width = Fit(p.logoWidth / reduction.across - cutLeft - cutRight, p.bgWidth - p.left);
  if (!packed) width &= reduction.across == 1 ? ~3 : ~1;
  const int32_t height =
      Fit(int64_t{p.logoHeight} / reduction.down - p.cutTop - p.cutBottom, p.bgHeight - p.top);
  return {{p.left, p.top, width, height}, cutLeft * reduction.across, int64_t{p.cutTop} * reduction.down};
}

}  // namespace

void ImgLogoBlend(const ImgPicture& background, Overlay& overlay) {
  const ImgLogoParam& p = overlay.param;
  const Canvas main = MainCanvas(background, overlay);
  Patch patch = VisiblePatch(p, overlay.reduction);

  if (IsPacked(p.bgYuvType)) {
    // A packed frame is taken for two fields, whatever its interlace mode.
    patch.rect.left *= 2;
    patch.rect.width *= 2;
    patch.column *= 2;
    return BlendPatch(main, patch, {}, overlay.motion.Track(p).PackedBytes());
  }

  const FieldShift shift = main.fieldPair ? overlay.motion.Track(p) : FieldShift{};
  BlendPatch(main, patch, overlay.reduction, shift.Luma());
  ForEachChromaCanvas(background, overlay, [&](const Canvas& chroma) {
    BlendPatch(chroma, patch.Chroma(), overlay.reduction, shift.Chroma());
  });
}

}  // namespace ormix
