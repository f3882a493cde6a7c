// Decodes the scans of a picture into the caller's I420 buffer.
#pragma once

#include <cstdint>

#include "jpegdec/block_kernels.h"
#include "jpegdec/headers.h"

namespace ormix::jpeg {

// The decoding tables of one scan.
struct ScanTables {
  JpegDecHuffTable dc[kTableIds], ac[kTableIds];
};

struct PictureTarget {
  uint8_t* buffer;
  uint32_t maxWidth, maxHeight;  // what the buffer holds
  BlockKernels kernels;
};

// Decodes a frame, or one field into its lines of the frame. tables is work memory.
Status JpegDecDecodePicture(Headers& headers, Input input, const PictureTarget& target, ScanTables& tables);

}  // namespace ormix::jpeg
