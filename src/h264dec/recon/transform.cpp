// The plain inverse transforms of 8.5.12.2 and 8.5.13.2. A conforming stream never leaves 16 bits;
// where a damaged one does, the values wrap at the places marked by Wrap().
#include <algorithm>
#include <array>

#include "dsp/plane.h"
#include "h264dec/recon/kernels.h"

namespace ormix::h264 {
namespace {

// Keeps the low 16 bits as a signed value, as a 16-bit register lane would: 32,768 becomes
// -32,768.
constexpr int Wrap(int value) { return static_cast<int16_t>(value); }

void AddResidual(uint8_t& sample, int scaled) { sample = ClampToByte(sample + (scaled >> 6)); }

// The results are left unwrapped: IdctAdd() wraps those of the first pass when it stores them, and
// those of the second go on to rounding and clamping in full width.
std::array<int, 4> Transform(const std::array<int, 4>& d) {
  const int e = Wrap(d[0] + d[2]);
  const int f = Wrap(d[0] - d[2]);
  const int g = Wrap((d[1] >> 1) - d[3]);
  const int h = Wrap(d[1] + (d[3] >> 1));
  return {e + h, f + g, f - g, e - h};
}

// Even inputs form b0 to b6 and odd ones b1 to b7, which are then added and subtracted in mirrored
// pairs. Nothing wraps inside, as 16-bit inputs cannot overflow an int here.
std::array<int, 8> Transform(const std::array<int, 8>& d) {
  const int a0 = d[0] + d[4];
  const int a4 = d[0] - d[4];
  const int a2 = (d[2] >> 1) - d[6];
  const int a6 = d[2] + (d[6] >> 1);
  const int b0 = a0 + a6;
  const int b2 = a4 + a2;
  const int b4 = a4 - a2;
  const int b6 = a0 - a6;
  const int a1 = d[5] - d[3] - d[7] - (d[7] >> 1);
  const int a3 = d[1] + d[7] - d[3] - (d[3] >> 1);
  const int a5 = d[7] - d[1] + d[5] + (d[5] >> 1);
  const int a7 = d[3] + d[5] + d[1] + (d[1] >> 1);
  const int b1 = a1 + (a7 >> 2);
  const int b7 = a7 - (a1 >> 2);
  const int b3 = a3 + (a5 >> 2);
  const int b5 = (a3 >> 2) - a5;
  return {b0 + b7, b2 + b5, b4 + b3, b6 + b1, b6 - b1, b4 - b3, b2 - b5, b0 - b7};
}

// Row 0 enters every result with weight 1, so the 8x8 transform rounds there, before the wrap; the
// 4x4 transform rounds last.
template <size_t kSize>
void IdctAdd(uint8_t* dst, ptrdiff_t stride, const int16_t* coef) {
  constexpr int kHalf = 32;
  constexpr int kEarlyHalf = kSize == 8 ? kHalf : 0;
  std::array<int, kSize> columns[kSize];
  for (size_t y = 0; y < kSize; ++y) {
    std::array<int, kSize> row;
    // Coefficients are column-major, so this gathers row y: in a 4x4 block, `coef[4]` is x = 1, y
    // = 0.
    for (size_t x = 0; x < kSize; ++x) row[x] = coef[kSize * x + y];
    row = Transform(row);
    // Storing by column hands the second pass its input directly. In an 8x8 block 32,750 in row 0
    // becomes -32,754 with the early half.
    for (size_t x = 0; x < kSize; ++x) columns[x][y] = Wrap(row[x] + (y == 0 ? kEarlyHalf : 0));
  }
  for (size_t x = 0; x < kSize; ++x) {
    uint8_t* sample = dst + x;
    for (const int scaled : Transform(columns[x])) {
      // Either size gets 32 in total. A lone 4x4 DC of 64 reaches each sample as 96 >> 6 = 1.
      AddResidual(*sample, scaled + kHalf - kEarlyHalf);
      sample += stride;
    }
  }
}

uint8_t* QuadBlock(uint8_t* dst, ptrdiff_t stride, ptrdiff_t block) {
  return dst + 4 * (block >> 1) * stride + 4 * (block & 1);
}

// `coef` moves on past uncoded blocks too, so each block keeps its fixed place.
void Idct4x4QuadAdd(uint8_t* dst, ptrdiff_t stride, const int16_t* coef, unsigned coded) {
  for (int block = 0; block < 4; ++block, coef += 16) {
    if ((coded >> block & 1) != 0) IdctAdd<4>(QuadBlock(dst, stride, block), stride, coef);
  }
}

void Idct4x4QuadDcAdd(uint8_t* dst, ptrdiff_t stride, const int16_t* coef, QuadDc dc) {
  for (int block = 0; block < 4; ++block, coef += 16) {
    // The DC comes from `dc`, and `coef[0]` of each block is ignored. The copy leaves the caller's
    // coefficients untouched.
    int16_t whole[16] = {dc.value[block]};
    std::copy(coef + 1, coef + 16, whole + 1);
    IdctAdd<4>(QuadBlock(dst, stride, block), stride, whole);
  }
}

void DcQuadAdd(uint8_t* dst, ptrdiff_t stride, QuadDc dc) {
  for (int y = 0; y < 8; ++y, dst += stride) {
    // A lone DC has weight 1 everywhere, so no transform is needed: x = 5, y = 2 takes value 1,
    // and a DC of 100 adds 132 >> 6 = 2.
    for (int x = 0; x < 8; ++x) AddResidual(dst[x], dc.value[y / 4 * 2 + x / 4] + 32);
  }
}

}  // namespace

// Has external linkage because the SSSE3 kernel falls back on it when coefficients are too large
// for its lanes.
void H264DecIdct8x8Add(uint8_t* dst, ptrdiff_t stride, const int16_t* coef) { IdctAdd<8>(dst, stride, coef); }

void SetTransformKernels(H264DecKernelTable& table) {
  table.idct4x4Add = IdctAdd<4>;
  table.idct8x8Add = H264DecIdct8x8Add;
  table.idct4x4QuadAdd = Idct4x4QuadAdd;
  table.idct4x4QuadDcAdd = Idct4x4QuadDcAdd;
  table.dcQuadAdd = DcQuadAdd;
}

}  // namespace ormix::h264
