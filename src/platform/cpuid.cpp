// The CPUID instruction, which is the same on every system.
#include <cpuid.h>

#include "platform/platform.h"

namespace ormix {

CpuidLeaf ReadCpuid(uint32_t leaf) {
  CpuidLeaf result{};
  __cpuid(leaf, result.eax, result.ebx, result.ecx, result.edx);
  return result;
}

}  // namespace ormix
