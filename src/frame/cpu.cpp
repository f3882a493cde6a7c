// Reads the processor's features. Every x86-64 system saves the SSE registers, so whatever CPUID reports
// can run, and no instruction has to be tried first.
#include "frame/cpu.h"

namespace ormix {

CpuFeatureFlags CpuFeaturesFromCpuid(const CpuidLeaf& leaf0, const CpuidLeaf& leaf1) {
  const uint32_t highestLeaf = leaf0.eax;
  if (highestLeaf == 0) return kCpuValid;

  const auto when = [](uint32_t word, int bit, CpuFeatureFlags flags) {
    return (word >> bit & 1) ? flags : 0;
  };
  return kCpuValid | when(leaf1.edx, 4, kCpuTsc) | when(leaf1.edx, 23, kCpuMmx) |
         when(leaf1.edx, 25, kCpuSse | kCpuSseUsable) | when(leaf1.edx, 26, kCpuSse2) |
         when(leaf1.ecx, 0, kCpuSse3) | when(leaf1.ecx, 9, kCpuSsse3) | when(leaf1.ecx, 19, kCpuSse41) |
         when(leaf1.ecx, 20, kCpuSse42);
}

CpuFeatureFlags CpuGetFeatures() { return CpuFeaturesFromCpuid(ReadCpuid(0), ReadCpuid(1)); }

}  // namespace ormix
