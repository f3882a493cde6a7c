// The test card as a list of shapes, each drawn over those before it.
#include "imagelib/pattern/test_card.h"

#include <initializer_list>

namespace ormix {
namespace {

constexpr int32_t kCentreX = 360, kCentreY = 288, kRadius = 240;
constexpr YuvColour kBlack = kStudioBlack, kWhite{235, 128, 128};

enum Kind {
  kRect,
  kDisc,  // as much of the rectangle as lies in the circle
};

struct Shape {
  Kind kind;
  Rect rect;  // frame coordinates; one that is under 2 wide or 4 high has no chroma
  YuvColour colour;
  int32_t copies = 1, stepX = 0, stepY = 0;
};

constexpr Shape kShapes[] = {
    // The border: black bands with white ticks.
    {kRect, {0, 0, 720, 12}, kBlack},
    {kRect, {4, 0, 16, 12}, kWhite},
    {kRect, {60, 0, 40, 12}, kWhite, 8, 80, 0},
    {kRect, {704, 0, 12, 12}, kWhite},
    {kRect, {0, 12, 20, 564}, kBlack},
    {kRect, {4, 48, 16, 36}, kWhite, 7, 0, 72},
    {kRect, {4, 556, 16, 16}, kWhite},
    {kRect, {20, 556, 700, 20}, kBlack},
    {kRect, {60, 556, 40, 16}, kWhite, 8, 80, 0},
    {kRect, {704, 556, 12, 16}, kWhite},
    {kRect, {704, 12, 16, 544}, kBlack},
    {kRect, {704, 48, 12, 36}, kWhite, 7, 0, 72},
    // The background and its grid.
    {kRect, {20, 12, 684, 544}, {16, 240, 240}},
    {kRect, {20, 12, 684, 4}, kWhite, 16, 0, 36},
    {kRect, {20, 16, 4, 540}, kWhite, 18, 40, 0},
    // Colour fields at the left and the right.
    {kRect, {64, 52, 36, 252}, {235, 240, 240}},
    {kRect, {64, 304, 36, 248}, {235, 20, 200}},
    {kRect, {100, 52, 40, 68}, {235, 240, 20}},
    {kRect, {100, 484, 40, 68}, {105, 140, 20}},
    {kRect, {624, 52, 36, 252}, {85, 40, 100}},
    {kRect, {624, 304, 36, 248}, {145, 210, 80}},
    {kRect, {584, 52, 40, 68}, {135, 220, 20}},
    {kRect, {584, 484, 40, 68}, {185, 40, 220}},
    // The circle, and the fields below its centre.
    {kDisc, {120, 48, 482, 484}, kBlack},
    {kDisc, {200, 468, 320, 64}, {16, 16, 240}},
    {kDisc, {340, 468, 40, 64}, {16, 240, 16}},
    {kDisc, {164, 428, 72, 40}, kWhite},
    {kDisc, {484, 428, 72, 40}, kWhite},
    {kRect, {260, 428, 2, 40}, kWhite},
    {kRect, {280, 388, 80, 40}, {128, 150, 100}},
    {kRect, {360, 388, 80, 40}, {168, 150, 100}},
    {kRect, {440, 388, 80, 40}, {198, 150, 100}},
    {kDisc, {520, 388, 60, 40}, kWhite},
    // Gratings of lines 8, 4, 2 and 1 pixels wide, and a scale.
    {kRect, {156, 308, 8, 80}, kWhite, 5, 16, 0},
    {kRect, {236, 308, 4, 80}, kWhite, 11, 8, 0},
    {kRect, {324, 308, 2, 80}, {135, 100, 108}, 18, 4, 0},
    {kRect, {396, 308, 1, 40}, kWhite, 90, 2, 0},
    {kRect, {140, 268, 2, 40}, kWhite, 12, 40, 0},
    // Colour bars across the circle, and a row of blocks.
    {kDisc, {120, 188, 94, 80}, {235, 168, 18}},
    {kDisc, {506, 188, 96, 80}, {235, 18, 168}},
    {kRect, {214, 188, 72, 80}, {41, 240, 110}},
    {kRect, {286, 188, 74, 80}, {141, 54, 34}},
    {kRect, {360, 188, 74, 80}, {49, 109, 186}},
    {kRect, {434, 188, 72, 80}, {82, 90, 240}},
    {kRect, {164, 148, 28, 40}, {225, 118, 168}, 7, 56, 0},
    {kDisc, {554, 148, 24, 40}, {225, 118, 168}},
    // The top bars.
    {kRect, {240, 108, 240, 40}, kWhite},
    {kRect, {260, 108, 2, 40}, kBlack},
    {kDisc, {200, 48, 320, 60}, kWhite},
    {kRect, {270, 68, 170, 40}, kBlack},
    // The centre cross.
    {kRect, {342, 228, 38, 120}, kBlack},
    {kRect, {360, 228, 2, 120}, kWhite},
    {kRect, {120, 280, 482, 2}, kWhite},
};

// shift is 0 for luma and 1 for chroma.
void DrawInField(Kind kind, Rect rect, uint8_t value, Plane plane, int32_t parity, int shift) {
  const Plane field = plane.StackedField(parity);
  const Rect area{rect.left >> shift, rect.top >> (shift + 1), rect.width >> shift,
                  rect.height >> (shift + 1)};
  if (kind == kRect) return FillPlane(field.Crop(area), value);

  const int32_t radius = kRadius >> shift;
  for (int32_t y = area.top; y < area.top + area.height; ++y) {
    const int32_t dy = (kCentreY >> shift) - (2 * y + parity);
    uint8_t* row = field.Row(y);
    for (int32_t x = area.left; x < area.left + area.width; ++x) {
      const int32_t dx = (kCentreX >> shift) - x;
      if (dx * dx + dy * dy < radius * radius + radius / 2) row[x] = value;
    }
  }
}

}  // namespace

void ImgRenovationDrawGlobosity(const YuvPlanes& picture) {
  for (const Shape& shape : kShapes) {
    Rect rect = shape.rect;
    for (int32_t i = 0; i < shape.copies; ++i, rect.left += shape.stepX, rect.top += shape.stepY) {
      for (const int32_t parity : {0, 1}) {
        DrawInField(shape.kind, rect, shape.colour.y, picture.y, parity, 0);
        DrawInField(shape.kind, rect, shape.colour.u, picture.u, parity, 1);
        DrawInField(shape.kind, rect, shape.colour.v, picture.v, parity, 1);
      }
    }
  }
}

}  // namespace ormix
