// Marks changed samples, lets their neighbours vote on them, and counts the survivors of each region. The
// loops are free of branches, so that the compiler can vectorise them.
#include "imagelib/filter/motion_kernels.h"

#include <algorithm>

namespace ormix {
namespace {

constexpr uint8_t kLeastVotes = 7;  // of a window of 3 rows by 4 columns

// A sample is marked while it changes and on the picture after; a change that repeats itself is then
// forgotten.
void MarkRow(const uint8_t* __restrict current, uint8_t* __restrict previous, int8_t* __restrict changes,
             uint8_t* __restrict marks, int32_t width, int16_t threshold) {
  const auto fallThreshold = static_cast<int16_t>(-threshold);
  for (int32_t x = 0; x < width; ++x) {
    const auto difference = static_cast<int16_t>(current[x] - previous[x]);
    const int8_t rose = difference > threshold, fell = difference < fallThreshold;
    const int8_t sign = rose - (fell & ~rose), before = changes[x];
    marks[x] = (sign | before) != 0;
    changes[x] = sign == before ? 0 : sign;
    previous[x] = current[x];
  }
}

// The first column and the last three have no whole window, and keep their marks.
void VoteRow(const uint8_t* __restrict marks, uint8_t* __restrict voted, int32_t width) {
  const auto column = [&](int32_t x) -> uint8_t { return marks[x - width] + marks[x] + marks[x + width]; };
  voted[0] = marks[0];
  for (int32_t x = 1; x < width - 3; ++x) {
    const uint8_t votes = column(x - 1) + column(x) + column(x + 1) + column(x + 2);
    voted[x] = votes >= kLeastVotes;
  }
  std::memcpy(voted + width - 3, marks + width - 3, 3);
}

bool HasMoved(ConstPlane voted, int32_t areaThreshold) {
  int32_t count = 0;
  for (int32_t y = 0; y < voted.height && count <= areaThreshold; ++y) {
    uint16_t inRow = 0;
    for (int32_t x = 0; x < voted.width; ++x) inRow += voted.Row(y)[x];
    count += inRow;
  }
  return count > areaThreshold;
}

}  // namespace

void ImgMotionSurveilStoreReference(ConstPlane picture, const MotionMemory& memory) {
  const size_t width = picture.width, samples = width * picture.height;
  std::memcpy(memory.previous, picture.data, samples);
  std::memset(memory.changes, 0, samples);
  // Stacked fields never mark the last row of an odd height.
  std::memset(memory.marks, 0, samples + kVoteLeadRows * width);
}

bool ImgMotionSurveilDetectAreas(ConstPlane picture, const MotionMemory& memory,
                                 const MotionSettings& settings) {
  const int32_t width = picture.width, height = picture.height;
  const Plane voted{memory.marks, width, width, height}, marks = voted.Rows(kVoteLeadRows, height);
  const auto threshold = static_cast<int16_t>(std::clamp(settings.pixelThreshold, -256, 256));

  const ptrdiff_t secondField = ptrdiff_t{width} * height / 2;
  for (ptrdiff_t y = 0; y < (settings.stackedFields ? height & ~1 : height); ++y) {
    const ptrdiff_t start = settings.stackedFields ? y % 2 * secondField + y / 2 * width : y * width;
    MarkRow(picture.data + start, memory.previous + start, memory.changes + y * width, marks.Row(y), width,
            threshold);
  }
  for (int32_t y = 0; y < height; ++y) {
    if (y == 0 || y == height - 1) {
      std::memcpy(voted.Row(y), marks.Row(y), width);
    } else {
      VoteRow(marks.Row(y), voted.Row(y), width);
    }
  }
  return std::any_of(settings.regions.begin(), settings.regions.end(), [&](const ImgMotionSurveilRegion& r) {
    return HasMoved(voted.Crop({r.left, r.top, r.width, r.height}), settings.areaThreshold);
  });
}

}  // namespace ormix
