// The resizer on the work that decoded pictures give it.
#include "copies.h"
#include "ormix/scale.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::bench {
namespace {

using test::Buffer;
using test::Unit;

// One end of a resize. The rows are packed, so the width also serves as the stride.
struct Format {
  uint32_t yuvType;
  int32_t width, height;
};

void Resize(benchmark::State& state, Format from, Format to) {
  const ImgResizerParam param{.srcWidth = from.width,
                              .srcHeight = from.height,
                              .srcYuvType = from.yuvType,
                              .srcImageType = IMG_IMAGE_FRAME,
                              .dstWidth = to.width,
                              .dstHeight = to.height,
                              .dstYuvType = to.yuvType,
                              .dstImageType = IMG_IMAGE_FRAME};
  Unit unit(IMG_RESIZER, param);
  // Two bytes a pixel suits UYVY, the largest of the formats used, and leaves spare room for I420
  // and NV12.
  Buffer input = Buffer::Random(from.width * from.height * 2), output(to.width * to.height * 2);
  // Just the first plane and its stride are named, so the other fields are zero. The stride is the
  // width for UYVY as well, though its rows hold two bytes a pixel.
  ImgPicture src{.y = input.data(), .yStride = from.width}, dst{.y = output.data(), .yStride = to.width};
  // One call outside the timing checks that the unit accepts these formats. The loop ignores the
  // status, so without this a refusal would be timed as if it were a very fast resize.
  if (unit.Process(&src, &dst) != kOk) return state.SkipWithError("refused");
  MeasureInCopies(state, [&] { unit.Process(&src, &dst); });
}

constexpr Format kHd{IMG_YUV_I420, 1920, 1080}, k720p{IMG_YUV_I420, 1280, 720};
constexpr Format kHdUyvy{IMG_YUV_UYVY, 1920, 1080}, kHdNv12{IMG_YUV_NV12, 1920, 1080};

BENCHMARK_CAPTURE(Resize, 1080pTo720p, kHd, k720p);
// The two directions scale differently here: 1920 to 704 is 11/30, while 1080 to 576 is 8/15.
BENCHMARK_CAPTURE(Resize, 1080pTo704x576, kHd, Format{IMG_YUV_I420, 704, 576});
// The one case that enlarges, by 8/3 across and 15/8 down.
BENCHMARK_CAPTURE(Resize, D1To1080p, Format{IMG_YUV_I420, 720, 576}, kHd);
BENCHMARK_CAPTURE(Resize, 720pToCif, k720p, Format{IMG_YUV_I420, 352, 288});
BENCHMARK_CAPTURE(Resize, 1080pToHalf, kHd, Format{IMG_YUV_I420, 960, 540});
// Size and type are the same at both ends, which gives a base to compare the others with.
BENCHMARK_CAPTURE(Resize, 1080pCopy, kHd, kHd);
// In this case and the next two the size stays the same and just the layout of the samples
// changes.
BENCHMARK_CAPTURE(Resize, 1080pToNv12, kHd, kHdNv12);
BENCHMARK_CAPTURE(Resize, 1080pToUyvy, kHd, kHdUyvy);
BENCHMARK_CAPTURE(Resize, 1080pFromUyvy, kHdUyvy, kHd);
// From here on, a change of size is combined with UYVY or NV12 at one or both ends.
BENCHMARK_CAPTURE(Resize, 1080pTo720pUyvy, kHd, Format{IMG_YUV_UYVY, 1280, 720});
BENCHMARK_CAPTURE(Resize, 1080pUyvyTo720p, kHdUyvy, k720p);
BENCHMARK_CAPTURE(Resize, 1080pNv12To720pNv12, kHdNv12, Format{IMG_YUV_NV12, 1280, 720});

}  // namespace
}  // namespace ormix::bench
