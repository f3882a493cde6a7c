// The SSE2 form of comb.h's group of eight samples.
#pragma once

#include "dsp/comb.h"
#include "dsp/sse2.h"

namespace ormix {

struct EightSamplesSse2 {
  static int Sad(const uint8_t* a, const uint8_t* b) {
    return _mm_cvtsi128_si32(_mm_sad_epu8(Load8(a), Load8(b)));
  }
  static void Mean(uint8_t* dst, const uint8_t* a, const uint8_t* b) {
    Store8(dst, _mm_avg_epu8(Load8(a), Load8(b)));
  }
};

}  // namespace ormix
