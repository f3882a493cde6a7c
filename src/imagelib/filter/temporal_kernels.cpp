// The plain temporal noise filter, and the choice among members.
#include "imagelib/filter/temporal_kernels.h"

#include <algorithm>
#include <cstdlib>

namespace ormix {
namespace {

constexpr int32_t kBlockSide = 4;
constexpr int32_t kMaxStillChange = 32;  // summed over a block
constexpr int32_t kWeightBits = 10;
constexpr int32_t kWholeWeight = 1 << kWeightBits;

void BlendBlock(Plane block, Plane previous) {
  int32_t change = 0;
  for (int32_t y = 0; y < kBlockSide; ++y) {
    for (int32_t x = 0; x < kBlockSide; ++x) change += std::abs(block.Row(y)[x] - previous.Row(y)[x]);
  }
  const int32_t weight = change > kMaxStillChange ? std::min(16 * change, kWholeWeight) : 0;
  for (int32_t y = 0; y < kBlockSide; ++y) {
    uint8_t *now = block.Row(y), *before = previous.Row(y);
    for (int32_t x = 0; x < kBlockSide; ++x)
      now[x] = before[x] = (before[x] * (kWholeWeight - weight) + now[x] * weight) >> kWeightBits;
  }
}

int32_t ImgTemporalFilterBlendBlocks(Plane picture, Plane previous, int32_t noiseLevel, uint8_t* /*work*/) {
  for (int32_t y = 0; y < picture.height; y += kBlockSide) {
    for (int32_t x = 0; x < picture.width; x += kBlockSide) {
      const Rect block{x, y, kBlockSide, kBlockSide};
      BlendBlock(picture.Crop(block), previous.Crop(block));
    }
  }
  return noiseLevel;
}

}  // namespace

ImgTemporalFilterKernel ImgTemporalFilterSelectKernel(CpuFeatureFlags features) {
  return (features & kCpuSse2) ? ImgTemporalFilterAdaptiveSse2 : ImgTemporalFilterBlendBlocks;
}

}  // namespace ormix
