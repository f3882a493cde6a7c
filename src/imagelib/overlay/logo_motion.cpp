// Both directions of a logo's motion follow the same rules, once the vertical step counts downwards.
#include "imagelib/overlay/logo_motion.h"

#include <cstdlib>

namespace ormix {
namespace {

// One direction of an item, in its reference picture.
struct ItemAxis {
  Ratio ratio;
  int32_t windowStart, windowSize, size, position, step, pause;
  int32_t sense;  // -1 where the item's step counts against the coordinates
};

ItemAxis Across(const ImgBannerLogoItem& item, const Background& background) {
  return {{background.width, item.refWidth},
          item.windowLeft,
          item.windowWidth,
          item.logoWidth,
          item.left,
          item.hStep,
          item.hPauseDistance,
          1};
}

// The item's vStep counts upwards, so at equal sizes a vStep of 3 becomes an axis step of -3.
ItemAxis Down(const ImgBannerLogoItem& item, const Background& background) {
  return {{background.height, item.refHeight},
          item.windowTop,
          item.windowHeight,
          item.logoHeight,
          item.top,
          item.vStep,
          item.vPauseDistance,
          -1};
}

// PauseIsDue needs an exact hit: steps of 3 would pass over a distance of 10, which therefore
// counts as no pause, while 12 stays. A distance shorter than one step is returned as it is, and
// at equal sizes ScaleAxis rounds it down to 0.
int32_t ReachablePause(int32_t pause, int32_t step) {
  return step != 0 && pause >= std::abs(step) && pause % step != 0 ? IMG_BANNER_LOGO_NO_PAUSES : pause;
}

// To the nearest pixel, by way of tenths in 16 bits, but never below the smallest step.
int32_t ScaleStep(const ItemAxis& item, int32_t smallest) {
  const int32_t sign = item.step < 0 ? -1 : 1;
  // From 720 to 1280, a step of 1 gives 17 tenths, and 22 with the half added, so it becomes 2.
  // The half takes the step's sign because the division truncates towards zero.
  const int32_t step = item.ratio.background == item.ratio.reference
                           ? item.step
                           : static_cast<int16_t>(item.ratio.Exact(item.step * 10) + sign * 5) / 10;
  // From 1920 to 480, a step of 1 comes out as 0, which would leave the logo standing.
  return std::abs(step) < smallest ? sign * smallest : step;
}

// Motion across the lines of fields goes by at least one line of each.
MotionAxis ScaleAxis(const ItemAxis& item, bool fields) {
  const Ratio scale = item.ratio;
  MotionAxis axis{.windowStart = scale(item.windowStart) & ~1,
                  .windowSize = scale(item.windowSize),
                  .size = scale(item.size),
                  .position = scale(item.position),
                  .pauseSupplied = item.pause};
  // A step of 0 marks a standing direction, whose pause stays 0. Past this line axis.step cannot
  // be 0, which the division below relies on.
  if (item.step == 0) return axis;

  axis.step = item.sense * ScaleStep(item, fields ? 2 : 1);
  if (fields) axis.windowStart &= ~3;
  if (ReachablePause(item.pause, item.step) != IMG_BANNER_LOGO_NO_PAUSES) {
    // Dividing and multiplying again makes the pause a multiple of the rounded step, as PauseIsDue
    // needs. From 720 to 1280, a pause of 9 with a step of 3 scales to 16 and 5, and the 16 is cut
    // to 15.
    axis.pause = Saturate(std::abs(item.ratio.Exact(item.pause))) / axis.step * axis.step;
  }
  return axis;
}

// The part of a window that lies on the background, from the window's start.
struct Opening {
  // A window of 100 that starts at -20 opens from 20 to 100; one that starts at 680 on a
  // background of 720 opens from 0 to 40.
  Opening(const MotionAxis& axis, int64_t backgroundSize)
      : begin(std::max<int64_t>(-int64_t{axis.windowStart}, 0)),
        end(std::min<int64_t>(axis.windowSize, backgroundSize - axis.windowStart)) {}

