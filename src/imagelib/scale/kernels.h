// The resizer's kernel table, and what a kernel is given.
#pragma once

#include <array>

#include "frame/cpu.h"
#include "imagelib/scale/picture.h"
#include "ormix/scale.h"

namespace ormix::scale {

inline constexpr int32_t kD1Width = 720, kD1CentreWidth = 704, kD1Height = 576;
inline constexpr int32_t kCifWidth = 352, kCifHeight = 288;

// One picture's work.
struct Job {
  // Works out the views from the caller's descriptors, whose strides cover the widths.
  Job(const ImgResizerParam& p, const ImgPicture& source, ImgPicture& destination, YuvColour& means,
      uint8_t* fastScratch);

  // A field of the cut source. Every plane of it has a line.
  Picture SourceField(int32_t parity) const;

  // Compares a picture's mean colour with the previous picture's, and keeps it for the next.
  void JudgeScene(YuvColour mean) const;

  const ImgResizerParam* param;
  Picture src;  // what the cuts leave; of a field pair, it starts where the first field does
  Picture box;  // the destination inside its margins
  uint8_t* scratch;
  YuvColour* lastMean;
  uint32_t* sceneFlag;
};

using ImgResizerKernel = void (*)(const Job& job);

// "Fields" is a field pair and "interlaced" an interleaved frame. A "shrink" slot is the "scale" slot of the
// same name for reductions to a half or less; both have the same members.
enum Slot : uint8_t {
  kScaleYuyvToNv12,  // 0
  kScaleYuyv,
  kScaleNv12,
  kScaleI420Nearest,
  kScaleI422Nearest,
  kScaleI422,
  kCopyI422,
  kScaleI420ToI422,
  kScaleI420ToI422InterlacedToFrame,
  kScaleI420ToI422Interlaced,
  kConvertI420ToI422,  // 10
  kConvertI420ToI422Interlaced,
  kConvertI420ToI422FieldsToInterlaced,
  kScaleI422ToI420,
  kScaleI422ToI420InterlacedToFrame,
  kConvertI422ToI420,
  kScaleI422InterlacedToFrame,
  kScaleI420CifToD1Fields,
  kScaleUyvyD1ToI420Small,
  kConvertUyvyToI420D1Fields,
  kScaleUyvyD1ToI420Cif,  // 20
  kConvertUyvyToI420D1StatsToFields,
  kConvertUyvyToI420D1Stats,
  kScaleI420FieldsToSmallFrame,
  kScaleI420SmallFrameToD1Fields,
  kCopyI420FrameToFields,
  kCopyI420FieldsToFrame,
  kCopyI420Fields,
  kCopyI420,
  kShrinkI420Fields,
  kShrinkI420,  // 30
  kShrinkI420FieldsToFrame,
  kShrinkI420FrameToFields,
  kScaleI420Fields,
  kScaleI420,
  kScaleI420FieldsToFrame,
  kScaleI420FrameToFields,
  kConvertI420FieldsToUyvy,
  kConvertI420ToUyvy,
  kShrinkI420FieldsToUyvy,
  kShrinkI420ToUyvy,  // 40
  kShrinkI420ToUyvyInterlaced,
  kScaleI420FieldsToUyvy,
  kScaleI420ToUyvy,
  kScaleI420ToUyvyInterlaced,
  kConvertUyvyToI420,
  kConvertUyvyToI420Fields,
  kScaleUyvyToI420,
  kScaleUyvyToI420Fields,
  kScaleUyvyToI420Interlaced,
  kCopyUyvy,  // 50
  kScaleUyvy,
  kScaleUyvyInterlaced,
  kScaleUyvyInterlacedToFrame,
  kScaleUyvyToI420InterlacedToFrame,
  kShrinkI420Interlaced,
  kShrinkI420InterlacedToFrame,
  kScaleI420Interlaced,
  kScaleI420InterlacedToFrame,
  kConvertYuyvToI420,
  kConvertI420ToYuyv,  // 60
  kConvertNv12ToI420,
  kConvertI420ToNv12,
  kConvertI420ToNv21,
  kConvertNv21ToI420,
  kConvertNv21ToNv12,
  kConvertNv12ToNv21,
  kConvertNv21ToI420FrameToFields,
  kConvertNv12ToI420FrameToFields,
  kSlotCount,
};

using ImgResizerKernelTable = std::array<ImgResizerKernel, kSlotCount>;

ImgResizerKernelTable ImgResizerSelectKernels(CpuFeatureFlags features);

}  // namespace ormix::scale
