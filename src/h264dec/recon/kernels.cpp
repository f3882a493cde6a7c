// The choice among the members of the kernel table.
#include "h264dec/recon/kernels.h"

namespace ormix::h264 {

H264DecKernelTable H264DecSelectKernels(CpuFeatureFlags features) {
  H264DecKernelTable table = {};
  SetInterKernels(table);
  SetTransformKernels(table);
  SetIntraKernels(table);
  SetStrengthKernels(table);
  SetDeblockKernels(table);
  // This must follow the plain setters: both intra setters assign the same four slots and the last
  // one wins. Without the feature bit the plain members stay in place.
  if ((features & kCpuSsse3) != 0) {
    SetLumaKernelsSsse3(table);
    SetInterKernelsSsse3(table);
    SetTransformKernelsSsse3(table);
    SetIntraKernelsSsse3(table);
    SetStrengthKernelsSsse3(table);
    SetDeblockKernelsSsse3(table);
  }
  return table;
}

}  // namespace ormix::h264
