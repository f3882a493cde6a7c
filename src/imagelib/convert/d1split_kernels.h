// Unpacks 352 pixels of a UYVY line. Every x86-64 processor has SSE2, so there is one member of each.
#pragma once

#include <cstdint>

namespace ormix {

void UnpackCifLine(const uint8_t* packed, uint8_t* y, uint8_t* u, uint8_t* v);
void UnpackCifLuma(const uint8_t* packed, uint8_t* y);

}  // namespace ormix
