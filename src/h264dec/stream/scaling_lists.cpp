// Clauses 7.3.2.1.1.1, 7.4.2.1.1 and 8.5.9.
#include "h264dec/stream/scaling_lists.h"

#include <array>
#include <span>

#include "h264dec/scan_order.h"

namespace ormix::h264 {
namespace {

using Source = ScalingMatrix::Source;

// clang-format off
// Tables 7-3 and 7-4 in raster order: intra, then inter.
constexpr uint8_t kDefault4x4[2][16] = {
    {
         6, 13, 20, 28,
        13, 20, 28, 32,
        20, 28, 32, 37,
        28, 32, 37, 42,
    },
    {
        10, 14, 20, 24,
        14, 20, 24, 27,
        20, 24, 27, 30,
        24, 27, 30, 34,
    },
};
constexpr uint8_t kDefault8x8[2][64] = {
    {
         6, 10, 13, 16, 18, 23, 25, 27,
        10, 11, 16, 18, 23, 25, 27, 29,
        13, 16, 18, 23, 25, 27, 29, 31,
        16, 18, 23, 25, 27, 29, 31, 33,
        18, 23, 25, 27, 29, 31, 33, 36,
        23, 25, 27, 29, 31, 33, 36, 38,
        25, 27, 29, 31, 33, 36, 38, 40,
        27, 29, 31, 33, 36, 38, 40, 42,
    },
    {
         9, 13, 15, 17, 19, 21, 22, 24,
        13, 13, 17, 19, 21, 22, 24, 25,
        15, 17, 19, 21, 22, 24, 25, 27,
        17, 19, 21, 22, 24, 25, 27, 28,
        19, 21, 22, 24, 25, 27, 28, 30,
        21, 22, 24, 25, 27, 28, 30, 32,
        22, 24, 25, 27, 28, 30, 32, 33,
        24, 25, 27, 28, 30, 32, 33, 35,
    },
};

// normAdjust by QP % 6 and the class of a position. The classes go by row % 4 and column % 4.
using PositionClasses = uint8_t[4][4];
constexpr PositionClasses kClasses4x4 = {{0, 2, 0, 2}, {2, 1, 2, 1}, {0, 2, 0, 2}, {2, 1, 2, 1}};
constexpr PositionClasses kClasses8x8 = {{0, 3, 4, 3}, {3, 1, 5, 1}, {4, 5, 2, 5}, {3, 1, 5, 1}};
constexpr uint8_t kNormAdjust4x4[6][3] = {
    {10, 16, 13}, {11, 18, 14}, {13, 20, 16}, {14, 23, 18}, {16, 25, 20}, {18, 29, 23},
};
constexpr uint8_t kNormAdjust8x8[6][6] = {
    {20, 18, 32, 19, 25, 24}, {22, 19, 35, 21, 28, 26}, {26, 23, 42, 24, 33, 31},
    {28, 25, 45, 26, 35, 33}, {32, 28, 51, 30, 40, 38}, {36, 32, 58, 34, 46, 43},
};
// clang-format on

constexpr auto kFlat = [] {
  std::array<uint8_t, 64> list{};
  list.fill(16);
  return list;
}();

Source ParseScalingList(H264DecBitReader& reader, std::span<const uint8_t> scan, uint8_t* list) {
  uint8_t lastScale = 8;
  uint8_t nextScale = 8;
  for (const uint8_t position : scan) {
    if (nextScale != 0) {
      nextScale = static_cast<uint8_t>(lastScale + static_cast<uint32_t>(reader.ReadSe()));
    }
    if (nextScale == 0 && position == 0) return Source::kDefault;
    if (nextScale != 0) lastScale = nextScale;
    list[position] = lastScale;
  }
  return Source::kCoded;
}

const uint8_t* DefaultList(int index) {
  return index < kScalingLists4x4 ? kDefault4x4[index / 3] : kDefault8x8[index - kScalingLists4x4];
}

// An absent chroma list repeats the list before it. An absent luma list is that of `parent` (rule
// B), or the default if there is none (rule A).
const uint8_t* ChooseList(const ScalingMatrix& matrix, const ScalingMatrix* parent, int index) {
  const bool is4x4 = index < kScalingLists4x4;
  if (matrix.sources[index] == Source::kCoded) {
    return is4x4 ? matrix.lists4x4[index] : matrix.lists8x8[index - kScalingLists4x4];
  }
  if (matrix.sources[index] == Source::kFallBack) {
    if (is4x4 && index % 3 != 0) return ChooseList(matrix, parent, index - 1);
    if (parent) return ChooseList(*parent, nullptr, index);
  }
  return DefaultList(index);
}

template <int kSize, size_t kClassCount>
void MultiplyOut(const uint8_t* list, const PositionClasses& classes,
                 const uint8_t (&normAdjust)[6][kClassCount], uint16_t (&scales)[6][kSize * kSize]) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      for (int m = 0; m < 6; ++m) {
        scales[m][kSize * x + y] =
            static_cast<uint16_t>(list[kSize * y + x] * normAdjust[m][classes[y % 4][x % 4]]);
      }
    }
  }
}

}  // namespace

void ParseScalingMatrix(H264DecBitReader& reader, int listCount, ScalingMatrix* matrix) {
  matrix->present = reader.ReadFlag();
  for (int i = 0; matrix->present && i < listCount; ++i) {
    if (!reader.ReadFlag()) continue;
    matrix->sources[i] = i < kScalingLists4x4
                             ? ParseScalingList(reader, kZigzag4x4, matrix->lists4x4[i])
                             : ParseScalingList(reader, kZigzag8x8, matrix->lists8x8[i - kScalingLists4x4]);
  }
}

void H264DecBuildLevelScale(const ScalingMatrix& sequence, const ScalingMatrix& picture,
                            LevelScales* scales) {
  const auto choose = [&](int index) {
    if (picture.present) return ChooseList(picture, sequence.present ? &sequence : nullptr, index);
    return sequence.present ? ChooseList(sequence, nullptr, index) : kFlat.data();
  };
  for (int inter = 0; inter < 2; ++inter) {
    for (int plane = 0; plane < 3; ++plane) {
      MultiplyOut<4>(choose(3 * inter + plane), kClasses4x4, kNormAdjust4x4, scales->block4x4[inter][plane]);
    }
    MultiplyOut<8>(choose(kScalingLists4x4 + inter), kClasses8x8, kNormAdjust8x8, scales->block8x8[inter]);
  }
}

}  // namespace ormix::h264
