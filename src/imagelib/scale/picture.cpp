// Where the samples of each yuv type lie.
#include "imagelib/scale/picture.h"

namespace ormix::scale {
namespace {

// Describes where the samples of each yuv type lie, so that other code can work on planes or
// components without knowing the layout. Picture::Of builds the planes from a descriptor, and the
// crops and fields are further views made from them. Components and FillPatterns turn the type
// into offsets and byte orders. Pattern puts its first argument in the low byte, which is the byte
// PlainMovers::Fill writes first.
constexpr uint32_t Pattern(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth) {
  return first | second << 8 | third << 16 | fourth << 24;
}

constexpr uint32_t Pattern(uint8_t value) { return Pattern(value, value, value, value); }

Component Samples(Plane plane, int32_t offset, int32_t pitch) {
  // The plane's width is in bytes: 1440 bytes of UYVY hold 720 Y at pitch 2 and 360 U at pitch 4.
  return {plane.data + offset, plane.stride, pitch, plane.width / pitch, plane.height};
}

}  // namespace

Picture Picture::Of(const ImgPicture& planes, uint32_t yuvType, int32_t width, int32_t height) {
  if (IsPacked(yuvType)) return {yuvType, {planes.y, ptrdiff_t{planes.yStride} * 2, width * 2, height}};

  const Plane luma{planes.y, planes.yStride, width, height};
  // The plane of pairs starts with a U in NV12 and a V in NV21, hence the choice of pointer. Half
  // as many pairs as pixels, at two bytes each, make it as wide as the luma in bytes.
  if (IsSemiPlanar(yuvType)) {
    return {
        yuvType, luma, {yuvType == IMG_YUV_NV12 ? planes.u : planes.v, planes.uvStride, width, height / 2}};
  }
  const auto chroma = [&](uint8_t* data) {
    return Plane{data, planes.uvStride, width / 2, yuvType == IMG_YUV_I422 ? height : height / 2};
  };
  return {yuvType, luma, chroma(planes.u), chroma(planes.v)};
}

Picture Picture::Crop(Rect rect) const {
  if (IsPacked(yuvType)) return {yuvType, y.Crop({rect.left * 2, rect.top, rect.width * 2, rect.height})};

  // Halving rounds down, so tops and heights must be even for chroma to stay level with luma: top
  // 6 and height 10 become 3 and 5.
  const int32_t top = Is420() ? rect.top / 2 : rect.top, height = Is420() ? rect.height / 2 : rect.height;
  // A pixel offset is also the byte offset in the plane of pairs. It has to be even, or the view
  // would start in the middle of a pair.
  if (IsSemiPlanar(yuvType)) return {yuvType, y.Crop(rect), u.Crop({rect.left, top, rect.width, height})};
  const Rect chroma{rect.left / 2, top, rect.width / 2, height};
  return {yuvType, y.Crop(rect), u.Crop(chroma), v.Crop(chroma)};
}

Picture Picture::Inside(Border border) const {
  return Crop(
      {border.left, border.top, Width() - border.left - border.right, Height() - border.top - border.bottom});
}

Picture Picture::Field(int32_t parity) const {
  return {yuvType, y.Field(parity), u.Field(parity), v.Field(parity)};
}

Picture Picture::StackedField(int32_t parity) const {
  return {yuvType, y.StackedField(parity), u.StackedField(parity), v.StackedField(parity)};
}

std::array<Component, 3> Picture::Components() const {
  // The result is in the order Y, U, V whatever the order in memory, so NV21 finds its U at offset
  // 1.
  switch (yuvType) {
    case IMG_YUV_UYVY: return {Samples(y, 1, 2), Samples(y, 0, 4), Samples(y, 2, 4)};
    case IMG_YUV_YUYV: return {Samples(y, 0, 2), Samples(y, 1, 4), Samples(y, 3, 4)};
    case IMG_YUV_NV12: return {Samples(y, 0, 1), Samples(u, 0, 2), Samples(u, 1, 2)};
    case IMG_YUV_NV21: return {Samples(y, 0, 1), Samples(u, 1, 2), Samples(u, 0, 2)};
    default: return {Samples(y, 0, 1), Samples(u, 0, 1), Samples(v, 0, 1)};
  }
}

std::array<uint32_t, 3> Picture::FillPatterns(YuvColour colour) const {
  // Planes that a type lacks get a zero pattern. Y 16 with U and V 128 gives 0x10801080 for UYVY.
  switch (yuvType) {
    case IMG_YUV_UYVY: return {Pattern(colour.u, colour.y, colour.v, colour.y)};
    case IMG_YUV_YUYV: return {Pattern(colour.y, colour.u, colour.y, colour.v)};
    case IMG_YUV_NV12: return {Pattern(colour.y), Pattern(colour.u, colour.v, colour.u, colour.v)};
    case IMG_YUV_NV21: return {Pattern(colour.y), Pattern(colour.v, colour.u, colour.v, colour.u)};
    default: return {Pattern(colour.y), Pattern(colour.u), Pattern(colour.v)};
  }
}

}  // namespace ormix::scale
