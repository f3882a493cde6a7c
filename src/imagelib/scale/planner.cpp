// The planner: a function for each pair of yuv types, in which the first rule that applies decides.
#include "imagelib/scale/planner.h"

#include "frame/video_manage.h"

namespace ormix::scale {
namespace {

// Sets of image types.
enum ImageTypes : uint32_t {
  // Each type is the bit at the position of its constant, which lets Request::Is test a set with a
  // shift.
  kFrame = 1 << IMG_IMAGE_FRAME,
  kPair = 1 << IMG_IMAGE_FIELD_PAIR,
  kInterleaved = 1 << IMG_IMAGE_INTERLEAVED,
  kNotPair = kFrame | kInterleaved,
};

// A record that needs too much scratch gets the source width's status, even when the destination's
// width is what exceeds the budget.
constexpr Status kOverBudget = ERR_IMG_RESIZER_SELF_SRCWIDTH_ILLEGAL;

struct Size {
  int32_t width, height;

  bool operator==(const Size&) const = default;
  bool FitsCif() const { return width <= kCifWidth && height <= kCifHeight; }
};

constexpr Size kD1{kD1Width, kD1Height}, kCif{kCifWidth, kCifHeight};

// What the rules ask about a record.
struct Request {
  // Members are initialised in the order of their declaration, so boxWidth must stay declared
  // before dst, which is computed from it. A width of 720 with margins of 8 on both sides gives a
  // box of 704, and fills of 16 on both sides leave 672 to scale to. The record is held by
  // reference and has to outlive the request.
  explicit Request(const ImgResizerParam& record)
      : p(record),
        boxWidth(p.dstWidth - p.marginLeft - p.marginRight),
        src{p.srcWidth - p.cutLeft - p.cutRight, p.srcHeight - p.cutTop - p.cutBottom},
        dst{boxWidth - p.fillLeft - p.fillRight,
            p.dstHeight - p.marginTop - p.marginBottom - p.fillTop - p.fillBottom} {}

  bool Is(ImageTypes from, ImageTypes to) const {
    // The shifts bind tighter than the ands, so the bit of each side's type arrives at position 0
    // and both must be set. The types serve as shift counts and need to be checked beforehand.
    return (from >> p.srcImageType & to >> p.dstImageType & 1) != 0;
  }
  bool Frames() const { return Is(kFrame, kFrame); }
  bool SameSize() const { return src == dst; }
  bool Fills() const { return p.fillTop || p.fillBottom || p.fillLeft || p.fillRight; }
  // The same size without cuts, margins or fills.
  bool Bare() const {
    // SameSize alone also holds when a cut of 16 is matched by a margin of 16. Comparing with the
    // full sizes rules that out.
    return SameSize() && src == Size{p.srcWidth, p.srcHeight} && dst == Size{p.dstWidth, p.dstHeight};
  }
  bool Nearest() const {
    // The order matters: ext may be null, and the mode counts only under the right magic.
    return p.ext && p.ext->magic == IMG_RESIZER_EXT_MAGIC && p.ext->mode == IMG_RESIZER_MODE_NEAREST;
  }

  // Scratch bytes for each pixel of a source line and of a destination line. The kernels take less, but hosts
  // know the widths that follow from these as the limits.
  bool Exceeds(int32_t perSource, int32_t perDestination) const {
    // The destination counts with its fills but without its margins. Exceeds(16, 4) for 720 to 352
    // pixels compares 11520 + 1408 = 12928 bytes with the budget.
    return perSource * src.width + perDestination * boxWidth > kFastScratchBytes;
  }

  Slot ByRatio(Slot shrink, Slot scale) const {
    // The divisions round down: 720 to 360 gives 2 and shrinks, 720 to 362 gives 1 and scales. One
    // direction is enough, so a picture halved in height shrinks even if it grows in width. A
    // checked record leaves no zero to divide by.
    return src.width / dst.width >= 2 || src.height / dst.height >= 2 ? shrink : scale;
  }

