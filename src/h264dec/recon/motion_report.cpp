// The refresh map and the macroblock information.
#include "h264dec/recon/motion_report.h"

#include <algorithm>
#include <cstring>

namespace ormix::h264 {
namespace {

// A square of the macroblock with one motion: all of it, a quadrant or a 4x4 block.
struct Unit {
  int left, top, size;

  int Ref(const H264DecMbMotion& motion, int list) const { return motion.ref[list][top / 8 * 2 + left / 8]; }
  MotionVector Mv(const H264DecMbMotion& motion, int list) const { return motion.mv[list][top + left / 4]; }
};

template <class Visit>
void ForEachUnit(const H264DecMbRecord& mb, Visit visit) {
  if (mb.mbType == MbType::kInter16x16) return visit(Unit{0, 0, 16});
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const int size = (mb.splitQuadrants >> quadrant & 1) != 0 ? 4 : 8;
    for (int y = 0; y < 8; y += size) {
      for (int x = 0; x < 8; x += size) {
        visit(Unit{quadrant % 2 * 8 + x, quadrant / 2 * 8 + y, size});
      }
    }
  }
}

// One vector component, cut back to where the macroblock at `origin` has just left the picture.
int ClipVector(int mv, int origin, int extent) {
  if (mv > 0 && origin + mv / 4 > extent) return 4 * (extent - origin);
  if (mv <= 0 && origin + mv / 4 < -16) return -4 * (origin + 16);
  return mv;
}

// The 16 bits of a map row that start at sample `x`, which may lie in the border.
unsigned MapBits(const uint8_t* row, int x) {
  uint32_t bits = 0;
  std::memcpy(&bits, row + (x >> 3), sizeof bits);
  return bits >> (x & 7) & 0xFFFF;
}

}  // namespace

void UpdateRefreshMap(const CurrentPicture& picture, const SliceParams& slice, const H264DecMbRecord& mb) {
  const ptrdiff_t stride = picture.lumaStride / 8;
  uint16_t rows[16];
  std::fill_n(rows, 16, 0xFFFF);

  const auto inherit = [&](const Unit& unit) {
    const unsigned outside = ~(((1U << unit.size) - 1) << unit.left);
    for (int list = 0; list < ListCount(slice.type); ++list) {
      const int ref = unit.Ref(*mb.motion, list);
      if (ref < 0) continue;
      const uint8_t* map = slice.lists[list].entries[ref].refreshMap;
      const MotionVector mv = unit.Mv(*mb.motion, list);
      const int x = std::clamp(16 * mb.mbX + unit.left + (mv.x >> 2), -16, 16 * picture.widthMbs - 1);
      for (int row = unit.top; row < unit.top + unit.size; ++row) {
        const int y = std::clamp(16 * mb.mbY + row + (mv.y >> 2), 0, 16 * picture.heightMbs - 1);
        const unsigned bits = map == nullptr ? 0 : MapBits(map + y * stride, x);
        rows[row] &= static_cast<uint16_t>(bits << unit.left | outside);
      }
    }
  };
  if (!IsIntra(mb.mbType)) ForEachUnit(mb, inherit);

  uint8_t* dst = picture.refreshMap + 16 * stride * mb.mbY + ptrdiff_t{2} * mb.mbX;
  for (const uint16_t bits : rows) {
    std::memcpy(dst, &bits, sizeof bits);
    dst += stride;
  }
}

void PadRefreshMap(const CurrentPicture& picture, int mbY) {
  constexpr int kBorderBytes = kLumaBorder / 8;
  const ptrdiff_t stride = picture.lumaStride / 8;
  const int bytes = 2 * picture.widthMbs;
  uint8_t* row = picture.refreshMap + 16 * stride * mbY;
  for (int i = 0; i < 16; ++i, row += stride) {
    std::memset(row - kBorderBytes, (row[0] & 1) != 0 ? 0xFF : 0, kBorderBytes);
    std::memset(row + bytes, (row[bytes - 1] & 0x80) != 0 ? 0xFF : 0, kBorderBytes);
  }
}

// The vector is the mean over the units' first predictions, every division truncating toward zero.
// In a B slice only a macroblock of one partition counts as predicted from list 0 alone.
H264DecMbInfo DescribeMb(const CurrentPicture& picture, SliceType sliceType, const H264DecMbRecord& mb) {
  if (IsIntra(mb.mbType)) return {sliceType, 0, 0, 0};

  const int frameHeight = (picture.structure == kFrame ? 16 : 32) * picture.heightMbs;
  int sumX = 0;
  int sumY = 0;
  int units = 0;
  ForEachUnit(mb, [&](const Unit& unit) {
    const MotionVector mv = unit.Mv(*mb.motion, unit.Ref(*mb.motion, 0) < 0 ? 1 : 0);
    sumX += ClipVector(mv.x, 16 * mb.mbX, 16 * picture.widthMbs) / 4;
    sumY += ClipVector(mv.y, 16 * mb.mbY, frameHeight) / 4;
    ++units;
  });
  const bool l0Only = sliceType == kSliceP || (mb.mbType == MbType::kInter16x16 && mb.motion->ref[1][0] < 0);
  return {sliceType, static_cast<uint8_t>(l0Only), static_cast<int16_t>(sumX / units),
          static_cast<int16_t>(sumY / units)};
}

}  // namespace ormix::h264
