// Records and buffers of the pattern generators.
#include "ormix/pattern.h"

#include "fuzz/modules/harness.h"

namespace ormix::fuzz {
namespace {

// The pattern is drawn first because it decides the sizes: a test card is offered 720 by 576,
// while the others draw freely, with a smaller argument for a solid picture than for the rest.
template <class Param>
Param DrawPattern(Fields& in) {
  Param p{};
  p.pattern = in.Between(1, 4);
  const bool card = p.pattern == IMG_PATTERN_TEST_CARD;
  p.width = card ? in.Usually(720) : in.Size(p.pattern == IMG_PATTERN_SOLID ? 2 : 16);
  p.height = card ? in.Usually(576) : in.Size();
  return p;
}

ImgRenovationParam DrawRenovation(Fields& in) {
  auto p = DrawPattern<ImgRenovationParam>(in);
  p.yuvType = in.OneOf({IMG_YUV_I420, IMG_YUV_UYVY});
  p.interlace = in.Between(1, 2);
  for (uint32_t* value : {&p.red, &p.green, &p.blue}) *value = in.Between(0, 255);
  return p;
}

// Picture chooses padding and plane layout, which the record does not hold, so one record meets
// several layouts.
void RunRenovation(Call& call, const ImgRenovationParam& p) {
  ImgPicture picture = call.Picture(p.yuvType, p.width, p.height);
  call.Process(&picture);
}

// Process receives the address of the local pointer, not the picture itself. Without padding, 16
// by 4 pixels take 96 bytes.
void RunGenerateImage(Call& call, const ImgGenerateImageParam& p) {
  uint8_t* picture = call.Buffer(PictureBytes(IMG_YUV_I420, p.width, p.height));
  call.Process(&picture);
}

}  // namespace

void FuzzPattern(uint32_t typeId, Fields& in) {
  switch (typeId) {
    case IMG_RENOVATION: return Exercise(typeId, in, DrawRenovation, RunRenovation);
    case IMG_GENERATE_IMAGE:
      return Exercise(typeId, in, DrawPattern<ImgGenerateImageParam>, RunGenerateImage);
  }
}

}  // namespace ormix::fuzz
