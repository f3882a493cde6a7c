#include "fuzz/modules/fields.h"

namespace ormix::fuzz {

uint8_t Fields::Byte() {
  if (Empty()) return 0;
  const uint8_t byte = bytes_.front();
  bytes_ = bytes_.subspan(1);
  return byte;
}

uint32_t Fields::Word() {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word |= uint32_t{Byte()} << 8 * i;
  return word;
}

// Near a power of two or its negative; the highest wraps, so both ends of the range occur.
int64_t Fields::Extreme() {
  const int64_t power = int64_t{1} << Pick({31, 31, 31, 30, 29, 28, 24, 16, 15, 8, 0});
  const int64_t value = power + Pick({0, -1, -2, -4, -8, -16, 1, 2, 8});
  return Flag() ? -value : value;
}

int32_t Fields::Usually(int64_t value) {
  switch (Byte() - kFirstStray) {
    case 0: return value + 1;
    case 1: return value - 1;
    case 2: return value + static_cast<int8_t>(Byte());
    case 3: return -value;
    case 4: return 0;
    case 5: return Word();
    case 6:
    case 7: return Extreme();
    default: return value;
  }
}

int32_t Fields::Between(int64_t lowest, int64_t highest, int32_t step) {
  // A long range is spread over the byte, so that both its ends are still reached.
  const int64_t steps = std::max<int64_t>(highest - lowest, 0) / step, byte = Byte();
  return Usually(lowest + step * (steps < 256 ? byte % (steps + 1) : steps * byte / 255));
}

int32_t Fields::Size(int32_t step) {
  const int32_t byte = Byte();
  // Modules treat whole television formats apart, so such a width is often followed by its height.
  if ((lastSize_ == 704 || lastSize_ == 720) && byte < 128) return lastSize_ = Usually(byte % 4 ? 576 : 480);
  if (byte < 224) return lastSize_ = Usually(step * (1 + byte % (112 / step)));
  return lastSize_ = OneOf(
             {176, 240, 288, 352, 480, 576, 704, 720, 1920, 4096, 6144, 8192, 12288, 16384, 32766, 49152});
}

}  // namespace ormix::fuzz
