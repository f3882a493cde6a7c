// The SSE2 line-count kernels.
#include <functional>

#include "dsp/sse2.h"
#include "imagelib/convert/pnchange_kernels.h"

namespace ormix {
namespace {

// Reads all before it writes any.
void Move64(uint8_t* to, const uint8_t* from) {
  const __m128i a = Load16(from), b = Load16(from + 16), c = Load16(from + 32), d = Load16(from + 48);
  Store16(to, a);
  Store16(to + 16, b);
  Store16(to + 32, c);
  Store16(to + 48, d);
}

struct Sse2Bytes {
  static void Move(uint8_t* to, const uint8_t* from, size_t count) {
    // Orders pointers into different buffers too, which a plain < does not promise.
    const std::less<> before;
    // A target that starts inside the source is filled from the end down; going up would overwrite
    // bytes not yet read.
    if (before(from, to) && before(to, from + count)) {
      // Count must be a multiple of 64, or end would wrap below zero and the loop would run on.
      for (size_t end = count; end > 0; end -= 64) Move64(to + end - 64, from + end - 64);
    } else {
      for (size_t i = 0; i < count; i += 64) Move64(to + i, from + i);
    }
  }

  static void Paint(uint8_t* to, uint16_t pair, size_t count) {
    const __m128i pairs = _mm_set1_epi16(static_cast<int16_t>(pair));
    for (size_t i = 0; i < count; i += 16) Store16(to + i, pairs);
  }
};

}  // namespace

ImgPnChangeKernelTable ImgPnChangeKernelsSse2() {
  return {AddBlackLines<Sse2Bytes>, DropOuterLines<Sse2Bytes>};
}

}  // namespace ormix
