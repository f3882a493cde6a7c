// A slow model of logos and watermarks that works out every sample on its own, and overlays to try it on.
#pragma once

#include "ormix/overlay.h"
#include "support/buffer.h"

namespace ormix::test {

size_t PictureBytes(uint32_t yuvType, int width, int height);

// Exact-size buffers of noise. A quarter of the background weights are 255.
struct NoiseOverlay {
  NoiseOverlay(uint32_t yuvType, int width, int height, uint64_t seed = 1);

  Buffer image, fgWeight, bgWeight;
};

// The planes of a contiguous picture.
ImgLogoPlanes PlanesOf(Buffer& picture, const ImgLogoParam& p);

// Draws as the first picture after a setparam, with the overlay moving step pixels a picture to the left.
void DrawModel(const ImgLogoParam& p, bool watermark, int step, Buffer& picture);

}  // namespace ormix::test
