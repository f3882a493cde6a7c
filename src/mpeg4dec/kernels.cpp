// Fills the kernel table for a processor.
#include "mpeg4dec/kernels.h"

namespace ormix::mpeg4 {

Mpeg4DecKernelTable Mpeg4DecSelectKernels(CpuFeatureFlags features) {
  Mpeg4DecKernelTable table{};
  SelectMotionKernels(table);
  SelectBlockKernels(table);
  SelectPictureKernels(table);
  SelectMotionKernelsSse2(table, features);
  SelectBlockKernelsSse2(table, features);
  SelectPictureKernelsSse2(table, features);
  return table;
}

}  // namespace ormix::mpeg4
