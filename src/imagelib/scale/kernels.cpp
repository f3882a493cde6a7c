// The 69 kernels. Each is an operation on two pictures inside adapters that paint the fills and choose
// fields; its members differ in the movers and scalers that they are made of.
#include "imagelib/scale/kernels.h"

#include "imagelib/scale/movers.h"
#include "imagelib/scale/scalers.h"

namespace ormix::scale {
namespace {

// Operations at the same size.

void CopyChroma(const Picture& src, const Picture& dst, Plane Picture::*plane) {
  // The pointer to member picks U or V, so one body serves both planes. What follows depends on
  // whether the two pictures have the same number of chroma lines for their height.
  const Plane from = src.*plane, to = dst.*plane;
  if (src.Is420() == dst.Is420()) return CopyPlane(from, to);
  if (dst.Is420()) return CopyPlane(from.Field(0), to);
  const int32_t last = std::max(src.ChromaLines() - 1, 0);
  for (int32_t line = 0; line < to.height; ++line)
    std::memcpy(to.Row(line), from.Row(std::min(line / 2, last)), to.width);
}

// Between planar types, or of one type. Chroma lines are dropped or repeated, never averaged.
void Copy(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  CopyPlane(src.y, dst.y);
  CopyChroma(src, dst, &Picture::u);
  CopyChroma(src, dst, &Picture::v);
}

template <class Movers, Packing kPacking>
void Pack(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  for (int32_t line = 0; line < dst.Height(); ++line) {
    // The count is in pixels, so it comes from the planar luma plane; a packed row holds two bytes
    // for each pixel.
    Movers::template Pack<kPacking>(src.y.Row(line), src.u.Row(line / 2), src.v.Row(line / 2),
                                    dst.y.Row(line), src.y.width);
  }
}

// The chroma of odd lines is dropped.
template <class Movers, Packing kPacking>
void Unpack(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  // Lines are handled in pairs and line + 1 is touched without a test, so the height must be even.
  for (int32_t line = 0; line < dst.Height(); line += 2) {
    Movers::template Unpack<kPacking>(src.y.Row(line), dst.y.Row(line), dst.u.Row(line / 2),
                                      dst.v.Row(line / 2), dst.y.width);
    Movers::template UnpackLuma<kPacking>(src.y.Row(line + 1), dst.y.Row(line + 1), dst.y.width);
  }
}

void JoinChroma(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  CopyPlane(src.y, dst.y);
  // NV12 stores U first in each pair and NV21 stores V first. Settling the order here lets one
  // mover write both types.
  const bool uFirst = dst.yuvType == IMG_YUV_NV12;
  const Plane first = uFirst ? src.u : src.v, second = uFirst ? src.v : src.u;
  for (int32_t line = 0; line < first.height; ++line) {
    // The interleaved chroma of the destination is reached through its u plane. The width counts
    // pairs: 360 samples from each source plane make 720 bytes.
    PlainMovers::JoinPairs(first.Row(line), second.Row(line), dst.u.Row(line), first.width);
  }
}

// The reverse of JoinChroma: the source's type decides which plane gets the first byte of each
// pair, and the width is that of a planar chroma plane, so it again counts pairs.
void SplitChroma(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  CopyPlane(src.y, dst.y);
  const bool uFirst = src.yuvType == IMG_YUV_NV12;
  const Plane first = uFirst ? dst.u : dst.v, second = uFirst ? dst.v : dst.u;
  for (int32_t line = 0; line < first.height; ++line) {
    PlainMovers::SplitPairs(src.u.Row(line), first.Row(line), second.Row(line), first.width);
  }
}

// Exchanging the bytes of a pair is its own inverse, so this serves NV12 to NV21 and back. Here
// the plane is interleaved and its width counts bytes, hence the division by 2 to get pairs.
void SwapChroma(const Picture& src, const Picture& dst, uint8_t* /*scratch*/) {
  CopyPlane(src.y, dst.y);
  for (int32_t line = 0; line < dst.u.height; ++line)
    PlainMovers::SwapPairs(src.u.Row(line), dst.u.Row(line), dst.u.width / 2);
}

// Adapters.

// Paints the fills of a frame, or with fields = 2 of one field of a pair, and returns what lies inside them.
template <class Movers>
Picture PaintFills(const Picture& box, const ImgResizerParam& p, int32_t fields = 1) {
  // A field has half the lines of its frame, so the top and bottom fills are halved: 16 lines
  // become 8 in each field. Fills at the sides are columns and stay as they are.
  const Border fills{p.fillTop / fields, p.fillBottom / fields, p.fillLeft, p.fillRight};
  const Picture inside = box.Inside(fills);
  const auto [y, u, v] = box.FillPatterns(
      {static_cast<uint8_t>(p.fillY), static_cast<uint8_t>(p.fillU), static_cast<uint8_t>(p.fillV)});
  for (const Rect rect : {Rect{0, 0, box.Width(), fills.top}, Rect{0, fills.top, fills.left, inside.Height()},
                          Rect{box.Width() - fills.right, fills.top, fills.right, inside.Height()},
                          Rect{0, box.Height() - fills.bottom, box.Width(), fills.bottom}}) {
    if (rect.width == 0 || rect.height == 0) continue;
    const Picture band = box.Crop(rect);
    Movers::Fill(band.y, y);
    Movers::Fill(band.u, u);
    Movers::Fill(band.v, v);
  }
  return inside;
}

// The fills are painted while the arguments are evaluated, so Op receives only the area inside
// them and needs to know nothing of borders.
template <class Movers, PictureOp Op>
void Whole(const Job& job) {
  Op(job.src, PaintFills<Movers>(job.box, *job.param), job.scratch);
}

// Each source field into the same field of the destination.
template <class Movers, PictureOp Op>
void ByField(const Job& job) {
  // SourceField hides the source's layout, so only the destination's is asked for here. Together
  // they let one kernel serve frames to fields, fields to frames and fields to fields.
  if (job.param->dstImageType == IMG_IMAGE_FIELD_PAIR) {
    for (const int32_t parity : {0, 1}) {
      // Each stacked field is a picture of its own with its own borders, so the fills are painted
      // twice, each time with half the lines.
      Op(job.SourceField(parity), PaintFills<Movers>(job.box.StackedField(parity), *job.param, 2),
         job.scratch);
    }
  } else {
    // Here the fields are alternate lines of one frame, so the fills are painted once for the
    // frame before its inside is split by parity.
    const Picture frame = PaintFills<Movers>(job.box, *job.param);
    for (const int32_t parity : {0, 1}) Op(job.SourceField(parity), frame.Field(parity), job.scratch);
  }
}

// The first source field into the whole destination.
template <class Movers, PictureOp Op>
void FirstField(const Job& job) {
  Op(job.SourceField(0), PaintFills<Movers>(job.box, *job.param), job.scratch);
}

// Of a source 720 wide, the central 704 pixels.
template <ImgResizerKernel Kernel>
void CentreOfD1(const Job& job) {
  // (720 - 704) / 2 leaves 8 columns to drop on each side.
  constexpr int32_t kSide = (kD1Width - kD1CentreWidth) / 2;
  Job centre = job;
  // The width is tested after the caller's cuts, so a source that these have already made narrower
  // than 720 is not trimmed again. The change goes into a copy because the job is const.
  if (job.src.Width() == kD1Width) centre.src = job.src.Inside({0, 0, kSide, kSide});
  Kernel(centre);
}

// For an I420 destination without fills.
template <class Movers, ImgResizerKernel Kernel>
void WithStatistics(const Job& job) {
  // The kernel must run first, since the means are taken from the planes that it has just written.
  // They cover the entire box, so fills would count as picture.
  Kernel(job);
  const auto mean = [](Plane plane) {
    // The quotient is rounded down and cannot exceed 255. The 64-bit factor keeps the product of
    // width and height from overflowing; the planes must not be empty.
    return static_cast<uint8_t>(Movers::Sum(plane) / (uint64_t{1} * plane.width * plane.height));
  };
  // JudgeScene also replaces the stored mean, so it has to be called once for each picture.
  job.JudgeScene({mean(job.box.y), mean(job.box.u), mean(job.box.v)});
}

// Kernels of their own.

template <class Movers, PictureOp Op>
void ByFieldIntoPairElseFirstField(const Job& job) {
  job.param->dstImageType == IMG_IMAGE_FIELD_PAIR ? ByField<Movers, Op>(job) : FirstField<Movers, Op>(job);
}

// Weaves an I420 field pair into a frame and packs that, so a chroma line serves a line of each field.
template <class Movers>
void WeaveAndPack(const Job& job) {
  const Picture fields[] = {job.SourceField(0), job.SourceField(1)};
  const Picture dst = PaintFills<Movers>(job.box, *job.param);
  for (int32_t line = 0; line < dst.Height(); ++line) {
    const Picture &luma = fields[line % 2], &chroma = fields[line / 2 % 2];
    Movers::template Pack<Packing::kUyvy>(luma.y.Row(line / 2), chroma.u.Row(line / 4),
                                          chroma.v.Row(line / 4), dst.y.Row(line), dst.Width());
  }
}

// The reverse, without fills: all chroma comes from the source's first field.
template <class Movers>
void UnpackAndDeal(const Job& job) {
  const Picture fields[] = {job.box.StackedField(0), job.box.StackedField(1)};
  const int32_t width = job.box.Width();
  for (int32_t line = 0; line < job.box.Height(); line += 2) {
    const Picture& chroma = fields[line / 2 % 2];
    Movers::template Unpack<Packing::kUyvy>(job.src.y.Row(line), fields[0].y.Row(line / 2),
                                            chroma.u.Row(line / 4), chroma.v.Row(line / 4), width);
    // Odd lines give their luma to the second field; line / 2 is the row for both lines of the
    // pair.
    Movers::template UnpackLuma<Packing::kUyvy>(job.src.y.Row(line + 1), fields[1].y.Row(line / 2), width);
  }
}

// The table.

void Set(ImgResizerKernelTable& table, ImgResizerKernel kernel, std::initializer_list<Slot> slots) {
  // A later call for the same slot replaces the earlier kernel, on which the order of calls in
  // ImgResizerSelectKernels relies.
  for (const Slot slot : slots) table[slot] = kernel;
}

// No faster set is laid over these slots, so they run the plain code on every processor.
void SetPlainOnlySlots(ImgResizerKernelTable& table) {
  using M = PlainMovers;
  Set(table, Whole<M, PlainScalers::PackedToPlanes>, {kScaleYuyvToNv12});
  Set(table, Whole<M, PlainScalers::PackedToPacked>, {kScaleYuyv});
  Set(table, Whole<M, PlainScalers::Planes>, {kScaleNv12, kScaleI422});
  Set(table, Whole<M, PlainScalers::Nearest>, {kScaleI420Nearest, kScaleI422Nearest});
  Set(table, Whole<M, Pack<M, Packing::kYuyv>>, {kConvertI420ToYuyv});
  Set(table, Whole<M, JoinChroma>, {kConvertI420ToNv12, kConvertI420ToNv21});
  Set(table, Whole<M, SwapChroma>, {kConvertNv12ToNv21, kConvertNv21ToNv12});
  Set(table, Whole<M, SplitChroma>, {kConvertNv12ToI420, kConvertNv21ToI420});
  Set(table, ByField<M, SplitChroma>, {kConvertNv12ToI420FrameToFields, kConvertNv21ToI420FrameToFields});
}

template <class M>
void SetCopySlots(ImgResizerKernelTable& table) {
  Set(table, Whole<M, Copy>, {kCopyI420, kCopyI422, kCopyUyvy, kConvertI420ToI422, kConvertI422ToI420});
  // One kernel can fill slots for different field layouts because ByField reads the image types
  // from the job when it runs.
  Set(table, ByField<M, Copy>,
      {kCopyI420FrameToFields, kCopyI420FieldsToFrame, kCopyI420Fields, kConvertI420ToI422Interlaced,
       kConvertI420ToI422FieldsToInterlaced});
}

template <class M>
void SetPackingSlots(ImgResizerKernelTable& table) {
  constexpr PictureOp kUnpackUyvy = Unpack<M, Packing::kUyvy>;
  Set(table, Whole<M, Pack<M, Packing::kUyvy>>, {kConvertI420ToUyvy});
  Set(table, WeaveAndPack<M>, {kConvertI420FieldsToUyvy});
  Set(table, Whole<M, Unpack<M, Packing::kYuyv>>, {kConvertYuyvToI420});
  Set(table, Whole<M, kUnpackUyvy>, {kConvertUyvyToI420});
  Set(table, ByField<M, kUnpackUyvy>, {kConvertUyvyToI420Fields, kConvertUyvyToI420D1Fields});
  // Statistics go around the finished conversion, so the means are those of the I420 result and
  // not of the packed source.
  Set(table, WithStatistics<M, Whole<M, kUnpackUyvy>>, {kConvertUyvyToI420D1Stats});
  Set(table, WithStatistics<M, UnpackAndDeal<M>>, {kConvertUyvyToI420D1StatsToFields});
}

// M paints the fills and S does the scaling, so both must suit the same processor. Slots for
// scaling and for shrinking get the same function here.
template <class M, class S>
void SetScalingSlots(ImgResizerKernelTable& table) {
  Set(table, Whole<M, S::Planes>, {kScaleI420, kShrinkI420, kScaleI420ToI422, kScaleI422ToI420});
  Set(table, ByField<M, S::Planes>,
      {kScaleI420Fields, kShrinkI420Fields, kScaleI420FieldsToFrame, kShrinkI420FieldsToFrame,
       kScaleI420FrameToFields, kShrinkI420FrameToFields, kScaleI420Interlaced, kShrinkI420Interlaced,
       kScaleI420ToI422Interlaced, kScaleI420CifToD1Fields, kScaleI420SmallFrameToD1Fields});
  Set(table, FirstField<M, S::Planes>,
      {kScaleI420InterlacedToFrame, kShrinkI420InterlacedToFrame, kScaleI422InterlacedToFrame,
       kScaleI420ToI422InterlacedToFrame, kScaleI422ToI420InterlacedToFrame});
  // CentreOfD1 is the outer adapter because it narrows the job's source, from which FirstField
  // then takes its field.
  Set(table, CentreOfD1<FirstField<M, S::Planes>>, {kScaleI420FieldsToSmallFrame});

  Set(table, Whole<M, S::PackedToPlanes>, {kScaleUyvyToI420});
  Set(table, ByField<M, S::PackedToPlanes>, {kScaleUyvyToI420Fields, kScaleUyvyToI420Interlaced});
  Set(table, FirstField<M, S::PackedToPlanes>, {kScaleUyvyToI420InterlacedToFrame});
  // The choice between both fields and the first one is made per job, by the destination's image
  // type.
  Set(table, CentreOfD1<ByFieldIntoPairElseFirstField<M, S::PackedToPlanes>>,
      {kScaleUyvyD1ToI420Small, kScaleUyvyD1ToI420Cif});

  Set(table, Whole<M, S::PackedToPacked>, {kScaleUyvy});
  Set(table, ByField<M, S::PackedToPacked>, {kScaleUyvyInterlaced});
  Set(table, FirstField<M, S::PackedToPacked>, {kScaleUyvyInterlacedToFrame});

  Set(table, Whole<M, S::I420ToPacked>, {kScaleI420ToUyvy, kShrinkI420ToUyvy});
  Set(table, ByField<M, S::I420ToPacked>,
      {kScaleI420FieldsToUyvy, kShrinkI420FieldsToUyvy, kScaleI420ToUyvyInterlaced,
       kShrinkI420ToUyvyInterlaced});
}

}  // namespace

// Fills the table with plain kernels first and then replaces those that the processor can run
// faster; in the reverse order the plain ones would win. A new slot needs an entry in a plain
// list, as it would otherwise stay null and Process calls the kernel without a test.
ImgResizerKernelTable ImgResizerSelectKernels(CpuFeatureFlags features) {
  ImgResizerKernelTable table{};
  SetPlainOnlySlots(table);
  SetCopySlots<PlainMovers>(table);
  SetPackingSlots<PlainMovers>(table);
  SetScalingSlots<PlainMovers, PlainScalers>(table);

  if (features & kCpuSse2) SetCopySlots<Sse2Movers>(table);
  // Tested apart from SSE2, as the two sets cover different slots. The single assignment in this
  // block must follow SetScalingSlots, which gives the same slot a ByField kernel.
  if (features & kCpuSsse3) {
    SetPackingSlots<Ssse3Movers>(table);
    SetScalingSlots<Ssse3Movers, Ssse3Scalers>(table);
    // The one slot whose members differ in geometry: the plain one scales each field on its own.
    table[kScaleI420CifToD1Fields] = Whole<Ssse3Movers, Ssse3Scalers::PlanesToFieldPair>;
  }
  return table;
}

}  // namespace ormix::scale