  const ImgResizerParam& p;
  int32_t boxWidth;  // with the fills
  Size src, dst;     // what is scaled, and to what
};

// The slot is worked out by the caller even when the record is then refused.
Plan Only(bool applies, Slot slot, Status refusal) { return applies ? Plan{slot} : Plan{refusal}; }

Slot CopyI420(const Request& r) {
  // At equal size the lines of a frame and of an interleaved frame are moved alike, so just field
  // pairs make a difference.
  if (r.Is(kPair, kNotPair)) return kCopyI420FieldsToFrame;
  if (r.Is(kPair, kPair)) return kCopyI420Fields;
  return r.Is(kNotPair, kPair) ? kCopyI420FrameToFields : kCopyI420;
}

Slot ScaleI420(const Request& r) {
  // These special cases must precede the general frame to field pair rule below, which would take
  // their records as well.
  if (r.Is(kFrame, kPair)) {
    if (r.src == kCif && r.dst == kD1 && !r.Fills()) return kScaleI420CifToD1Fields;
    if (r.src.FitsCif() && IsOneOf(r.dst.width, kD1Width, kD1CentreWidth))
      return kScaleI420SmallFrameToD1Fields;
  }
  if (r.Is(kPair, kPair)) return r.ByRatio(kShrinkI420Fields, kScaleI420Fields);
  if (r.Is(kPair, kNotPair)) return r.ByRatio(kShrinkI420FieldsToFrame, kScaleI420FieldsToFrame);
  if (r.Is(kNotPair, kPair)) return r.ByRatio(kShrinkI420FrameToFields, kScaleI420FrameToFields);
  if (r.Is(kFrame, kNotPair)) return r.ByRatio(kShrinkI420, kScaleI420);
  if (r.Is(kInterleaved, kInterleaved)) return r.ByRatio(kShrinkI420Interlaced, kScaleI420Interlaced);
  // The rules above leave interleaved to frame.
  return r.ByRatio(kShrinkI420InterlacedToFrame, kScaleI420InterlacedToFrame);
}

Plan I420ToI420(const Request& r) {
  // The first budget is for copies and nearest scaling, and the filtered slots face a larger
  // demand at the end. A copy at 720 pixels counts 6 * 720 = 4320 bytes, a scale to the same width
  // 20 * 720 = 14400.
  if (r.Exceeds(4, 2)) return kOverBudget;
  // Nearest mode decides here in either case: other layouts are refused and do not fall back to
  // the filtered slots.
  if (r.Nearest())
    return Only(r.Frames(), r.SameSize() ? kCopyI420 : kScaleI420Nearest,
                ERR_IMG_RESIZER_420TO420_YUVTYPE_ILLEGAL);
  // Stands before the copy rule, so a field pair of 352 by 288 going to a frame of that size takes
  // this slot and not a copy.
  if (r.Is(kPair, kFrame) && IsOneOf(r.src.width, kCifWidth, kD1CentreWidth, kD1Width) && r.dst.FitsCif())
    return kScaleI420FieldsToSmallFrame;
  if (r.SameSize()) return CopyI420(r);
  return Only(!r.Exceeds(16, 4), ScaleI420(r), kOverBudget);
}

Plan I420ToUyvy(const Request& r) {
  const bool interleaved = r.Is(kInterleaved, kInterleaved);
  // At equal size the layout is looked at before the budget, otherwise the budget comes first.
  // This decides which status a record gets that fails both.
  if (r.SameSize()) {
    if (r.Is(kPair, kFrame)) return Only(!r.Exceeds(12, 16), kConvertI420FieldsToUyvy, kOverBudget);
    if (r.Frames() || interleaved) return Only(!r.Exceeds(6, 8), kConvertI420ToUyvy, kOverBudget);
  } else {
    if (r.Exceeds(16, 6)) return kOverBudget;
    if (r.Is(kPair, kFrame)) return r.ByRatio(kShrinkI420FieldsToUyvy, kScaleI420FieldsToUyvy);
    if (r.Frames()) return r.ByRatio(kShrinkI420ToUyvy, kScaleI420ToUyvy);
    if (interleaved) return r.ByRatio(kShrinkI420ToUyvyInterlaced, kScaleI420ToUyvyInterlaced);
  }
  // Both branches end here for layouts they do not name, such as frame to field pair.
  return ERR_IMG_RESIZER_420TO422_YUVTYPE_ILLEGAL;
}

Plan I420ToI422(const Request& r) {
  if (r.Exceeds(16, 4)) return kOverBudget;
  // Comes before the size test, so this layout uses the scaling slot at equal size too.
  if (r.Is(kInterleaved, kFrame)) return kScaleI420ToI422InterlacedToFrame;
  if (r.SameSize()) {
    if (r.Is(kInterleaved, kInterleaved)) return kConvertI420ToI422Interlaced;
    if (r.Is(kPair, kInterleaved)) return kConvertI420ToI422FieldsToInterlaced;
    // A frame may become an interleaved frame at equal size, while scaling below keeps the layout.
    if (r.Is(kFrame, kNotPair)) return kConvertI420ToI422;
  } else {
    if (r.Frames()) return kScaleI420ToI422;
    if (r.Is(kInterleaved, kInterleaved)) return kScaleI420ToI422Interlaced;
  }
  return ERR_IMG_RESIZER_420TO422P_YUVTYPE_ILLEGAL;
}

Plan UyvyToI420(const Request& r) {
  constexpr Status kRefused = ERR_IMG_RESIZER_422TO420_YUVTYPE_ILLEGAL;
  if (r.Exceeds(8, 6)) return kOverBudget;
  // Field pairs to field pairs are settled here, so the rules below need not exclude them.
  if (r.Is(kPair, kPair))
    return Only(r.src == kD1 && r.dst == kD1 && !r.Fills(), kConvertUyvyToI420D1Fields, kRefused);
  // The slots for a cut source 720 wide go before the general ones, which would accept many of the
  // same records. Fills send a record on to the general rules.
  if (r.src.width == kD1Width && !r.Fills()) {
    if (r.Is(kNotPair, kFrame) && IsOneOf(r.dst.width, 96, 112, 176)) return kScaleUyvyD1ToI420Small;
    if (r.dst.width == kCifWidth) return kScaleUyvyD1ToI420Cif;
    // The height is free: 720 by 480 at equal size comes here as well as 720 by 576.
    if (r.SameSize() && r.Is(kNotPair, kNotPair)) return kConvertUyvyToI420D1Stats;
    if (r.SameSize() && r.Is(kNotPair, kPair)) return kConvertUyvyToI420D1StatsToFields;
  }
  if (r.SameSize()) {
    if (r.Is(kNotPair, kNotPair)) return kConvertUyvyToI420;
    // Equal sizes end here, so the rules below see scaling alone.
    return Only(r.Is(kNotPair, kPair), kConvertUyvyToI420Fields, kRefused);
  }
  if (r.Frames()) return kScaleUyvyToI420;
  if (r.Is(kFrame, kPair)) return kScaleUyvyToI420Fields;
  if (r.Is(kInterleaved, kInterleaved)) return kScaleUyvyToI420Interlaced;
  return Only(r.Is(kInterleaved, kFrame), kScaleUyvyToI420InterlacedToFrame, kRefused);
}

Plan UyvyToUyvy(const Request& r) {
  if (r.Exceeds(8, 6)) return kOverBudget;
  // The budget above is tested first, so a field pair that is also too wide gets the budget's
  // status.
  if (!r.Is(kNotPair, kNotPair)) return ERR_IMG_RESIZER_422TO422_YUVTYPE_ILLEGAL;
  if (r.SameSize()) return kCopyUyvy;
  if (r.Is(kFrame, kNotPair)) return kScaleUyvy;
  // Frame sources are gone by now, so the destination's layout decides.
  return r.Is(kInterleaved, kFrame) ? kScaleUyvyInterlacedToFrame : kScaleUyvyInterlaced;
}

Plan I422ToI420(const Request& r) {
  if (r.Exceeds(16, 4)) return kOverBudget;
  if (r.Is(kInterleaved, kFrame)) return kScaleI422ToI420InterlacedToFrame;
  if (r.SameSize()) return kConvertI422ToI420;
  return Only(r.Frames(), kScaleI422ToI420, ERR_IMG_RESIZER_422PTO420_YUVTYPE_ILLEGAL);
}

Plan I422ToI422(const Request& r) {
  if (r.Exceeds(16, 4)) return kOverBudget;
  if (r.Is(kInterleaved, kFrame)) return kScaleI422InterlacedToFrame;
  if (r.SameSize()) return kCopyI422;
  // Nearest mode matters for scaled frames alone, since the interleaved rule and the copy have
  // already had their turn.
  return Only(r.Frames(), r.Nearest() ? kScaleI422Nearest : kScaleI422,
              ERR_IMG_RESIZER_422PTO422P_YUVTYPE_ILLEGAL);
}

Plan SemiPlanarToI420(const Request& r, Slot toFrame, Slot toPair, Status refusal) {
  // Bare stands in both rules, so a cut, margin or fill leads to the refusal even when the sizes
  // agree.
  if (r.Bare() && r.Frames()) return toFrame;
  return Only(r.Bare() && r.Is(kFrame, kPair), toPair, refusal);
}

// Joins both types into one switch label. They are widened to 64 bits before the shift, so two
// different pairs of 32-bit types cannot give the same label.
constexpr uint64_t Route(uint64_t from, uint64_t to) { return from << 32 | to; }

}  // namespace

// Expects a record that has passed ImgResizerCheckParam, because the request shifts by its image
// types and divides by its scaled size. The pair of yuv types picks the rules, and the plan holds
// either a slot or the status of the refusal.
Plan ImgResizerSelectKernel(const ImgResizerParam& p) {
  const Request r(p);
  const bool bareFrames = r.Bare() && r.Frames();
  switch (Route(p.srcYuvType, p.dstYuvType)) {
    case Route(IMG_YUV_I420, IMG_YUV_I420): return I420ToI420(r);
    case Route(IMG_YUV_I420, IMG_YUV_UYVY): return I420ToUyvy(r);
    case Route(IMG_YUV_I420, IMG_YUV_I422): return I420ToI422(r);
    case Route(IMG_YUV_UYVY, IMG_YUV_I420): return UyvyToI420(r);
    case Route(IMG_YUV_UYVY, IMG_YUV_UYVY): return UyvyToUyvy(r);
    case Route(IMG_YUV_I422, IMG_YUV_I420): return I422ToI420(r);
    case Route(IMG_YUV_I422, IMG_YUV_I422): return I422ToI422(r);
    case Route(IMG_YUV_I420, IMG_YUV_YUYV):
      // The budget is asked before the layout, as in the next two routes.
      return r.Exceeds(6, 8) ? kOverBudget
                             : Only(r.Bare(), kConvertI420ToYuyv, ERR_IMG_RESIZER_420TOYUYV_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_YUYV, IMG_YUV_I420):
      return r.Exceeds(8, 6) ? kOverBudget
                             : Only(r.Bare(), kConvertYuyvToI420, ERR_IMG_RESIZER_YUYVTO420_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_YUYV, IMG_YUV_YUYV):
      return r.Exceeds(8, 6) ? kOverBudget
                             : Only(r.Frames(), kScaleYuyv, ERR_IMG_RESIZER_YUYVTOYUYV_YUVTYPE_ILLEGAL);
    // This route and those below count no scratch, so layout and size alone decide.
    case Route(IMG_YUV_YUYV, IMG_YUV_NV12):
      return Only(r.Frames(), kScaleYuyvToNv12, ERR_IMG_RESIZER_YUYVTONV12_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_NV12, IMG_YUV_NV12):
      return Only(r.Frames(), kScaleNv12, ERR_IMG_RESIZER_NV12TONV12_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_I420, IMG_YUV_NV12):
      return Only(bareFrames, kConvertI420ToNv12, ERR_IMG_RESIZER_420TONV12_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_I420, IMG_YUV_NV21):
      return Only(bareFrames, kConvertI420ToNv21, ERR_IMG_RESIZER_420TONV21_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_NV12, IMG_YUV_NV21):
      return Only(bareFrames, kConvertNv12ToNv21, ERR_IMG_RESIZER_NV12TONV21_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_NV21, IMG_YUV_NV12):
      return Only(bareFrames, kConvertNv21ToNv12, ERR_IMG_RESIZER_NV21TONV12_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_NV12, IMG_YUV_I420):
      return SemiPlanarToI420(r, kConvertNv12ToI420, kConvertNv12ToI420FrameToFields,
                              ERR_IMG_RESIZER_NV12TO420_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_NV21, IMG_YUV_I420):
      return SemiPlanarToI420(r, kConvertNv21ToI420, kConvertNv21ToI420FrameToFields,
                              ERR_IMG_RESIZER_NV21TO420_YUVTYPE_ILLEGAL);
    case Route(IMG_YUV_YV12, IMG_YUV_YV12):
      // The copy slot is shared with I420. Matching cuts and margins are accepted, as the rule
      // asks for SameSize and not for Bare.
      return Only(r.SameSize() && r.Frames(), kCopyI420, ERR_IMG_RESIZER_END);
    // Types that are valid one by one but have no route together end here, such as YV12 to I420.
    default: return ERR_IMG_RESIZER_YUVTYPE_ILLEGAL;
  }
}

}  // namespace ormix::scale
