// The scans, the chroma quantisers and the DC transforms.
#include "h264dec/parse/dequantiser.h"

#include <algorithm>
#include <array>

#include "h264dec/scan_order.h"

namespace ormix::h264 {
namespace {

// Table 8-15: QP_C by qPI.
constexpr uint8_t kChromaQp[kMaxQp + 1] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
    26, 27, 28, 29, 29, 30, 31, 32, 32, 33, 34, 34, 35, 35, 36, 36, 37, 37, 37, 38, 38, 38, 39, 39, 39, 39};

// CAVLC codes an 8x8 block as four blocks, each with every fourth coefficient.
constexpr std::array<uint8_t, 64> Deinterleaved(const std::array<uint8_t, 64>& scan) {
  std::array<uint8_t, 64> parts{};
  // Coefficient 5 of the scan, for instance, lands at 1 * 16 + 1 = 17, the second entry of part 1.
  for (size_t i = 0; i < 64; ++i) parts[i % 4 * 16 + i / 4] = scan[i];
  return parts;
}

// Everything is built at compile time with static storage, so a Dequantiser can keep plain
// pointers into it. The luma DC entry takes the scan as given, while the block scans are
// transposed.
template <const uint8_t (&kScan4x4)[16], const uint8_t (&kScan8x8)[64]>
struct ScanTables {
  static constexpr auto k4x4 = Transposed(kScan4x4);
  static constexpr auto k8x8 = Transposed(kScan8x8);
  static constexpr auto k8x8Parts = Deinterleaved(k8x8);
  static constexpr Dequantiser::Scans kScans = {k4x4.data(), kScan4x4, k8x8.data(), k8x8Parts.data()};
};

// All four inputs are read before the first write, so it works in place. For inputs a, b, c, d the
// outputs are a+b+c+d, a+b-c-d, a-b-c+d and a-b+c-d.
void Hadamard4(int32_t* values, ptrdiff_t step) {
  const int32_t sum01 = values[0] + values[step];
  const int32_t difference01 = values[0] - values[step];
  const int32_t sum23 = values[2 * step] + values[3 * step];
  const int32_t difference23 = values[2 * step] - values[3 * step];
  values[0] = sum01 + sum23;
  values[step] = sum01 - sum23;
  values[2 * step] = difference01 - difference23;
  values[3 * step] = difference01 + difference23;
}

}  // namespace

// scan8x8_ is chosen through scans_, and SetQp reads chromaQpOffset_, so both have to be
// initialised first.
Dequantiser::Dequantiser(const SliceParams& slice, Structure structure)
    : scales_(slice.levelScales),
      scans_(structure == kFrame ? &ScanTables<kZigzag4x4, kZigzag8x8>::kScans
                                 : &ScanTables<kFieldScan4x4, kFieldScan8x8>::kScans),
      scan8x8_(slice.cabac ? scans_->cabac8x8 : scans_->cavlc8x8),
      chromaQpOffset_{slice.chromaQpOffset[0], slice.chromaQpOffset[1]} {
  SetQp(slice.qp);
}

void Dequantiser::SetQp(int qpY) {
  const auto split = [](uint8_t qp) {
    return PlaneQp{qp, static_cast<uint8_t>(qp / 6), static_cast<uint8_t>(qp % 6)};
  };
  planes_[kLuma] = split(static_cast<uint8_t>(qpY));
  for (int i = 0; i < 2; ++i) {
    // With qpY 30 and an offset of 2 the index is 32, which gives QP 31, hence octave 5 and step
    // 1. The clamp keeps the index inside the table whatever the offset.
    planes_[1 + i] = split(kChromaQp[std::clamp(qpY + chromaQpOffset_[i], 0, kMaxQp)]);
  }
}

void Dequantiser::TransformLumaDc(int16_t (&dc)[16]) const {
  int32_t values[16];
  std::copy_n(dc, 16, values);
  for (ptrdiff_t row = 0; row < 4; ++row) Hadamard4(values + 4 * row, 1);
  for (ptrdiff_t column = 0; column < 4; ++column) Hadamard4(values + column, 4);
  const uint32_t scale = DcScale(kLuma, false);
  for (int i = 0; i < 16; ++i) {
    // The shift is a logical one, but only the low 16 bits are kept, where it agrees with an
    // arithmetic shift: -4 at scale 160 gives (-640 + 32) >> 6, stored as -10.
    dc[i] = static_cast<int16_t>((static_cast<uint32_t>(values[i]) * scale + 32) >> 6);
  }
}

void Dequantiser::TransformChromaDc(int16_t (&dc)[4], int plane, bool inter) const {
  const int32_t values[4] = {dc[0] + dc[1] + dc[2] + dc[3], dc[0] - dc[1] + dc[2] - dc[3],
                             dc[0] + dc[1] - dc[2] - dc[3], dc[0] - dc[1] - dc[2] + dc[3]};
  const uint32_t scale = DcScale(plane, inter);
  // Unlike the luma DC, this shift has no rounding term.
  for (int i = 0; i < 4; ++i) dc[i] = static_cast<int16_t>(static_cast<uint32_t>(values[i]) * scale >> 5);
}

}  // namespace ormix::h264
