// Input for the noise filters: a still scene under fresh noise, with a patch that moves.
#pragma once

#include "dsp/picture.h"
#include "support/buffer.h"

namespace ormix::test {

// Tight I420. Each plane has its own amount of noise.
inline Buffer NoisyScene(int32_t width, int32_t height, int32_t noise, Random& random) {
  Buffer picture(width * height * 3 / 2);
  const YuvPlanes planes = TightI420(picture.data(), width, height);
  for (const Plane& plane : {planes.y, planes.u, planes.v}) {
    const int32_t left = random.Between(-4, plane.width), top = random.Between(-4, plane.height);
    const int32_t patch = random.OneOf({0, 255, 120});
    for (int32_t y = 0; y < plane.height; ++y) {
      for (int32_t x = 0; x < plane.width; ++x) {
        const bool covered = x >= left && x < left + 9 && y >= top && y < top + 6;
        const int32_t scene = covered ? patch : (3 * x + 5 * y) % 256;
        plane.Row(y)[x] = ClampToByte(scene + random.Between(-noise, noise));
      }
    }
    noise += 2;
  }
  return picture;
}

}  // namespace ormix::test
