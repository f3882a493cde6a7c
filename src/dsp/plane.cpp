// Copies and fills of whole planes. A plane without padding is moved as one run.
#include "dsp/plane.h"

namespace ormix {

void CopyPlane(ConstPlane src, Plane dst) {
  if (dst.width <= 0 || dst.height <= 0) return;
  if (src.stride == dst.width && dst.stride == dst.width) {
    std::memcpy(dst.data, src.data, dst.stride * dst.height);
    return;
  }
  for (int32_t y = 0; y < dst.height; ++y) std::memcpy(dst.Row(y), src.Row(y), dst.width);
}

void FillPlane(Plane dst, uint8_t value) {
  if (dst.width <= 0 || dst.height <= 0) return;
  if (dst.stride == dst.width) {
    std::memset(dst.data, value, dst.stride * dst.height);
    return;
  }
  for (int32_t y = 0; y < dst.height; ++y) std::memset(dst.Row(y), value, dst.width);
}

}  // namespace ormix
