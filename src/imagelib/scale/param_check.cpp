// The resizer's parameter check. Hosts see the order of its steps.
#include "imagelib/scale/planner.h"

namespace ormix::scale {
namespace {

// Checks the sizes, types, cuts, margins and fills of a record, and returns the status of the
// first test that fails or kOk. The widths come first, so CheckWidths compares yuv types that have
// not been checked yet. Bands go through one helper, AreBands, with a step that can depend on the
// yuv type and image type. Whether a kernel exists for the record is left to the planner.
constexpr int32_t kMaxWidth = 12288;
constexpr int32_t kMaxWideWidth = 49152;
constexpr int32_t kMaxSourceHeight = 32767;

bool IsYuvType(uint32_t type) {
  return IsOneOf(type, IMG_YUV_I420, IMG_YUV_YV12, IMG_YUV_NV12, IMG_YUV_NV21, IMG_YUV_I422, IMG_YUV_UYVY,
                 IMG_YUV_YUYV);
}

bool IsHeight(int32_t height, uint32_t imageType) {
  // Each field of a pair needs an even number of lines: 578 lines do for a frame, but would give
  // fields of 289.
  return height > 0 && IsMultipleOf(height, imageType == IMG_IMAGE_FIELD_PAIR ? 4 : 2);
}

// Bands at the top and bottom must cut the chroma of each field between lines.
int32_t LineStep(uint32_t yuvType, uint32_t imageType) {
  return yuvType == IMG_YUV_I420 && imageType == IMG_IMAGE_FIELD_PAIR ? 4 : 2;
}

// Whether the bands are multiples of step and leave some of size.
bool AreBands(std::initializer_list<int32_t> bands, int32_t step, int64_t size) {
  for (const int32_t band : bands) {
    if (band < 0 || !IsMultipleOf(band, step)) return false;
    // The size is 64 bits wide, so large bands cannot overflow it. Of 16 lines, bands of 8 and 6
    // leave 2 and pass, while 8 and 8 leave none and fail.
    size -= band;
  }
  return size > 0;
}

Status CheckWidths(const ImgResizerParam& p) {
  // This picks both the limit and the set of status codes. The sizes compared are the full ones,
  // before cuts and margins.
  const bool wide = (p.srcYuvType == IMG_YUV_I420 && p.dstYuvType == IMG_YUV_I420) ||
                    (p.srcWidth == p.dstWidth && p.srcHeight == p.dstHeight);
  const auto isWidth = [&](int64_t width, int32_t left, int32_t right) {
    // The limit applies to what the bands leave: a width of 12300 with a cut of 12 just meets
    // 12288. The bands themselves are judged later.
    return IsPositiveEven(width) && width - left - right <= (wide ? kMaxWideWidth : kMaxWidth);
  };
  if (!isWidth(p.srcWidth, p.cutLeft, p.cutRight))
    return wide ? ERR_IMG_RESIZER_C674X_SELF_SRCWIDTH_ILLEGAL : ERR_IMG_RESIZER_SELF_SRCWIDTH_ILLEGAL;
  if (!isWidth(p.dstWidth, p.marginLeft, p.marginRight))
    return wide ? ERR_IMG_RESIZER_C674X_SELF_DSTWIDTH_ILLEGAL : ERR_IMG_RESIZER_SELF_DSTWIDTH_ILLEGAL;
  return kOk;
}

bool AreDestinationLines(const ImgResizerParam& p) {
  // Chroma lines of interleaved I420 alternate between the fields, so two of them, or four luma
  // lines, make the smallest unit. Margins are held to the step of 2 below.
  const bool interleavedI420 = p.dstYuvType == IMG_YUV_I420 && p.dstImageType == IMG_IMAGE_INTERLEAVED &&
                               p.srcImageType == IMG_IMAGE_INTERLEAVED;
  if (interleavedI420 &&
      !(IsMultipleOf(p.dstHeight, 4) && AreBands({p.fillTop, p.fillBottom}, 4, p.dstHeight)))
    return false;
  return AreBands({p.fillTop, p.fillBottom, p.marginTop, p.marginBottom},
                  LineStep(p.dstYuvType, p.dstImageType), p.dstHeight);
}

}  // namespace

Status ImgResizerCheckParam(const ImgResizerParam& p) {
  ORMIX_TRY(CheckWidths(p));
  if (!IsHeight(p.srcHeight, p.srcImageType) || p.srcHeight > kMaxSourceHeight)
    return ERR_IMG_RESIZER_SELF_SRCHEIGHT_ILLEGAL;
  if (!IsHeight(p.dstHeight, p.dstImageType)) return ERR_IMG_RESIZER_SELF_DSTHEIGHT_ILLEGAL;
  if (!IsYuvType(p.srcYuvType)) return ERR_IMG_RESIZER_SELF_SRCYUVTYPE_ILLEGAL;
  if (!IsYuvType(p.dstYuvType)) return ERR_IMG_RESIZER_SELF_DSTYUVTYPE_ILLEGAL;
  if (!IsImageType(p.srcImageType)) return ERR_IMG_RESIZER_SELF_SRCIMAGETYPE_ILLEGAL;
  if (!IsImageType(p.dstImageType)) return ERR_IMG_RESIZER_SELF_DSTIMAGETYPE_ILLEGAL;
  // The step depends on the yuv and image types, so the bands wait until those have passed.
  if (!AreBands({p.cutTop, p.cutBottom}, LineStep(p.srcYuvType, p.srcImageType), p.srcHeight))
    return ERR_IMG_RESIZER_CUTLINE_ILLEGAL;
  if (!AreBands({p.cutLeft, p.cutRight}, 2, p.srcWidth)) return ERR_IMG_RESIZER_CUTPOINT_ILLEGAL;
  if (!AreDestinationLines(p)) return ERR_IMG_RESIZER_FILLLINE_ILLEGAL;
  // Fills and margins count together. As the width and the bands are even, at least 2 pixels
  // remain to scale to.
  if (!AreBands({p.fillLeft, p.fillRight, p.marginLeft, p.marginRight}, 2, p.dstWidth))
    return ERR_IMG_RESIZER_FILLPOINT_ILLEGAL;
  if (!InRange(p.fillY, 0, 255)) return ERR_IMG_RESIZER_YCOLOR_ILLEGAL;
  if (!InRange(p.fillU, 0, 255)) return ERR_IMG_RESIZER_UCOLOR_ILLEGAL;
  if (!InRange(p.fillV, 0, 255)) return ERR_IMG_RESIZER_VCOLOR_ILLEGAL;
  return kOk;
}

}  // namespace ormix::scale