  int64_t begin, end;
};

// Pauses after every step are not counted.
int32_t Period(const MotionAxis& axis, Opening opening, int32_t repeat, int32_t pauseFrames) {
  if (axis.step == 0) return repeat;
  // In one round the logo covers the opening and its own length. An opening of 700, a logo of 100,
  // a step of 5 and two rounds take 1600 / 5 = 320 pictures; a pause distance of 400 adds four
  // times pauseFrames.
  const int64_t travel = (opening.end - opening.begin + axis.size) * repeat;
  const int64_t pauses = axis.pause > std::abs(axis.step) ? Saturate(travel / axis.pause) : 0;
  return Saturate(Saturate(travel / std::abs(axis.step)) + pauses * pauseFrames);
}

// The position counts only if both directions stand, since a moving logo has left the place that
// its item gives.
bool IsSameAxis(const MotionAxis& axis, const ItemAxis& item, bool still) {
  const Ratio scale = item.ratio;
  return axis.windowStart == scale(item.windowStart) && axis.windowSize == scale(item.windowSize) &&
         axis.step * item.sense == scale(item.step) && axis.pauseSupplied == scale(item.pause) &&
         (!still || axis.position == scale(item.position));
}

void Park(MotionAxis& axis) { axis.position = axis.step > 0 ? axis.windowSize : -axis.size; }

bool IsOutside(const MotionAxis& axis, Opening opening) {
  return axis.position >= opening.end || axis.position <= opening.begin - axis.size;
}

bool PauseIsDue(const MotionAxis& axis) {
  return axis.pause != 0 && axis.pause == int64_t{axis.steps} * std::abs(axis.step);
}

// A logo that has not been shown yet enters where its step points inwards; later it comes round the other
// way. Out here a pause lasts at least one picture.
void StepOutside(MotionAxis& axis, Opening opening, int64_t pauseFrames, bool shown) {
  // With pauseFrames at 3, pauseFrame goes through 1, 2 and 3 in three pictures. In the fourth
  // neither test holds, as steps is 0 by then, and the logo moves.
  if ((axis.pauseFrame != 0 && axis.pauseFrame < pauseFrames) || PauseIsDue(axis)) {
    axis.steps = 0;
    ++axis.pauseFrame;
    return;
  }
  const bool atEnd = axis.position >= opening.end ? !shown && axis.step <= 0 : shown || axis.step < 0;
  // The step is added at once because IsOutside still counts a logo exactly on the edge as
  // outside. With an opening from 0 to 700 and a step of 5, a logo of 100 that left at 700 comes
  // back at -95. A standing logo stays out.
  axis.position = Saturate((atEnd ? opening.end : opening.begin - axis.size) + axis.step);
  axis.pauseFrame = 0;
  ++axis.steps;
}

void StepVisible(MotionAxis& axis, int64_t pauseFrames) {
  if (axis.pause != 0 && pauseFrames > 0) {
    // With pauseFrames at 3 the position holds for three further pictures. Then pauseFrame equals
    // 3 and the logo moves on, which counts as the first step towards the next pause.
    if (axis.pauseFrame == 0 ? PauseIsDue(axis) : axis.pauseFrame != pauseFrames) {
      axis.steps = 0;
      ++axis.pauseFrame;
      return;
    }
    axis.pauseFrame = 0;
    ++axis.steps;
  }
  axis.position = Saturate(int64_t{axis.position} + axis.step);
}

struct Placement {
  int32_t start, cutBefore, cutAfter;
};

Placement Place(const MotionAxis& axis, Opening opening, int32_t cutMultiple) {
  const auto roundDown = [](int64_t value, int32_t multiple) {
    // A negative value means that nothing is cut. The mask rounds down for powers of two only: 7
    // with a multiple of 4 gives 4.
    return Saturate(std::max<int64_t>(value, 0)) & -multiple;
  };
  return {roundDown(axis.windowStart + std::max<int64_t>(axis.position, opening.begin), 2),
          roundDown(opening.begin - axis.position, cutMultiple),
          roundDown(int64_t{axis.position} + axis.size - opening.end, cutMultiple)};
}

void SetBackground(ImgLogoParam& logo, const Background& background) {
  logo.bgWidth = background.width;
  logo.bgHeight = background.height;
  logo.imageType = background.imageType;
  logo.interlaceMode = background.interlaceMode;
  logo.bgYuvType = background.yuvType;
}

// Between an item and a logo record, either way.
template <class From, class To>
void CopyOverlayFields(const From& from, To& to) {
  // fgWeight is left out: ImgBannerLogoScaleItem sets it separately, and DescribeLogo leaves the
  // caller's as it is.
  to.image = from.image;
  to.bgWeight = from.bgWeight;
  to.level = from.level;
  to.logoWidth = from.logoWidth;
  to.logoHeight = from.logoHeight;
  to.logoYuvType = from.logoYuvType;
  to.reserved = from.reserved;
  to.refWidth = from.refWidth;
  to.refHeight = from.refHeight;
  to.mode = from.mode;
  to.lineHeight = from.lineHeight;
  to.charCount = from.charCount;
  to.glyphWidths = from.glyphWidths;
}

}  // namespace

ImgBannerLogoItemState ImgBannerLogoScaleItem(const ImgBannerLogoItem& item, const Background& background) {
  ImgBannerLogoItemState state{.across = ScaleAxis(Across(item, background), false),
                               .down = ScaleAxis(Down(item, background), background.HasFields()),
                               .repeat = item.repeat,
                               .pauseFrames = item.pauseFrames};
  CopyOverlayFields(item, state.logo);
  state.logo.fgWeight = item.fgWeight;
  SetBackground(state.logo, background);
  // A negative repeat leaves the period at 0 and goes on without end, because HasRunOut asks for a
  // positive one. Otherwise the direction that takes longer decides.
  if (item.repeat > 0) {
    state.period =
        std::max(Period(state.across, {state.across, background.width}, item.repeat, item.pauseFrames),
                 Period(state.down, {state.down, background.height}, item.repeat, item.pauseFrames));
  }
  return state;
}

void MarkUnreachablePauses(ImgBannerLogoItem& item) {
  // Written only if need be: a record without such pauses may lie in read-only memory.
  if (ReachablePause(item.hPauseDistance, item.hStep) != item.hPauseDistance) {
    item.hPauseDistance = IMG_BANNER_LOGO_NO_PAUSES;
  }
  if (ReachablePause(item.vPauseDistance, item.vStep) != item.vPauseDistance) {
    item.vPauseDistance = IMG_BANNER_LOGO_NO_PAUSES;
  }
}

bool IsSameLogo(const ImgBannerLogoItemState& state, const ImgBannerLogoItem& item,
                const Background& background) {
  const ImgLogoParam& logo = state.logo;
  const bool still = state.across.step == 0 && state.down.step == 0;
  const bool sameText = logo.lineHeight == item.lineHeight && logo.charCount == item.charCount &&
                        logo.glyphWidths == item.glyphWidths;
  return logo.image == item.image && logo.bgWeight == item.bgWeight && logo.level == item.level &&
         logo.logoWidth == item.logoWidth && logo.logoHeight == item.logoHeight &&
         logo.refWidth == item.refWidth && logo.refHeight == item.refHeight && logo.mode == item.mode &&
         (sameText || logo.mode != IMG_LOGO_MODE_TEXT) && state.repeat == item.repeat &&
         state.pauseFrames == item.pauseFrames && IsSameAxis(state.across, Across(item, background), still) &&
         IsSameAxis(state.down, Down(item, background), still);
}

LogoPhase StepLogo(ImgBannerLogoItemState& state, const Background& background) {
  MotionAxis &across = state.across, &down = state.down;
  // Held at the largest value, since a logo with a negative repeat has no last picture and signed
  // overflow is undefined.
  if (state.frameCounter < INT32_MAX) ++state.frameCounter;
  if (state.repeat == 0 || state.HasRunOut()) {
    // One direction outside its window is enough to hide the logo. If both stand, the position is
    // kept.
    if (across.step != 0 || down.step != 0) Park(across.step != 0 ? across : down);
    return LogoPhase::kFinished;
  }

  const Opening columns(across, background.width), lines(down, background.height);
  // While the logo is outside across, its vertical motion waits. Even if this step brings it back
  // in, the picture counts as outside, and the logo is drawn in the next one at the earliest.
  if (IsOutside(across, columns)) {
    StepOutside(across, columns, state.pauseFrames, state.shown);
    return LogoPhase::kOutside;
  }
  if (IsOutside(down, lines)) {
    StepOutside(down, lines, state.pauseFrames, state.shown);
    return LogoPhase::kOutside;
  }

  // Four lines hold two of each field, and so one chroma line of each.
  const Placement x = Place(across, columns, 2), y = Place(down, lines, background.HasFields() ? 4 : 2);
  ImgLogoParam& logo = state.logo;
  logo.left = x.start;
  logo.cutLeft = x.cutBefore;
  logo.cutRight = x.cutAfter;
  logo.top = y.start;
  logo.cutTop = y.cutBefore;
  logo.cutBottom = y.cutAfter;
  SetBackground(logo, background);  // it may have changed while this logo was disabled or beyond the count
  // Stepping comes after Place, so the picture shows the position from before the step. Setting
  // state.shown is left to the caller.
  StepVisible(across, state.pauseFrames);
  StepVisible(down, state.pauseFrames);
  return LogoPhase::kVisible;
}

void DescribeLogo(const ImgBannerLogoItemState& state, ImgBannerLogoItem& item) {
  // This has to come first: it copies the unscaled logoWidth and logoHeight, which the lines below
  // replace with sizes in background pixels.
  CopyOverlayFields(state.logo, item);
  item.logoWidth = state.across.size;
  item.left = state.across.position;
  item.hStep = static_cast<int16_t>(state.across.step);
  item.hPauseDistance = state.across.pauseSupplied;
  item.windowLeft = state.across.windowStart;
  item.windowWidth = state.across.windowSize;
  item.logoHeight = state.down.size;
  item.top = state.down.position;
  item.vStep = static_cast<int16_t>(-state.down.step);
  item.vPauseDistance = state.down.pauseSupplied;
  item.windowTop = state.down.windowStart;
  item.windowHeight = state.down.windowSize;
  item.repeat = state.repeat;
  item.pauseFrames = state.pauseFrames;
}

}  // namespace ormix
