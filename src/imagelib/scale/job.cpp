// From a caller's descriptors to the views that kernels work on, and the verdict on scene changes.
#include <cstdlib>

#include "imagelib/scale/kernels.h"

namespace ormix::scale {
namespace {

// A scene changes when the means move by this much, summed over Y, U and V: in levels, and in 1/256 of
// themselves.
constexpr int32_t kSceneDifference = 20;
constexpr int32_t kSceneRelativeDifference = 60;

// Moves the descriptor to a corner first: the whole width of a picture may be too large for a plane's.
Picture View(ImgPicture planes, uint32_t yuvType, Rect rect) {
  const ptrdiff_t left = rect.left, top = rect.top;
  planes.y += (top * planes.yStride + left) * (IsPacked(yuvType) ? 2 : 1);
  if (!IsPacked(yuvType)) {
    const ptrdiff_t offset = (yuvType == IMG_YUV_I422 ? top : top / 2) * planes.uvStride +
                             (IsSemiPlanar(yuvType) ? left : left / 2);
    planes.u += offset;
    planes.v += offset;
  }
  return Picture::Of(planes, yuvType, rect.width, rect.height);
}

Picture CutSource(const ImgResizerParam& p, const ImgPicture& source) {
  // Each field of a pair loses half of the top cut.
  const int32_t top = p.srcImageType == IMG_IMAGE_FIELD_PAIR ? p.cutTop / 2 : p.cutTop;
  return View(CompletePicture(source, p.srcYuvType, p.srcHeight), p.srcYuvType,
              {p.cutLeft, top, p.srcWidth - p.cutLeft - p.cutRight, p.srcHeight - p.cutTop - p.cutBottom});
}

Picture FillBox(const ImgResizerParam& p, const ImgPicture& destination) {
  ImgPicture planes = CompletePicture(destination, p.dstYuvType, p.dstHeight);
  // From YUYV to NV12, callers may leave uvStride unset.
  if (p.srcYuvType == IMG_YUV_YUYV && p.dstYuvType == IMG_YUV_NV12 && planes.uvStride < p.dstWidth) {
    planes.uvStride = planes.yStride;
  }
  return View(planes, p.dstYuvType,
              {p.marginLeft, p.marginTop, p.dstWidth - p.marginLeft - p.marginRight,
               p.dstHeight - p.marginTop - p.marginBottom});
}

}  // namespace

Job::Job(const ImgResizerParam& p, const ImgPicture& source, ImgPicture& destination, YuvColour& means,
         uint8_t* fastScratch)
    : param(&p),
      src(CutSource(p, source)),
      box(FillBox(p, destination)),
      scratch(fastScratch),
      lastMean(&means),
      sceneFlag(&destination.sceneFlag) {}

Picture Job::SourceField(int32_t parity) const {
  if (param->srcImageType == IMG_IMAGE_FIELD_PAIR) {
    return src.Crop({0, parity * param->srcHeight / 2, src.Width(), src.Height() / 2});
  }
  // The fields of a 4:2:0 frame of two lines share its one chroma line.
  if (src.u.height == 1) return {src.yuvType, src.y.Field(parity), src.u, src.v};
  return src.Field(parity);
}

void Job::JudgeScene(YuvColour mean) const {
  int32_t difference = 0, relative = 0;
  for (const auto component : {&YuvColour::y, &YuvColour::u, &YuvColour::v}) {
    const int32_t change = std::abs(mean.*component - lastMean->*component);
    difference += change;
    relative += change * 256 / (mean.*component + 1);
  }
  *lastMean = mean;
  *sceneFlag = difference >= kSceneDifference && relative >= kSceneRelativeDifference;
}

}  // namespace ormix::scale
