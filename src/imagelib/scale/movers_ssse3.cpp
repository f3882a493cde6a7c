// The SSSE3 movers of packed lines. Lines shorter than a block go to the plain ones.
#include <tmmintrin.h>

#include "imagelib/scale/blocks_sse2.h"
#include "imagelib/scale/movers.h"

namespace ormix::scale {
namespace {

// Eight packed pixels as 8 Y, 4 U and 4 V.
template <Packing kPacking>
__m128i LoadSorted(const uint8_t* packed) {
  // Each entry names the input byte that lands at its place. In UYVY the luma is at the odd bytes,
  // U at 0, 4, 8, 12 and V at 2, 6, 10, 14.
  const __m128i order = kPacking == Packing::kUyvy
                            ? _mm_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14)
                            : _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15);
  return _mm_shuffle_epi8(Load16(packed), order);
}

}  // namespace

template <Packing kPacking>
void Ssse3Movers::Pack(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* packed,
                       int32_t pixels) {
  // The interleaving below puts chroma in the lower byte of each pixel, which is the UYVY order.
  // YUYV would need the operands of both unpacks exchanged.
  static_assert(kPacking == Packing::kUyvy);
  // A block takes 16 U and 16 V, which go with 32 pixels.
  if (pixels < 32) return PlainMovers::Pack<kPacking>(y, u, v, packed, pixels);
  // The position counts chroma samples, so luma is read from twice and packed bytes are written
  // from four times its value.
  ForBlocks<16>(pixels / 2, [=](ptrdiff_t pair) {
    const auto store = [&](ptrdiff_t x, __m128i chroma) {
      const __m128i luma = Load16(y + x);
      Store16(packed + 2 * x, _mm_unpacklo_epi8(chroma, luma));
      Store16(packed + 2 * x + 16, _mm_unpackhi_epi8(chroma, luma));
    };
    const __m128i us = Load16(u + pair), vs = Load16(v + pair);
    // U0 V0 U1 V1 and so on is one chroma byte for each pixel. The low half belongs to the first
    // 16 luma samples, the high half to the next 16.
    store(2 * pair, _mm_unpacklo_epi8(us, vs));
    store(2 * pair + 16, _mm_unpackhi_epi8(us, vs));
  });
}

template <Packing kPacking>
void Ssse3Movers::Unpack(const uint8_t* packed, uint8_t* y, uint8_t* u, uint8_t* v, int32_t pixels) {
  if (pixels < 16) return PlainMovers::Unpack<kPacking>(packed, y, u, v, pixels);
  ForBlocks<8>(pixels / 2, [=](ptrdiff_t pair) {
    const __m128i first = LoadSorted<kPacking>(packed + 4 * pair),
                  second = LoadSorted<kPacking>(packed + 4 * pair + 16);
    // The upper halves hold 4 U and 4 V each. Interleaving them by four bytes gives U0 to U7 in
    // the low half and V0 to V7 in the high half.
    const __m128i chroma = _mm_unpackhi_epi32(first, second);
    Store16(y + 2 * pair, _mm_unpacklo_epi64(first, second));
    Store8(u + pair, chroma);
    Store8(v + pair, _mm_unpackhi_epi64(chroma, chroma));
  });
}

template <Packing kPacking>
void Ssse3Movers::UnpackLuma(const uint8_t* packed, uint8_t* y, int32_t pixels) {
  if (pixels < 16) return PlainMovers::UnpackLuma<kPacking>(packed, y, pixels);
  ForBlocks<16>(pixels, [=](ptrdiff_t x) {
    // The low halves of two sorted blocks are 16 luma samples in order; the chroma above them is
    // dropped.
    Store16(y + x, _mm_unpacklo_epi64(LoadSorted<kPacking>(packed + 2 * x),
                                      LoadSorted<kPacking>(packed + 2 * x + 16)));
  });
}

template void Ssse3Movers::Pack<Packing::kUyvy>(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                                int32_t);
template void Ssse3Movers::Unpack<Packing::kUyvy>(const uint8_t*, uint8_t*, uint8_t*, uint8_t*, int32_t);
template void Ssse3Movers::Unpack<Packing::kYuyv>(const uint8_t*, uint8_t*, uint8_t*, uint8_t*, int32_t);
template void Ssse3Movers::UnpackLuma<Packing::kUyvy>(const uint8_t*, uint8_t*, int32_t);
template void Ssse3Movers::UnpackLuma<Packing::kYuyv>(const uint8_t*, uint8_t*, int32_t);

}  // namespace ormix::scale
