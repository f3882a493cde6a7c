// An instance of the H.264 decoder.
#pragma once

#include <cstdint>
#include <span>

#include "frame/status.h"
#include "frame/video_manage.h"
#include "h264dec/stream/access_unit.h"
#include "h264dec/stream/context_ring.h"
#include "h264dec/stream/picture_output.h"
#include "ormix/decode.h"

namespace ormix::h264 {

struct H264DecHandle {
  VideoManageHandle* mem;
  uint32_t decoderType, reserved;  // as given at open, like the size
  uint32_t maxWidth, maxHeight;
  bool digestCheck;
  VidExtCodingMode codingModeRecord;

  std::span<uint8_t> bitstream;  // the current input as NAL records
  StreamHeaders headers;
  ContextRing ring;
  PictureWriter writer;

  Status ReleaseParts();
};

// kOk when a picture was written, else VID_NO_PICTURE. A picture may be written together with an error.
Status H264DecProcess(H264DecHandle* handle, const VidDecInput* in, VidDecOutput* out);

}  // namespace ormix::h264
