// Cache hints. A macroblock touches some forty rows of each picture, more streams than a processor follows
// by itself. Each macroblock therefore asks for its share of the lines that later ones will need.
//
// Whatever does nothing but prefetch must be inlined: GCC finds no effect in it and drops the call.
#pragma once

#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>

namespace ormix::h264 {

inline constexpr ptrdiff_t kCacheLine = 64;

// The address may lie outside the plane, so it is not formed as a pointer into it.
template <auto kHint>
[[gnu::always_inline]] inline void Prefetch(const uint8_t* plane, ptrdiff_t offset) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(plane) + static_cast<uintptr_t>(offset);
  _mm_prefetch(reinterpret_cast<const char*>(address), kHint);  // NOLINT(performance-no-int-to-ptr)
}

// `Picture` has the planes y, cb and cr. Both functions serve the macroblock in column `mbX`, and the 16 luma
// rows from `top` on.

// Into the first-level cache, the next line right of column `left`. A line is as wide as four macroblocks of
// luma or eight of chroma, which take turns with its rows.
template <class Picture>
[[gnu::always_inline]] inline void PrefetchRight(const Picture& picture, ptrdiff_t lumaStride, ptrdiff_t mbX,
                                                 ptrdiff_t left, ptrdiff_t top) {
  const ptrdiff_t luma = (top + 4 * (mbX & 3)) * lumaStride + left + kCacheLine + 32;
  for (ptrdiff_t row = 0; row < 4; ++row) Prefetch<_MM_HINT_T0>(picture.y, luma + row * lumaStride);
  const ptrdiff_t chroma = ((top >> 1) + (mbX & 7)) * (lumaStride >> 1) + (left >> 1) + kCacheLine + 16;
  Prefetch<_MM_HINT_T0>(picture.cb, chroma);
  Prefetch<_MM_HINT_T0>(picture.cr, chroma);
}

// Into the second-level cache, the whole rows in the order of their addresses, which memory serves fastest.
// Only the rows of a frame follow each other so.
template <class Picture>
[[gnu::always_inline]] inline void PrefetchRows(const Picture& picture, ptrdiff_t lumaStride, ptrdiff_t mbX,
                                                ptrdiff_t top) {
  const ptrdiff_t luma = top * lumaStride + 4 * kCacheLine * mbX;
  for (ptrdiff_t line = 0; line < 4; ++line) Prefetch<_MM_HINT_T1>(picture.y, luma + line * kCacheLine);
  Prefetch<_MM_HINT_T1>(picture.cb, luma >> 2);
  Prefetch<_MM_HINT_T1>(picture.cr, luma >> 2);
}

}  // namespace ormix::h264
