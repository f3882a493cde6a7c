// Hands decoded samples to the caller, and smooths their block edges there.
#pragma once

#include "mpeg4dec/image.h"

namespace ormix::mpeg4 {

// For one VOP. Touches nothing outside the caller's picture, whatever its size.
class PictureWriter {
 public:
  // Macroblocks whose quantiser is above the threshold are deblocked.
  PictureWriter(const Mpeg4DecKernelTable& kernels, YuvPlanes picture, int32_t deblockThreshold)
      : kernels_(kernels), picture_(picture), deblockThreshold_(deblockThreshold) {}

  // Deblocking reaches into the macroblocks left of this one and above it.
  void WriteMacroblock(const Mpeg4DecMbContext& mb) const;

  // The whole frame, as it is.
  void Mpeg4DecOutputFrame(const Mpeg4DecFrame& frame) const;

 private:
  template <int32_t kSide>
  void Copy(const Plane& plane, int32_t x, int32_t y, const uint8_t* src, ptrdiff_t srcStride) const;
  template <int32_t kSide>
  void Deblock(const Plane& plane, int32_t x, int32_t y, int32_t quantiser) const;

  const Mpeg4DecKernelTable& kernels_;
  const YuvPlanes picture_;
  const int32_t deblockThreshold_;
};

}  // namespace ormix::mpeg4
