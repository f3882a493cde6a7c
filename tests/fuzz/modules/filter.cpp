// Records and buffers of the video filters.
#include "ormix/filter.h"

#include <string>

#include "fuzz/modules/harness.h"

namespace ormix::fuzz {
namespace {

// A filter that keeps pictures takes their memory at open. Sizes are therefore small, or too large for any
// unit.
template <class Param>
Param DrawSize(Fields& in) {
  Param p{};
  p.width = in.Size(8);
  p.height = in.Size(8);
  const int64_t area = Area(p.width, p.height);
  // Areas above 524288 and below 2^34 become 8 x 8: 720 x 720 stays, 1920 x 480 is reduced. Larger
  // areas pass unchanged.
  if (area > 1 << 19 && area < int64_t{1} << 34) p.width = p.height = 8;
  return p;
}

// The command must end where its number belongs, as in "pixelth=". The number is proposed from 0
// to 40 but may stray, and without the flag no command is sent.
void MaybeDebug(Call& call, const std::string& command) {
  if (call.in.Flag()) call.unit.Debug((command + std::to_string(call.in.Between(0, 40))).c_str());
}

ImgDeinterlaceParam DrawDeinterlace(Fields& in) {
  auto p = DrawSize<ImgDeinterlaceParam>(in);
  p.yStride = in.Stride(p.width);
  // Zero leaves the chroma stride to be derived, which RunDeinterlace does as half of yStride.
  p.uvStride = in.Flag() ? in.Stride(p.width / 2) : 0;
  p.method = in.Between(0, 3);
  p.frameType = in.ImageType();
  return p;
}

void RunDeinterlace(Call& call, const ImgDeinterlaceParam& p) {
  const int32_t uvStride = p.uvStride ? p.uvStride : p.yStride / 2;
  const auto chroma = [&] { return call.Plane(uvStride, p.width / 2, p.height / 2); };
  // Either separate planes or one buffer. In the latter the two chroma planes, each half as high,
  // together take uvStride * height: 64 x 48 with strides 64 and 32 needs 3072 + 1536 bytes.
  ImgDeinterlacePlanes planes =
      call.in.Flag()
          ? ImgDeinterlacePlanes{call.Plane(p.yStride, p.width, p.height), chroma(), chroma()}
          : ImgDeinterlacePlanes{call.Buffer(Area(p.yStride, p.height) + Area(uvStride, p.height))};
  call.Process(&planes);
}

// Counts just the regions in use, clamped to the array, so a strayed regionCount cannot make the
// record longer than its storage.
struct Motion : ImgMotionSurveilParam {
  size_t Bytes() const {
    return offsetof(ImgMotionSurveilParam, regions) +
           sizeof regions[0] * std::clamp<int>(regionCount, 0, IMG_MOTION_MAX_REGIONS);
  }
};

Motion DrawMotion(Fields& in) {
  auto p = DrawSize<Motion>(in);
  // DrawSize proposes multiples of 8; taking off 0 to 7 also gives heights between them, 41 to 48
  // from 48.
  p.height = int64_t{p.height} - in.Byte() % 8;
  p.yuvType = in.Usually(IMG_YUV_I420);
  p.imageType = in.ImageType();
  p.fineTune = in.Between(-10, 10);
  p.sensitivity = in.Between(1, 5);
  p.regionCount = in.OneOf({1, 2, 3, IMG_MOTION_MAX_REGIONS});
  for (int i = 0; i < std::min<int>(p.regionCount, IMG_MOTION_MAX_REGIONS); ++i) {
    ImgMotionSurveilRegion& region = p.regions[i];
    // The top may equal the height, which leaves no rows for the region.
    region.top = in.Between(0, p.height);
    region.left = in.Between(0, p.width);
    region.width = in.Usually(int64_t{p.width} - region.left - in.Band(p.width, 1));
    region.height = in.Usually(int64_t{p.height} - region.top - in.Band(p.height, 1));
  }
  return p;
}

void RunMotion(Call& call, const Motion& p) {
  // Thresholds are set before Process, so that they are in place for this picture.
  MaybeDebug(call, "h=vid/enc/motionsurveil pixelth=");
  MaybeDebug(call, "h=vid/enc/motionsurveil areath=");
  const ImgMotionSurveilInput input{call.Buffer(Area(p.width, p.height)), call.Buffer(1)};
  call.Process(&input);
}

ImgTemporalFilterParam DrawTemporal(Fields& in) {
  auto p = DrawSize<ImgTemporalFilterParam>(in);
  p.yStride = in.Stride(p.width);
  p.uvStride = in.Stride(p.width / 2);
  // Proposals run on both sides of zero.
  p.strengthStep = in.Between(-30, 30);
  return p;
}

void RunTemporal(Call& call, const ImgTemporalFilterParam& p) {
  MaybeDebug(call, "h=vid/enc/temfilter addnoise=");
  const ImgTemporalFilterInput input{call.Buffer(PictureBytes(IMG_YUV_I420, p.width, p.height))};
  call.Process(&input);
}

ImgHq3dIirFilterParam DrawHq3d(Fields& in) {
  auto p = DrawSize<ImgHq3dIirFilterParam>(in);
  for (int32_t* strength : {&p.lumaStrength, &p.chromaStrength, &p.temporalStrength})
    *strength = in.Between(0, 50);
  return p;
}

void RunHq3d(Call& call, const ImgHq3dIirFilterParam& p) {
  // Each call allocates a new picture. Both strides are proposed as 0 or the full width, the
  // chroma one included.
  const auto picture = [&] {
    return ImgPicture{.y = call.Buffer(PictureBytes(IMG_YUV_I420, p.width, p.height)),
                      .yStride = call.in.OneOf({0, p.width}),
                      .uvStride = call.in.OneOf({0, p.width})};
  };
  // The input is complete before the flag is read. When set, output copies its pointer and
  // strides, so the filter works in place.
  ImgPicture input = picture(), output = call.in.Flag() ? input : picture();
  call.Process(&input, &output);
}

}  // namespace

// The filters share DrawSize but differ in buffers, so each id has its own pair; other ids do
// nothing.
void FuzzFilter(uint32_t typeId, Fields& in) {
  switch (typeId) {
    case IMG_DEINTERLACE: return Exercise(typeId, in, DrawDeinterlace, RunDeinterlace);
    case IMG_MOTION_DETECT: return Exercise(typeId, in, DrawMotion, RunMotion);
    case IMG_TEMPORAL_FILTER: return Exercise(typeId, in, DrawTemporal, RunTemporal);
    case IMG_HQ3DIIR_FILTER: return Exercise(typeId, in, DrawHq3d, RunHq3d);
  }
}

}  // namespace ormix::fuzz
