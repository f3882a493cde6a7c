// The MPEG-4 decoder's handle.
#pragma once

#include "frame/video_manage.h"
#include "mpeg4dec/vop_decoder.h"
#include "ormix/decode.h"

namespace ormix::mpeg4 {

// Taken and checked as the H.264 decoder's are, but no picture of this decoder is deinterlaced.
struct Deinterlacing {
  void* lineBuffer;  // in the fast scratch
  uint8_t* fieldBuffer;
  VidExtDeinterlace settings;
};

struct Mpeg4DecHandle {
  VideoManageHandle* mem;
  const Mpeg4DecKernelTable* kernels;
  Layer layer;
  Vop vop;
  PictureMemory memory;
  Deinterlacing deinterlacing;

  Status ReleaseParts() const;
};

}  // namespace ormix::mpeg4
