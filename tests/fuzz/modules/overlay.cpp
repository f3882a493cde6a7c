// Records and buffers of banners, logos and watermarks.
#include "ormix/overlay.h"

#include <array>
#include <set>

#include "fuzz/modules/harness.h"

namespace ormix::fuzz {
namespace {

// Units keep pointers to overlays and glyph lists, and tell by them whether an item has changed. So these
// last as long as the input, and equal ones share their address.
std::set<test::Bytes> lent;

// A std::set does not move its elements, so the address holds while further planes are inserted;
// an equal one yields the element already there.
const uint8_t* Lend(const test::Bytes& bytes) { return lent.insert(bytes).first->data(); }

// Null, which is refused, for one that is too large. Runs of transparent, opaque and mixed samples alternate.
const uint8_t* LendPlane(int64_t size, std::array<uint8_t, 3> runs) {
  if (size > 1 << 17) return nullptr;
  constexpr int64_t kRun = 37;
  // A size of 0 still gets one byte, so that null stays the mark of a plane that is too large.
  test::Bytes plane(std::max<int64_t>(size, 1));
  // The last run is cut to fit: a size of 100 gets 37 bytes of the first value, 37 of the second
  // and 26 of the third.
  for (int64_t at = 0; at < size; at += kRun)
    std::memset(&plane[at], runs[at / kRun % 3], std::min(kRun, size - at));
  return Lend(plane);
}

int32_t AnyYuvType(Fields& in) { return in.OneOf({IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_UYVY, IMG_YUV_YUYV}); }

// The background size must be drawn first, because the position is taken from 0 up to its last
// line and column. It comes in as 64 bits, so that subtracting 1 cannot overflow.
template <class Banner>
void DrawRectangle(Fields& in, int64_t bgWidth, int64_t bgHeight, Banner& p) {
  p.fgWidth = in.Size(1);
  p.fgHeight = in.Size(1);
  p.fgTop = in.Between(0, bgHeight - 1);
  p.fgLeft = in.Between(0, bgWidth - 1);
  p.fgRefWidth = in.Flag() ? in.Size(1) : bgWidth;
  p.fgRefHeight = in.Flag() ? in.Size(1) : bgHeight;
  p.red = in.Byte();
  p.alpha = in.OneOf({255, 100});
}

ImgBannerParam DrawBanner(Fields& in) {
  ImgBannerParam p{};
  p.bgWidth = in.Size(1);
  p.bgHeight = in.Size(1);
  p.imageType = in.ImageType();
  p.yuvType = AnyYuvType(in);
  DrawRectangle(in, p.bgWidth, p.bgHeight, p);
  return p;
}

// Serves banners and banner logos alike, since both records have these three fields. The width is
// the stride, so lines have no padding.
template <class Param>
void RunOnPicture(Call& call, const Param& p) {
  const ImgBannerPicture picture{call.Buffer(PictureBytes(p.yuvType, p.bgWidth, p.bgHeight))};
  call.Process(&picture);
}

// A few lines have glyphs; the lists of the others are empty.
const uint8_t* DrawGlyphs(Fields& in, int64_t lines) {
  // Null here, as for a plane, stands for a list that would grow too large.
  if (lines > 1 << 16) return nullptr;
  test::Bytes widths;
  for (int64_t line = 0; line < std::min<int64_t>(lines, 3); ++line) {
    // Draws one count and one width per line; a 0 ends each line's list. The last count exceeds
    // the glyph limit by one, to reach the check for it.
    const int32_t count = in.Pick({1, 2, 3, 0, 7, 40, IMG_LOGO_MAX_GLYPHS + 1});
    widths.insert(widths.end(), count, in.Pick({8, 1, 2, 3, 5, 16, 33, 255}));
    widths.push_back(0);
  }
  // Adds a lone 0 for each line beyond the third. For 5 lines with 2, 0 and 1 glyphs, the 6 bytes
  // so far grow to 8. With no lines, one byte remains.
  widths.resize(std::max<int64_t>(widths.size() + lines - std::min<int64_t>(lines, 3), 1));
  return Lend(widths);
}

// The fields that ImgLogoParam and ImgBannerLogoItem share.
template <class Logo>
void DrawOverlay(Fields& in, int64_t bgWidth, int64_t bgHeight, uint32_t yuvType, Logo& p) {
  // Relates the reference size to the background by a factor in each direction; the pair of zeros
  // instead draws a size unrelated to it.
  const auto [across, down] = in.Pick<std::pair<int, int>>({{1, 1}, {2, 2}, {2, 1}, {4, 4}, {0, 0}});
  p.refWidth = across ? in.Usually(bgWidth * across) : in.Size(8);
  p.refHeight = down ? in.Usually(bgHeight * down) : in.Size(4);
  p.logoWidth = in.Size();
  p.logoHeight = in.Size();
  p.logoYuvType = in.Usually(yuvType);
  p.level = in.OneOf({0, IMG_LOGO_LEVEL_COPY});

  // Area is already bounded here, so the sums below cannot overflow. For a logo of 16 by 4 it is
  // 64, which gives 128 weights for the packed types and 80 for the others.
  const int64_t area = Area(p.logoWidth, p.logoHeight);
  const int64_t weights =
      p.logoYuvType == IMG_YUV_UYVY || p.logoYuvType == IMG_YUV_YUYV ? 2 * area : 5 * area / 4;
  // The whole area is passed as the stride of a single line, which gives the same byte count: 96
  // for 64 pixels of I420.
  p.image = LendPlane(PictureBytes(p.logoYuvType, area, 1), {16, 240, 128});
  // The two weight planes have equal sizes and runs, and their values add up to 255 at each
  // position: 0 and 255, 255 and 0, 155 and 100.
  p.fgWeight = LendPlane(weights, {0, 255, 155});
  p.bgWeight = LendPlane(weights, {255, 0, 100});

  p.mode = in.OneOf({0, IMG_LOGO_MODE_TEXT});
  // Without text, the fields below keep the zeros that DrawBackground gave the record.
  if (p.mode != IMG_LOGO_MODE_TEXT) return;
  p.lineHeight = in.Flag() ? in.Between(1, p.logoHeight) : p.logoHeight;
  p.charCount = in.Between(0, IMG_LOGO_MAX_GLYPHS);
  // Only whole lines count: a height of 20 with lines of 8 has 2. The test also keeps a line
  // height of 0 from being a divisor.
  p.glyphWidths = DrawGlyphs(in, p.lineHeight > 0 ? std::max(p.logoHeight, 0) / p.lineHeight : 0);
}

// Value-initialises the record, so a field that no later step draws is zero.
template <class Param>
Param DrawBackground(Fields& in) {
  Param p{};
  p.bgWidth = in.Size(8);
  p.bgHeight = in.Size(4);
  p.imageType = in.ImageType();
  p.interlaceMode = in.OneOf({0, IMG_INTERLACE_FIELDS});
  return p;
}

// The order matters: the position and the overlay need the background size, and the cuts need the
// logo size that DrawOverlay sets.
ImgLogoParam DrawLogo(Fields& in) {
  auto p = DrawBackground<ImgLogoParam>(in);
  p.bgYuvType = AnyYuvType(in);
  p.top = in.Between(0, p.bgHeight, 2);
  p.left = in.Between(0, p.bgWidth, 2);
  DrawOverlay(in, p.bgWidth, p.bgHeight, p.bgYuvType, p);
  p.cutTop = in.Band(p.logoHeight);
  p.cutBottom = in.Band(p.logoHeight);
  p.cutLeft = in.Band(p.logoWidth, 1);
  p.cutRight = in.Band(p.logoWidth, 1);
  return p;
}

void RunLogo(Call& call, const ImgLogoParam& p) {
  const int64_t area = Area(p.bgWidth, p.bgHeight);
  ImgLogoPlanes planes{};
  // For an area of 32 the planes take 32, 8 and 8 bytes in I420, 32 and 16 in NV12, and a single
  // 64 for any other type.
  switch (p.bgYuvType) {
    case IMG_YUV_I420: planes = {call.Buffer(area), call.Buffer(area / 4), call.Buffer(area / 4)}; break;
    case IMG_YUV_NV12: planes = {call.Buffer(area), call.Buffer(area / 2)}; break;
    default: planes = {call.Buffer(2 * area)}; break;
  }
  call.Process(&planes);
}

// Must follow DrawOverlay, whose reference and logo sizes bound the window and the position.
void DrawMotion(Fields& in, ImgBannerLogoItem& item) {
  item.windowTop = in.Band(item.refHeight, 1);
  item.windowLeft = in.Band(item.refWidth, 1);
  item.windowWidth = in.Flag() ? in.Size(1) : item.refWidth;
  item.windowHeight = in.Flag() ? in.Size(1) : item.refHeight;
  // Ranges from a logo that has just left the window at the top to one just below it. Widening
  // before the negation keeps the lowest 32-bit value from overflowing.
  item.top = in.Flag() ? in.Between(-int64_t{item.logoHeight}, item.windowHeight) : 0;
  item.left = in.Flag() ? in.Between(-int64_t{item.logoWidth}, item.windowWidth) : 0;
  item.hStep = in.Flag() ? in.Between(-64, 64) : 0;
  item.vStep = in.Flag() ? in.Between(-64, 64) : 0;
  item.repeat = in.Between(-1, 3);
  // Offers pauses that are multiples of the step: a step of -12 leads to 0, 12 or 24.
  item.hPauseDistance = in.Usually(std::abs(item.hStep) * in.Pick({0, 1, 2}));
  item.vPauseDistance = in.Usually(std::abs(item.vStep) * in.Pick({0, 1, 2}));
  item.pauseFrames = in.Between(0, 3);
}

// Items point into ownExts. Moving the record moves the vector without relocating its elements, so
// the pointers hold; a copy would still point into the original. Bytes() leaves the vector out of
// what Image hands to a unit.
struct BannerLogo : ImgBannerLogoParam {
  std::vector<ImgBannerLogoEnableExt> ownExts;
  size_t Bytes() const { return sizeof(ImgBannerLogoParam); }
};

BannerLogo DrawBannerLogo(Fields& in) {
  constexpr int32_t kMaxItems = IMG_BANNER_LOGO_MAX_ITEMS, kDrawnItems = 3;

  auto p = DrawBackground<BannerLogo>(in);
  p.yuvType = AnyYuvType(in);
  p.logoCount = in.OneOf({1, 1, 1, 2, 2, 3, 0, kMaxItems});
  p.bannerCount = in.OneOf({0, 0, 1, 1, 2, 3, kMaxItems});
  // Sized before the loop takes addresses of elements; growing it afterwards would leave the
  // enableExt pointers dangling.
  p.ownExts.resize(kDrawnItems);
  for (int32_t i = 0; i < std::min(p.logoCount, kDrawnItems); ++i) {
    DrawOverlay(in, p.bgWidth, p.bgHeight, p.yuvType, p.logos[i]);
    DrawMotion(in, p.logos[i]);
    if (!in.Flag()) continue;
    p.ownExts[i] = {static_cast<uint32_t>(in.Usually(IMG_BANNER_LOGO_ENABLE_TAG)), in.Flag(), !in.Flag()};
    p.logos[i].enableExt = &p.ownExts[i];
  }
  for (int32_t i = 0; i < std::min(p.bannerCount, kDrawnItems); ++i)
    DrawRectangle(in, p.bgWidth, p.bgHeight, p.banners[i]);
  // Repeats the first three items over the rest, so that a full count costs no more input: item 3
  // equals item 0 and item 4 equals item 1. The copies share overlay and extension pointers, and
  // slots beyond a small count repeat as zeros.
  for (int32_t i = kDrawnItems; i < kMaxItems; ++i) {
    p.logos[i] = p.logos[i % kDrawnItems];
    p.banners[i] = p.banners[i % kDrawnItems];
  }
  return p;
}

}  // namespace

void FuzzOverlay(uint32_t typeId, Fields& in) {
  // No unit of an earlier input is alive here, as Exercise destroys its units before it returns,
  // so nothing still points at the old planes.
  lent.clear();
  switch (typeId) {
    case IMG_BANNER: return Exercise(typeId, in, DrawBanner, RunOnPicture);
    case IMG_LOGO:
    case IMG_WATERMARKING: return Exercise(typeId, in, DrawLogo, RunLogo);
    case IMG_BANNER_LOGO:
    case IMG_LOGO_WATERMARKING: return Exercise(typeId, in, DrawBannerLogo, RunOnPicture);
  }
}

}  // namespace ormix::fuzz
