// The kernel of motion detection.
#pragma once

#include <span>

#include "dsp/plane.h"
#include "ormix/filter.h"

namespace ormix {

// Rows that the mark plane has beyond the picture's, so that the vote can run in place.
inline constexpr int32_t kVoteLeadRows = 3;

// Planes without padding, as wide as the picture.
struct MotionMemory {
  uint8_t* previous;
  int8_t* changes;  // the sign of each sample's last change, in frame order
  uint8_t* marks;
};

struct MotionSettings {
  bool stackedFields;
  int32_t pixelThreshold;  // a sample changes by more than this
  int32_t areaThreshold;   // a region moves with more changed samples than this
  std::span<const ImgMotionSurveilRegion> regions;
};

// Pictures have no padding and are at least 8 samples wide.
void ImgMotionSurveilStoreReference(ConstPlane picture, const MotionMemory& memory);
bool ImgMotionSurveilDetectAreas(ConstPlane picture, const MotionMemory& memory,
                                 const MotionSettings& settings);

}  // namespace ormix
