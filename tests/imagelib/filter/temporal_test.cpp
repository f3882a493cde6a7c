// IMG_TEMPORAL_FILTER against a per-sample model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "imagelib/filter/temporal_kernels.h"
#include "noisy_scene.h"
#include "ormix/filter.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

// Gives the previous sample's share, out of 256. No activity gives 255; otherwise a Gaussian with
// the level as its sigma is halved, truncated and doubled, which keeps it even, with a floor of 1.
// Level 5 and activity 5 give 256 * exp(-0.5) = 155.3, so 154.
int32_t Weight(int32_t level, int32_t activity) {
  if (activity == 0) return 255;
  const double sigma = std::max(level, 1);
  return std::max(2 * static_cast<int32_t>(256 * std::exp(-activity * activity / (2 * sigma * sigma)) / 2),
                  1);
}

// Filters picture in place, and returns the next noise level.
int32_t ModelPlane(Plane picture, ConstPlane previous, int32_t level) {
  // The loops overwrite the picture, yet later windows reach back over samples already filtered,
  // so the sums need this copy of the input.
  const Bytes input(picture.data, picture.Row(picture.height));
  int32_t histogram[64] = {};
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      int32_t sum = 0;
      for (int32_t j = std::max(y - 7, 1); j <= std::min(y + 8, picture.height - 1); ++j) {
        for (int32_t i = std::max(x - 7, 1); i <= std::min(x + 8, picture.width - 1); ++i)
          sum += std::abs(input[j * picture.width + i] - previous.Row(j)[i]);
      }
      // A full window whose samples all differ by 1 sums to 256, activity 4. A difference of 16
      // throughout would give 64 and is held to 63, the last bin.
      const int32_t activity = std::min(sum >> 6, 63), weight = Weight(level, activity);
      if (x % 2 == 0 && y % 2 == 0) ++histogram[activity];
      picture.Row(y)[x] = ((256 - weight) * picture.Row(y)[x] + weight * previous.Row(y)[x] + 128) >> 8;
    }
  }
  // Ties go to the lowest bin. Activities from 30 up do not count, so a plane with nothing below
  // 30 gives level 0.
  return static_cast<int32_t>(std::max_element(histogram, histogram + 30) - histogram);
}

// A unit and its model, fed the same pictures.
struct ModelledUnit {
  // Must stay ahead of unit and previous, whose initialisers read it.
  ImgTemporalFilterParam param;
  Unit unit{IMG_TEMPORAL_FILTER, param};
  Buffer previous{size_t{param.width} * param.height * 3 / 2};
  // The levels measured in the last picture for Y, U and V. The strength step is not included, so
  // it does not build up from picture to picture.
  int32_t levels[3] = {};

  void Check(Buffer picture) {
    Buffer expected = picture;
    const auto width = static_cast<int32_t>(param.width), height = static_cast<int32_t>(param.height);
    const YuvPlanes now = TightI420(expected.data(), width, height),
                    before = TightI420(previous.data(), width, height);
    int32_t* level = levels;
    for (const auto plane : {&YuvPlanes::y, &YuvPlanes::u, &YuvPlanes::v}) {
      // The step is stored unsigned but read as signed, and INT32_MAX plus a level needs 64 bits.
      // Level 3 with step -2 gives 1.
      const int64_t raised = int64_t{*level} + static_cast<int32_t>(param.strengthStep);
      *level++ =
          ModelPlane(now.*plane, before.*plane, static_cast<int32_t>(std::clamp<int64_t>(raised, 0, 29)));
    }
    // The history is the filtered picture, not the input, so a wrong sample also shows in the
    // pictures that follow.
    std::copy(expected.begin(), expected.end(), previous.begin());
    const ImgTemporalFilterInput input{picture.data()};
    ASSERT_EQ(unit.Process(&input, &input), kOk);
    ASSERT_SAME_BYTES(picture, expected);
  }
};

TEST(TemporalFilter, MatchesTheModelOverSuccessivePictures) {
  Random random;
  for (const auto& [width, height] : {std::pair{8, 8}, {24, 40}, {48, 56}, {360, 24}}) {
    for (const int32_t step : {0, 3, -2, INT32_MAX}) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << " step " << step);
      const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
      // The strides are w + 5 and w although the pictures are packed tightly, so a unit that
      // stepped by them would miss the model.
      ModelledUnit filter{{w, h, w + 5, w, static_cast<uint32_t>(step)}};
      for (const int32_t noise : {1, 1, 4, 2, 9, 3}) filter.Check(NoisyScene(width, height, noise, random));
      // The largest sums that a window can have.
      for (const int32_t fill : {0, 255, 0}) filter.Check(Buffer(w * h * 3 / 2, fill));
    }
  }
}

TEST(TemporalFilter, BlendsTheFirstPictureWithZeros) {
  // The activity is 63 throughout. Step 0 gives weight 1 and (255 * 200 + 128) >> 8 = 199; step 29
  // gives weight 24 and (232 * 200 + 128) >> 8 = 181.
  for (const auto& [step, expected] : {std::pair{0U, 199}, {29U, 181}}) {
    Unit unit(IMG_TEMPORAL_FILTER, ImgTemporalFilterParam{32, 32, 32, 16, step});
    Buffer picture(32 * 48, 200);
    const ImgTemporalFilterInput input{picture.data()};
    ASSERT_EQ(unit.Process(&input, &input), kOk);
    EXPECT_SAME_BYTES(picture, Bytes(picture.size(), expected));
  }
}

