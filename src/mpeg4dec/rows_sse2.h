// Rows of 8 or 16 samples in SSE2 registers.
#pragma once

#include "dsp/sse2.h"

namespace ormix::mpeg4 {

template <int kWidth>
__m128i LoadRow(const uint8_t* from) {
  return kWidth == 16 ? Load16(from) : Load8(from);
}

template <int kWidth>
void StoreRow(uint8_t* to, __m128i row) {
  kWidth == 16 ? Store16(to, row) : Store8(to, row);
}

// The low and the high eight bytes.
inline void StoreTwoRows(uint8_t* first, uint8_t* second, __m128i rows) {
  Store8(first, rows);
  Store8(second, _mm_unpackhi_epi64(rows, rows));
}

template <int kWidth, int kHeight>
void CopyRowsSse2(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride) {
  for (int y = 0; y < kHeight; ++y)
    StoreRow<kWidth>(dst + y * dstStride, LoadRow<kWidth>(src + y * srcStride));
}

}  // namespace ormix::mpeg4
