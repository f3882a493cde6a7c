// Writes a finished picture into the caller's buffer as I420: cropped, and interleaved or deinterlaced.
#pragma once

#include <cstdint>
#include <optional>

#include "dsp/plane.h"
#include "frame/status.h"
#include "frame/video_manage.h"
#include "h264dec/stream/h264dec_dpb.h"
#include "ormix/decode.h"

namespace ormix::h264 {

// Zeroed memory is a writer that never deinterlaces.
class PictureWriter {
 public:
  // Sizes are the largest picture's, in whole macroblocks' worth of samples.
  static uint64_t DeinterlaceBytes(uint64_t width, uint64_t height);
  Status TakeDeinterlaceBuffers(VideoManageHandle* mem, uint64_t width, uint64_t height);
  void FreeDeinterlaceBuffers(VideoManageHandle* mem);
  bool CanDeinterlace() const { return lineBuffer_ && previousField_; }

  // A bad mode switches deinterlacing off.
  Status SetDeinterlace(const VidExtDeinterlace& record);

  // Fills the output's buffer and the fields that describe the picture. `deinterlaceFlag` is the call's.
  void H264DecOutputPicture(const H264DecPicture& picture, bool deinterlaceFlag, VidDecOutput* out);

 private:
  void WritePlane(ConstPlane src, Plane dst, bool stackedFields, std::optional<uint32_t> mode) const;

  uint8_t* lineBuffer_;
  uint8_t* previousField_;
  std::optional<uint32_t> mode_;  // the slot of the deinterlacer table for luma
  bool standardSizes_;            // deinterlace them without being asked by the call
};

}  // namespace ormix::h264
