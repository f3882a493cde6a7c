// Cropping, field interleaving and the choice of deinterlacer.
#include "h264dec/stream/picture_output.h"

#include <cstring>

#include "dsp/picture.h"
#include "frame/handle.h"
#include "imagelib/filter/deinterlacers.h"

namespace ormix::h264 {
namespace {

// Writes a decoded picture into the caller's buffer as cropped, tightly packed I420, with
// separately stored fields woven together or both fields run through a deinterlacer.
// H264DecOutputPicture decides once for the picture and hands each plane to WritePlane.
// SetDeinterlace sets the mode that this decision uses, and TakeDeinterlaceBuffers provides the
// two work buffers that the deinterlacer calls share.
constexpr int32_t kAlignment = 16;
constexpr uint32_t kChromaMode = kDeinterlaceMedian;
constexpr uint32_t kBestMode = kDeinterlacePreviousField;

constexpr uint64_t LineBufferBytes(uint64_t width) { return kDeinterlaceWorkRows * width; }
// One luma field, half the lines at full width: 720 x 576 gives 360 * 576 = 207,360 bytes, the
// same as 720 * 288.
constexpr uint64_t FieldBytes(uint64_t width, uint64_t height) { return width / 2 * height; }

// 1920 x 1080 is not among them.
bool IsStandardSize(const CropWindow& crop) {
  return (IsOneOf(crop.width, 720, 704, 352) && IsOneOf(crop.height, 576, 480)) ||
         (crop.width == 1920 && crop.height == 1088);
}

ConstYuvPlanes Cropped(const PictureView& frame, const CropWindow& crop) {
  const auto plane = [&](const uint8_t* data, ptrdiff_t stride, int shift) {
    // Halving for chroma is exact because crop values are even: left 8 and width 704 become 4 and
    // 352.
    return ConstPlane{data, stride}.Crop(
        {crop.left >> shift, crop.top >> shift, crop.width >> shift, crop.height >> shift});
  };
  return {plane(frame.y, frame.lumaStride, 0), plane(frame.cb, frame.chromaStride, 1),
          plane(frame.cr, frame.chromaStride, 1)};
}

}  // namespace

uint64_t PictureWriter::DeinterlaceBytes(uint64_t width, uint64_t height) {
  // Has to mirror TakeDeinterlaceBuffers in sizes and alignment, or the cost does not match what
  // is taken.
  return PoolCost(LineBufferBytes(width), kAlignment) + PoolCost(FieldBytes(width, height), kAlignment);
}

Status PictureWriter::TakeDeinterlaceBuffers(VideoManageHandle* mem, uint64_t width, uint64_t height) {
  lineBuffer_ = TakeArray<uint8_t>(mem, LineBufferBytes(width), kAlignment);
  if (!lineBuffer_) return ERR_VID_H264DEC_SLOWMEM_PERSIST_DI_TMPBUF;
  previousField_ = TakeArray<uint8_t>(mem, FieldBytes(width, height), kAlignment);
  if (!previousField_) return ERR_VID_H264DEC_SLOW_MEM_DI_PREFIELD_BUF;
  std::memset(previousField_, 0, FieldBytes(width, height));
  return kOk;
}

void PictureWriter::FreeDeinterlaceBuffers(VideoManageHandle* mem) {
  // Either pointer may be null, as TakeDeinterlaceBuffers can stop after a failed allocation.
  if (lineBuffer_) VideoManageFree(mem, lineBuffer_);
  if (previousField_) VideoManageFree(mem, previousField_);
}

Status PictureWriter::SetDeinterlace(const VidExtDeinterlace& record) {
  standardSizes_ = record.standardSizes == 1;
  // Cleared before the check, so a refused mode leaves none set, and pictures are copied plainly
  // until a deinterlaceFlag or a valid record sets one.
  mode_.reset();
  if (record.mode > kBestMode) return ERR_VID_H264DEC_DI_MODE;
  mode_ = record.mode;
  return kOk;
}

void PictureWriter::H264DecOutputPicture(const H264DecPicture& picture, bool deinterlaceFlag,
                                         VidDecOutput* out) {
  const Presentation& shown = picture.presentation;
  // The flag also stands in for standardSizes_ below, and the mode it sets stays for later
  // pictures.
  if (deinterlaceFlag) mode_ = kBestMode;
  const bool deinterlace = (deinterlaceFlag || standardSizes_) && IsStandardSize(shown.crop) &&
                           !shown.halfHeight && mode_ && CanDeinterlace();
  const std::optional<uint32_t> lumaMode = deinterlace ? mode_ : std::nullopt;
  const std::optional<uint32_t> chromaMode = deinterlace ? std::optional(kChromaMode) : std::nullopt;

  const ConstYuvPlanes src = Cropped(picture.memory.frame, shown.crop);
  const YuvPlanes dst = TightI420(out->picture, shown.crop.width, shown.crop.height);
  WritePlane(src.y, dst.y, shown.stackedFields, lumaMode);
  WritePlane(src.u, dst.u, shown.stackedFields, chromaMode);
  WritePlane(src.v, dst.v, shown.stackedFields, chromaMode);

  constexpr uint32_t kTypes[] = {VID_PICTURE_P, VID_PICTURE_B, VID_PICTURE_I};
  out->width = static_cast<uint32_t>(shown.crop.width);
  out->height = static_cast<uint32_t>(shown.crop.height);
  out->pictureType = kTypes[shown.type];
  out->writtenImageType = IMG_IMAGE_FRAME;
  out->timeStamp = shown.timeStamp;
}

void PictureWriter::WritePlane(ConstPlane src, Plane dst, bool stackedFields,
                               std::optional<uint32_t> mode) const {
  const auto field = [&](int32_t parity) {
    return stackedFields ? src.StackedField(parity) : src.Field(parity);
  };
  if (mode) {
    // Output rows alternate between the fields, hence the starts at rows 0 and 1 with twice the
    // stride.
    VidDecDeinterlaceTable()[*mode](field(0).data, field(1).data, field(0).stride, dst.Row(0), dst.Row(1),
                                    2 * dst.stride, dst.width, dst.height, lineBuffer_, previousField_, 0);
  } else if (stackedFields) {
    // Rounds an odd height down: a crop height of 1078 gives 539 chroma rows, of which 538 form
    // pairs and the last is copied alone.
    const Plane pairs = dst.Rows(0, dst.height & ~1);
    CopyPlane(field(0), pairs.Field(0));
    CopyPlane(field(1), pairs.Field(1));
    // A chroma plane may have one row that belongs to neither field.
    if (pairs.height < dst.height) CopyPlane(src.Rows(pairs.height, 1), dst.Rows(pairs.height, 1));
  } else {
    CopyPlane(src, dst);
  }
}

}  // namespace ormix::h264