TEST(TemporalFilter, SetParamAndDebugKeepTheHistory) {
  Random random;
  ModelledUnit filter{{48, 32, 48, 24, 1}};
  for (int32_t i = 0; i < 2; ++i) filter.Check(NoisyScene(48, 32, 3, random));
  EXPECT_EQ(filter.unit.Debug("addnoise=9"), ERR_IMG_TEMPORALFILTER_DEBUG_MODULE);
  // The first command sets the step to 7, the second gives no value and keeps it, and the third
  // gives no number and sets 0.
  for (const auto& [command, step] : {std::pair{"h=vid/enc/temfilter addnoise=7", 7},
                                      {"h=vid/enc/temfilter", 7},
                                      {"h=vid/enc/temfilter addnoise=x", 0}}) {
    ASSERT_EQ(filter.unit.Debug(command), kOk);
    filter.param.strengthStep = step;
    filter.Check(NoisyScene(48, 32, 3, random));
  }
  // 24 x 64 takes as many bytes as 48 x 32, so the same history is now read with a shorter line,
  // and so is the 48 x 32 scene.
  filter.param = {24, 64, 24, 12, 20};
  ASSERT_EQ(filter.unit.SetParam(&filter.param), kOk);
  filter.Check(NoisyScene(48, 32, 3, random));
}

TEST(TemporalFilter, RefusesBadRecordsAndKeepsItsOwn) {
  const ImgTemporalFilterParam good{64, 32, 64, 32, 2};
  Unit unit(IMG_TEMPORAL_FILTER, good);
  EXPECT_EQ(MemSize(IMG_TEMPORAL_FILTER, &good), 64U * 48 + 37 * 64 + 968);
  const struct {
    ImgTemporalFilterParam param;
    Status code;
    // Set for records that are valid alone but do not fit a unit opened at 64 x 32: 72 is too wide
    // though 72 * 8 is only 576 pixels, and 56 * 40 = 2240 is more than 64 * 32 = 2048.
    bool opens = false;
  } cases[] = {
      {{0, 0, 0, 0, 0}, ERR_IMG_TEMPORALFILTER_PARAM_WIDTH},
      {{60, 32, 64, 32, 0}, ERR_IMG_TEMPORALFILTER_PARAM_WIDTH},
      {{64, 28, 0, 0, 0}, ERR_IMG_TEMPORALFILTER_PARAM_HEIGHT},
      {{64, 32, 63, 32, 0}, ERR_IMG_TEMPORALFILTER_PARAM_STRIDE},
      {{64, 32, 64, 31, 0}, ERR_IMG_TEMPORALFILTER_PARAM_STRIDE},
      {{65536, 65544, 65536, 32768, 0}, ERR_IMG_TEMPORALFILTER_PARAM_HEIGHT},
      {{~7U, ~7U, ~0U, ~0U, 0}, ERR_IMG_TEMPORALFILTER_PARAM_HEIGHT},
      {{72, 8, 72, 36, 0}, ERR_IMG_TEMPORALFILTER_PARAM_WIDTH, true},
      {{56, 40, 64, 32, 0}, ERR_IMG_TEMPORALFILTER_PARAM_HEIGHT, true},
  };
  for (const auto& [param, code, opens] : cases) {
    EXPECT_EQ(Unit(IMG_TEMPORAL_FILTER, param).OpenStatus(), opens ? kOk : code);
    EXPECT_EQ(unit.SetParam(&param), code);
  }
  ImgTemporalFilterParam status{};
  ASSERT_EQ(unit.GetStatus(&status), kOk);
  EXPECT_EQ(std::memcmp(&status, &good, sizeof good), 0);

  const ImgTemporalFilterInput empty{};
  EXPECT_EQ(unit.Process(&empty), ERR_IMG_TEMPORALFILTER_PROCESS_HANDLE);
  EXPECT_EQ(unit.Process(&empty, &empty), ERR_IMG_TEMPORALFILTER_PROCESS_INPUT_POINTER);
}

TEST(TemporalFilter, PlainMemberBlendsBlocksByTheirChange) {
  // One sample of the right-hand block changes.
  for (const auto& [change, result] : {std::pair{32, 100}, {33, 117}, {-48, 64}, {90, 190}}) {
    Buffer picture(32, 100), previous(32, 100), expected(32, 100);
    picture[29] = 100 + change;
    // This change of 20 is in the left-hand block and is undone in every case, whatever the
    // right-hand block does.
    picture[3] = 120;
    expected[29] = result;
    const auto kernel = ImgTemporalFilterSelectKernel(kPlainFeatures);
    // The level passed in comes back, and the result goes to the history as well as to the
    // picture.
    EXPECT_EQ(kernel({picture.data(), 8, 8, 4}, {previous.data(), 8, 8, 4}, 5, nullptr), 5);
    EXPECT_SAME_BYTES(picture, expected);
    EXPECT_SAME_BYTES(previous, expected);
  }
}

}  // namespace
}  // namespace ormix::test
