// The choice among the members of the kernel table.
#include "h264dec/recon/kernels.h"

namespace ormix::h264 {

H264DecKernelTable H264DecSelectKernels(CpuFeatureFlags /*features*/) {
  H264DecKernelTable table = {};
  SetInterKernels(table);
  SetTransformKernels(table);
  SetIntraKernels(table);
  SetStrengthKernels(table);
  SetDeblockKernels(table);
  return table;
}

}  // namespace ormix::h264
