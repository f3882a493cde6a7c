// The way of one logo or watermark through its window: stepping, pausing, coming round again and finishing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "imagelib/overlay/background.h"
#include "ormix/overlay.h"

namespace ormix {

constexpr int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, -INT32_MAX, INT32_MAX));
}

// From an item's reference picture to the background, in one direction.
struct Ratio {
  int32_t background, reference;  // positive

  constexpr int64_t Exact(int32_t length) const { return int64_t{length} * background / reference; }
  constexpr int32_t operator()(int32_t length) const {
    return background == reference ? length : Saturate(Exact(length));
  }
};

// One direction of a logo's motion, in background pixels.
struct MotionAxis {
  int32_t windowStart, windowSize;
  int32_t size;           // of the logo
  int32_t position;       // from windowStart
  int32_t step;           // to the right, or downwards
  int32_t pauseSupplied;  // as in the item
  int32_t pause;          // a multiple of the step; 0 for none
  uint32_t steps;         // since the last pause
  uint32_t pauseFrame;    // of the pause under way, from 1
};

// What a logo does in one picture.
enum class LogoPhase : uint8_t { kFinished, kOutside, kVisible };

// All zero, it is a disabled logo that differs from every item.
struct ImgBannerLogoItemState {
  ImgLogoParam logo;  // with the position and cuts at which it was last visible
  MotionAxis across, down;
  int32_t repeat, pauseFrames;
  int32_t period;  // pictures until it has finished, if repeat is positive
  int32_t frameCounter;
  bool enable;
  bool shown;  // at least once

  constexpr bool HasRunOut() const { return repeat > 0 && frameCounter > period; }
};

// The state of a logo before its first picture. The item's reference size is positive.
ImgBannerLogoItemState ImgBannerLogoScaleItem(const ImgBannerLogoItem& item, const Background& background);

// Overwrites those of an item's pause distances that its steps would miss.
void MarkUnreachablePauses(ImgBannerLogoItem& item);

// Whether an item describes the logo of this state. The item is scaled but not rounded as the state was.
bool IsSameLogo(const ImgBannerLogoItemState& state, const ImgBannerLogoItem& item,
                const Background& background);

// Sets the position and cuts of state.logo, in background pixels, if it is visible in this picture. Then
// moves on.
LogoPhase StepLogo(ImgBannerLogoItemState& state, const Background& background);

// The item as getstatus reports it, but for the foreground weights.
void DescribeLogo(const ImgBannerLogoItemState& state, ImgBannerLogoItem& item);

}  // namespace ormix
