// The SSE2 pixelation kernels.
#include "dsp/sse2.h"
#include "imagelib/compose/mosaic_kernels.h"

namespace ormix {
namespace {

// Supplies the SSE2 run for the shared pixelation walk: the first pixel's luma is blended over the
// run in steps of sixteen bytes, then eight, then singly.
struct Sse2Run {
  template <int32_t kPixelBytes>
  static void Flatten(uint8_t* start, ptrdiff_t pixels) {
    const uint8_t value = start[kPixelBytes - 1];
    const __m128i values = _mm_set1_epi8(static_cast<char>(value));
    // In a little-endian word 0xFF00 selects the odd byte, which is UYVY's luma, so chroma is
    // written back unchanged.
    const __m128i isLuma = _mm_set1_epi16(kPixelBytes == 1 ? -1 : static_cast<int16_t>(0xFF00));
    const ptrdiff_t bytes = pixels * kPixelBytes;
    ptrdiff_t x = 0;
    for (; x + 16 <= bytes; x += 16) Store16(start + x, Select(isLuma, values, Load16(start + x)));
    if (x + 8 <= bytes) {
      Store8(start + x, Select(isLuma, values, Load8(start + x)));
      x += 8;
    }
    for (x += kPixelBytes - 1; x < bytes; x += kPixelBytes) start[x] = value;
  }
};

}  // namespace

ImgMosaicKernelTable ImgMosaicKernelsSse2() { return MakeMosaicKernels<Sse2Run>(); }

}  // namespace ormix
