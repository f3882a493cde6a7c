// Reads entropy-coded data, removing byte stuffing on the way. At a marker or the input's end it stops and
// yields zeros.
#pragma once

#include <cstdint>
#include <cstring>

#include "dsp/plane.h"
#include "jpegdec/headers.h"

namespace ormix::jpeg {

class EntropyReader {
 public:
  explicit EntropyReader(Input input) : input_(input), nextPrefix_(FindPrefix(input)) {}

  // The next bits, first bit highest; at least 56 of them count.
  uint64_t Peek() {
    if (nextPrefix_ - input_.next >= 8) [[likely]] {
      // Bits below those that count are the stream's too, so adding them a second time does no harm.
      window_ |= __builtin_bswap64(LoadWord<uint64_t>(input_.next)) >> count_;
      input_.next += (63 - count_) >> 3;
      count_ |= 56;
    } else {
      FillBytewise();
    }
    return window_;
  }

  void Skip(int bits) {
    window_ <<= bits;
    count_ -= bits;
  }

  bool RanOver() const { return count_ < padding_; }

  // What has not entered the window; it never begins behind a marker.
  Input Rest() const { return input_; }

  // Whole bytes in the window.
  int BytesHeld() {
    Peek();
    return (count_ - padding_) / 8;
  }

 private:
  static const uint8_t* FindPrefix(Input input) {
    const void* found = std::memchr(input.next, kMarkerPrefix, input.Left());
    return found ? static_cast<const uint8_t*>(found) : input.end;
  }

  [[gnu::always_inline]] void FillBytewise() {
    for (; count_ < 56; count_ += 8) {
      if (input_.next != nextPrefix_) {
        window_ |= uint64_t{*input_.next++} << (56 - count_);
      } else if (input_.Left() >= 2 && input_.next[1] == 0) {
        window_ |= uint64_t{kMarkerPrefix} << (56 - count_);
        input_.next += 2;
        nextPrefix_ = FindPrefix(input_);
      } else {
        padding_ += 8;
      }
    }
  }

  Input input_;
  const uint8_t* nextPrefix_;  // the next 0xFF, or the end
  uint64_t window_ = 0;
  int32_t count_ = 0;    // bits in the window, padding included
  int32_t padding_ = 0;  // zero bits that have stood in for data
};

}  // namespace ormix::jpeg
