// A slow model of the resizer, sample by sample, that shares no code with it; and pictures to try it on.
#pragma once

#include <vector>

#include "ormix/scale.h"
#include "support/buffer.h"

namespace ormix::test {

// A picture in one buffer that ends with its last sample.
struct TestPicture {
  // With ownChromaStride the descriptor gives every plane; without, the picture is contiguous.
  TestPicture(uint32_t type, int pictureWidth, int pictureHeight, int padding = 0,
              bool ownChromaStride = false, uint64_t seed = 1);

  // Component 0 is Y, 1 is U and 2 is V; x and y count its samples.
  size_t Offset(int component, int x, int y) const;
  uint8_t& At(int component, int x, int y) { return bytes[Offset(component, x, y)]; }
  ImgPicture Descriptor();

  uint32_t yuvType;
  int width, height, stride, chromaStride;
  bool givesChroma;
  Buffer bytes;
};

enum class Method {
  kMove,    // no resampling
  kPlanes,  // bilinear, each plane on its own
  kNearest,
  kFromPacked,  // bilinear
  kToPacked,    // bilinear
};

enum class Fields {
  kWhole,
  kEach,
  kFirst,
  kWoven,  // a source pair becomes a frame, and that is converted
  kDealt,  // the frame is converted, and then becomes a pair
};

struct Recipe {
  Method method;
  Fields fields;
  bool centre704 = false;
};

// Changes in dst what the plain or the SSSE3 member should.
void ModelResize(const ImgResizerParam& p, Recipe recipe, bool ssse3, const TestPicture& src,
                 TestPicture& dst);

struct Format {
  uint32_t yuvType;
  int width, height;
  uint32_t imageType = IMG_IMAGE_FRAME;
};

constexpr ImgResizerParam Record(Format from, Format to) {
  return {.srcWidth = from.width,
          .srcHeight = from.height,
          .srcYuvType = from.yuvType,
          .srcImageType = from.imageType,
          .dstWidth = to.width,
          .dstHeight = to.height,
          .dstYuvType = to.yuvType,
          .dstImageType = to.imageType};
}

}  // namespace ormix::test
