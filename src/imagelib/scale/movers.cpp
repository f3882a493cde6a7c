// The plain movers, written so that compilers can vectorise them.
#include "imagelib/scale/movers.h"

#include <numeric>

namespace ormix::scale {

// Paints planes, adds up samples and converts lines between planar, packed and paired layouts one
// sample at a time, in static functions that share no state. Fill and Sum walk a plane line by
// line, while the others take a single line and a count. The SSE2 and SSSE3 movers hand their
// narrow lines to these loops, and the SSE2 sum its last columns, so a change in the result here
// must be made there too.
void PlainMovers::Fill(Plane dst, uint32_t pattern) {
  // Takes the pattern's low byte first: 0x80108010 paints 0x10, 0x80, 0x10, 0x80.
  for (int32_t x = 0; x < dst.width; ++x) dst.data[x] = static_cast<uint8_t>(pattern >> (x % 4 * 8));
  for (int32_t y = 1; y < dst.height; ++y) std::memcpy(dst.Row(y), dst.data, dst.width);
}

uint64_t PlainMovers::Sum(ConstPlane src) {
  uint64_t sum = 0;
  // Each line is summed in 32 bits, enough for 16 million samples of 255, before it joins the
  // 64-bit total.
  for (int32_t y = 0; y < src.height; ++y)
    sum += std::accumulate(src.Row(y), src.Row(y) + src.width, uint32_t{0});
  return sum;
}

template <Packing kPacking>
void PlainMovers::Pack(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* __restrict packed,
                       int32_t pixels) {
  constexpr int32_t kLuma = LumaByte(kPacking), kChroma = 1 - kLuma;
  // Two pixels share one U and one V in four bytes. In UYVY, pair 1 fills bytes 4 to 7 with U1,
  // Y2, V1, Y3.
  for (ptrdiff_t pair = 0; pair < pixels / 2; ++pair) {
    packed[4 * pair + kLuma] = y[2 * pair];
    packed[4 * pair + kChroma] = u[pair];
    packed[4 * pair + 2 + kLuma] = y[2 * pair + 1];
    packed[4 * pair + 2 + kChroma] = v[pair];
  }
}

template <Packing kPacking>
void PlainMovers::Unpack(const uint8_t* packed, uint8_t* y, uint8_t* __restrict u, uint8_t* __restrict v,
                         int32_t pixels) {
  constexpr int32_t kChroma = 1 - LumaByte(kPacking);
  UnpackLuma<kPacking>(packed, y, pixels);
  for (ptrdiff_t pair = 0; pair < pixels / 2; ++pair) {
    u[pair] = packed[4 * pair + kChroma];
    v[pair] = packed[4 * pair + 2 + kChroma];
  }
}

template <Packing kPacking>
void PlainMovers::UnpackLuma(const uint8_t* packed, uint8_t* __restrict y, int32_t pixels) {
  for (ptrdiff_t x = 0; x < pixels; ++x) y[x] = packed[2 * x + LumaByte(kPacking)];
}

// The template bodies are in this file and not in the header, so a packing that other files use
// has to be instantiated here to link.
template void PlainMovers::Pack<Packing::kUyvy>(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                                int32_t);
template void PlainMovers::Pack<Packing::kYuyv>(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                                int32_t);
template void PlainMovers::Unpack<Packing::kUyvy>(const uint8_t*, uint8_t*, uint8_t*, uint8_t*, int32_t);
template void PlainMovers::Unpack<Packing::kYuyv>(const uint8_t*, uint8_t*, uint8_t*, uint8_t*, int32_t);
template void PlainMovers::UnpackLuma<Packing::kUyvy>(const uint8_t*, uint8_t*, int32_t);
template void PlainMovers::UnpackLuma<Packing::kYuyv>(const uint8_t*, uint8_t*, int32_t);

void PlainMovers::JoinPairs(const uint8_t* first, const uint8_t* second, uint8_t* __restrict pairs,
                            int32_t count) {
  for (ptrdiff_t x = 0; x < count; ++x) {
    pairs[2 * x] = first[x];
    pairs[2 * x + 1] = second[x];
  }
}

void PlainMovers::SplitPairs(const uint8_t* pairs, uint8_t* __restrict first, uint8_t* __restrict second,
                             int32_t count) {
  for (ptrdiff_t x = 0; x < count; ++x) {
    first[x] = pairs[2 * x];
    second[x] = pairs[2 * x + 1];
  }
}

void PlainMovers::SwapPairs(const uint8_t* pairs, uint8_t* __restrict swapped, int32_t count) {
  for (ptrdiff_t x = 0; x < count; ++x) {
    const auto pair = LoadWord<uint16_t>(pairs + 2 * x);
    // The shifts work on a promoted int, and the cast drops what passes bit 15: 0x1234 becomes
    // 0x3412.
    StoreWord(swapped + 2 * x, static_cast<uint16_t>(pair << 8 | pair >> 8));
  }
}

}  // namespace ormix::scale
