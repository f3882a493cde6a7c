// Status codes, and the range tests that parameter checks are written in.
#pragma once

#include <cstdint>

#include "ormix/base.h"

namespace ormix {

using Status = OrmixStatus;

inline constexpr Status kOk = ORMIX_OK;

// Returns from the calling function unless the expression gives kOk.
#define ORMIX_TRY(...)                                                                    \
  do {                                                                                    \
    if (const ::ormix::Status tried = (__VA_ARGS__); tried != ::ormix::kOk) return tried; \
  } while (false)

// All of these work in 64 bits, so no 32-bit field or sum of such fields can wrap.

constexpr bool InRange(int64_t value, int64_t lowest, int64_t highest) {
  return value >= lowest && value <= highest;
}

constexpr bool IsMultipleOf(int64_t value, int64_t step) { return value % step == 0; }

constexpr bool IsEven(int64_t value) { return IsMultipleOf(value, 2); }

constexpr bool IsPositiveEven(int64_t value, int64_t highest = INT32_MAX) {
  return InRange(value, 1, highest) && IsEven(value);
}

constexpr bool FitsWithin(int64_t start, int64_t length, int64_t limit) { return start + length <= limit; }

template <class... Choices>
constexpr bool IsOneOf(int64_t value, Choices... choices) {
  return ((value == static_cast<int64_t>(choices)) || ...);
}

// step is a power of two.
template <class T>
constexpr T RoundUp(T value, int32_t step) {
  return (value + static_cast<T>(step - 1)) & ~static_cast<T>(step - 1);
}

}  // namespace ormix
