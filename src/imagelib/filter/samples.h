// The arithmetic in which the filters are defined, on single samples. sample_runs_sse2.h has it for sixteen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ormix {

// Halves go up.
constexpr int32_t Avg(int32_t a, int32_t b) { return (a + b + 1) >> 1; }

// For filters that may work in place.
inline void MoveRow(uint8_t* dst, const uint8_t* src, size_t width) {
  if (dst != src) std::memmove(dst, src, width);
}

}  // namespace ormix
