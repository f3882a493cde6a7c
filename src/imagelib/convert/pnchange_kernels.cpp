// The plain line-count kernels, and the choice among members.
#include "imagelib/convert/pnchange_kernels.h"

#include <cstring>

#include "dsp/plane.h"

namespace ormix {
namespace {

// Supplies plain byte moves and fills to the line-count templates, and picks the SSE2 table
// instead when the processor has it.
struct PlainBytes {
  static void Move(uint8_t* to, const uint8_t* from, size_t count) { std::memmove(to, from, count); }

  static void Paint(uint8_t* to, uint16_t pair, size_t count) {
    // Writes two bytes at a time, so count must be even.
    for (size_t i = 0; i < count; i += 2) StoreWord(to + i, pair);
  }
};

}  // namespace

ImgPnChangeKernelTable ImgPnChangeSelectKernels(CpuFeatureFlags features) {
  if (features & kCpuSse2) return ImgPnChangeKernelsSse2();
  return {AddBlackLines<PlainBytes>, DropOuterLines<PlainBytes>};
}

}  // namespace ormix
