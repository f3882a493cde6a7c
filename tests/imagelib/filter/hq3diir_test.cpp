// IMG_HQ3DIIR_FILTER against a per-sample model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "imagelib/filter/hq3diir_kernels.h"
#include "noisy_scene.h"
#include "ormix/filter.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

// The exponent makes the result 0.25 where the difference is about strength / 255, so a greater
// strength pulls across greater differences. The result is 1 at difference 0 and 0 at difference
// 1. With 0.99999 in place of 1, the logarithm is not zero at strength 0 and the division stays
// defined.
double Response(int32_t strength, double difference) {
  return std::pow(1 - difference, std::log(0.25) / std::log(0.99999 - strength / 255.0));
}

// Each sample is drawn towards neighbours that are already filtered, so the order of the passes
// decides the result. The work is done at 16 times the sample scale, where the largest difference
// is 16 * 255 = 4080. Only the copy written back is rounded; `above` keeps the finer value for the
// next row.
void ModelSmooth(Plane plane, int32_t strength, bool columnsFirst) {
  const auto lowPass = [&](int32_t a, int32_t c) {
    return c + static_cast<int32_t>(std::round((a - c) * Response(strength, std::abs(a - c) / 4080.0)));
  };
  std::vector<int32_t> above;
  for (int32_t y = 0; y < plane.height; ++y) {
    std::vector<int32_t> row(plane.width);
    // With columnsFirst, rows from 1 on are stored in `above` before their sideways pass,
    // otherwise after it. Row 0 has nothing above it, so here it is only stored, after its
    // sideways pass in both orders.
    const auto down = [&] {
      if (y > 0) std::transform(above.begin(), above.end(), row.begin(), row.begin(), lowPass);
      above = row;
    };
    for (int32_t x = 0; x < plane.width; ++x) row[x] = 16 * plane.Row(y)[x];
    if (columnsFirst && y > 0) down();
    for (int32_t x = 1; x < plane.width; ++x) row[x] = lowPass(row[x - 1], row[x]);
    if (!columnsFirst || y == 0) down();
    for (int32_t x = 0; x < plane.width; ++x) plane.Row(y)[x] = (row[x] + 8) >> 4;
  }
}

// The widened motion map, row after row.
Bytes ModelMotion(YuvPlanes now, YuvPlanes before) {
  const int32_t width = now.u.width, height = now.u.height;
  // The returned lambda owns a copy of the table, so later stages look values up instead of
  // computing the whole chain again.
  const auto tabulate = [&](auto valueAt) {
    Bytes map(static_cast<size_t>(width) * height);
    for (int32_t i = 0; i < width * height; ++i) map[i] = valueAt(i % width, i / width);
    return [=](int32_t x, int32_t y) { return map.at(y * width + x); };
  };
  // Keeps x - 1 and x + 1 inside the row, so the outermost columns take the result of their inner
  // neighbour.
  const auto innerX = [&](int32_t x) { return std::clamp(x, 1, width - 2); };
  const auto change = [&](Plane YuvPlanes::*plane, int32_t x, int32_t y) {
    return std::abs((now.*plane).Row(y)[x] - (before.*plane).Row(y)[x]);
  };
  // Luma row 0 counts as unchanged, so row 0 of the map sees luma only through row 1.
  const auto luma = [&](int32_t x, int32_t y) {
    return y == 0 ? 0 : (change(&YuvPlanes::y, 2 * x, y) + change(&YuvPlanes::y, 2 * x + 1, y) + 1) >> 1;
  };
  const auto m = tabulate([&](int32_t x, int32_t y) {
    return std::max(
        {change(&YuvPlanes::u, x, y), change(&YuvPlanes::v, x, y), luma(x, 2 * y), luma(x, 2 * y + 1)});
  });
  // The minimum of three followed by the maximum of three in d removes changes narrower than three
  // samples and gives wider ones their width back.
  const auto e = [&](int32_t x, int32_t y) {
    return std::min({m(innerX(x) - 1, y), m(innerX(x), y), m(innerX(x) + 1, y)});
  };
  const auto d = [&](int32_t x, int32_t y) {
    return std::max({e(innerX(x) - 1, y), e(innerX(x), y), e(innerX(x) + 1, y)});
  };
  // Each d already spans three columns, so steps of 3 up to 6 cover x - 7 to x + 7 without a gap.
  const auto g = tabulate([&](int32_t x, int32_t y) {
    return std::max({d(x - 6, y), d(x - 3, y), d(x, y), d(x + 3, y), d(x + 6, y)});
  });
  Bytes motion(static_cast<size_t>(width) * height);
  for (int32_t i = 0; i < width * height; ++i) {
    // The minimum of three rows drops changes that are less than three rows high. The reach is
    // uneven: an entry looks 3 rows up but 5 rows down.
    for (int32_t offset = -3; offset <= 5; ++offset) {
      const int32_t x = i % width, y = std::clamp(i / width + offset, 1, height - 2);
      motion[i] = std::max(motion[i], std::min({g(x, y - 1), g(x, y), g(x, y + 1)}));
    }
  }
  return motion;
}

struct Model {
  ImgHq3dIirFilterParam param;
  Buffer history{};
  Bytes previousMotion = Bytes(param.width * param.height / 4);

  Buffer Filter(Buffer picture) {
    // The first picture passes through unfiltered and leaves previousMotion as it was.
    if (history.size() == 0) return history = picture;
    const YuvPlanes now = TightI420(picture.data(), param.width, param.height);
    const YuvPlanes before = TightI420(history.data(), param.width, param.height);
    ModelSmooth(now.y, param.lumaStrength, true);
    ModelSmooth(now.u, param.chromaStrength, false);
    ModelSmooth(now.v, param.chromaStrength, false);
    const Bytes motion = ModelMotion(now, before);
    const auto blend = [&](Plane plane, Plane old, int32_t span) {
      for (int32_t i = 0; i < plane.width * plane.height; ++i) {
        // Maps a sample to its motion entry. For luma 48 wide, sample 101 is row 2, column 5,
        // which gives 1 * 24 + 2 = 26.
        const int32_t at = i / plane.width / span * now.u.width + i % plane.width / span;
        const double share =
            Response(param.temporalStrength, std::max(motion[at], previousMotion[at]) / 255.0);
        // This is the old picture's weight out of 128. Without motion it is 128 and the old sample
        // is kept exactly.
        const auto weight = static_cast<int32_t>(std::round(128 * share));
        plane.data[i] = (plane.data[i] * (128 - weight) + old.data[i] * weight + 64) >> 7;
      }
    };
    blend(now.y, before.y, 2);
    blend(now.u, before.u, 1);
    blend(now.v, before.v, 1);
    std::copy(motion.begin(), motion.end(), previousMotion.begin());
    return history = picture;
  }
};

ImgPicture Record(Buffer& picture, int32_t yStride = 0, int32_t uvStride = 0) {
  return {picture.data(), nullptr, nullptr, yStride, uvStride, 0, 0};
}

TEST(Hq3dIirFilter, TablesHaveTheirKnownValues) {
  Hq3dTables tables{};
  // Entries are indexed by the signed difference at 16 times scale and hold the rounded pull. For
  // strength 25 and d = 16, the response is about 0.949, and 16 * 0.949 rounds to 15.
  ImgHq3dIirFilterBuildDiffTable(25, tables.luma);
  ImgHq3dIirFilterBuildWeightTable(50, tables.weights);
  for (const auto& [d, pull] : {std::pair{16, 15}, {80, 61}, {-320, -107}, {1600, 2}, {4080, 0}})
    EXPECT_EQ(tables.luma.entries[Hq3dDiffTable::kCentre + d], pull);
  for (const auto& [motion, weight] : {std::pair{0, 128}, {1, 125}, {16, 85}, {128, 2}, {255, 0}})
    EXPECT_EQ(tables.weights[motion], weight);
}

TEST(Hq3dIirFilter, BothMembersMatchTheModel) {
  const ImgHq3dIirFilterParam params[] = {
      {8, 8, 50, 50, 50}, {24, 40, 4, 30, 25}, {64, 48, 0, 0, 0}, {48, 32, 0, 0, 50}, {360, 24, 25, 7, 12}};
  for (const ImgHq3dIirFilterParam& p : params) {
    for (const CpuFeatureFlags features : {kPlainFeatures, kSse2Features}) {
      SCOPED_TRACE(testing::Message() << p.width << "x" << p.height << " features " << features);
      Random random;
      Model model{p};
      Hq3dTables tables{};
      ImgHq3dIirFilterBuildDiffTable(p.lumaStrength, tables.luma);
      ImgHq3dIirFilterBuildDiffTable(p.chromaStrength, tables.chroma);
      ImgHq3dIirFilterBuildWeightTable(p.temporalStrength, tables.weights);
      // The kernel has no first-picture case here, so the model's first result serves as its
      // history.
      Buffer history = model.Filter(NoisyScene(p.width, p.height, 3, random)), out(history.size());
      Bytes previousMotion = model.previousMotion,
            work(Hq3dWorkBytes(p.width, 4 * previousMotion.size()), 0xFF);
      for (const int32_t noise : {0, 6, 2, 255, 1, 1, 20}) {
        const Buffer in = NoisyScene(p.width, p.height, noise, random);
        // The test never writes history or previousMotion itself. The kernel has to update both,
        // or the next picture differs from the model.
        ImgHq3dIirFilterSelectKernel(features)(TightI420(in.data(), p.width, p.height),
                                               TightI420(out.data(), p.width, p.height),
                                               {&tables, history.data(), work.data(), previousMotion.data()});
        ASSERT_SAME_BYTES(out, model.Filter(in));
      }
    }
  }
}

TEST(Hq3dIirFilter, SetParamRestartsTheHistoryButKeepsTheMotion) {
  for (const bool inPlace : {false, true}) {
    Random random;
    Model model{{48, 32, 10, 20, 30}};
    Unit unit(IMG_HQ3DIIR_FILTER, model.param);
    for (int32_t i = 0; i < 8; ++i) {
      if (i == 4) {
        // Both sizes have 1536 luma samples, so the motion map keeps its 384 entries and is read
        // again with rows of 12 instead of 24.
        model.param = {24, 64, 40, 5, 45};
        model.history = Buffer();
        ASSERT_EQ(unit.SetParam(&model.param), kOk);
      }
      Buffer in = NoisyScene(model.param.width, model.param.height, 4, random), separate(in.size());
      // Computed before Process, which overwrites `in` when working in place.
      const Buffer expected = model.Filter(in);
      Buffer& out = inPlace ? in : separate;
      ImgPicture input = Record(in, 64, 32), output = Record(out, 56, 40);
      ASSERT_EQ(unit.Process(&input, &output), kOk);
      ASSERT_SAME_BYTES(out, expected) << "picture " << i;
    }
  }
}

TEST(Hq3dIirFilter, ChecksAndCompletesPictureRecords) {
  Unit unit(IMG_HQ3DIIR_FILTER, ImgHq3dIirFilterParam{32, 8, 1, 1, 1});
  Buffer picture(384);
  ImgPicture good = Record(picture), empty{};
  // Both calls fail, yet `good` comes out with its strides and chroma pointers filled in: 32 * 8 =
  // 256, and 16 * 4 = 64 further on.
  EXPECT_EQ(unit.Process(&empty, &good), ERR_IMG_HQ3DIIRFILTER_PROCESS_INPUT_POINTER);
  EXPECT_EQ(unit.Process(&good, &empty), ERR_IMG_HQ3DIIRFILTER_PROCESS_OUTPUT_POINTER);
  EXPECT_EQ(std::tuple(good.yStride, good.uvStride, good.u - good.y, good.v - good.y),
            std::tuple(32, 16, 256, 320));
  for (const auto& [yStride, uvStride] : {std::pair{24, 0}, {36, 0}, {0, 8}, {0, 20}}) {
    ImgPicture bad = Record(picture, yStride, uvStride);
    // The null output is not what gets reported, so the input's strides are checked first.
    EXPECT_EQ(unit.Process(&bad, &empty), ERR_IMG_HQ3DIIRFILTER_PROCESS_INPUT_STRIDE);
    EXPECT_EQ(unit.Process(&good, &bad), ERR_IMG_HQ3DIIRFILTER_PROCESS_OUTPUT_STRIDE);
  }
}

TEST(Hq3dIirFilter, RefusesBadRecordsAndKeepsItsOwn) {
  const ImgHq3dIirFilterParam good{64, 512, 1, 2, 3};
  Unit unit(IMG_HQ3DIIR_FILTER, good);
  EXPECT_EQ(MemSize(IMG_HQ3DIIR_FILTER, &good), 64U * 512 * 9 / 4 + 640 + 152 + 33872);
  // Records with several bad fields pin the order of the checks: width, height, then strengths. In
  // 32 bits, 65536 * 65544 would wrap to 524288 and the square of INT32_MAX - 7 to 64, so the size
  // check must not overflow. The last two records are valid alone but do not fit a unit opened for
  // 64 by 512; 512 by 64 is refused although its area is equal.
  const std::pair<ImgHq3dIirFilterParam, Status> cases[] = {
      {{-8, 0, 51, 0, 0}, ERR_IMG_HQ3DIIRFILTER_PARAM_WIDTH},
      {{64, 12, 51, 0, 0}, ERR_IMG_HQ3DIIRFILTER_PARAM_HEIGHT},
      {{65536, 65544, 0, 0, 0}, ERR_IMG_HQ3DIIRFILTER_PARAM_HEIGHT},
      {{INT32_MAX - 7, INT32_MAX - 7, 0, 0, 0}, ERR_IMG_HQ3DIIRFILTER_PARAM_HEIGHT},
      {{64, 8, 51, 0, 0}, ERR_IMG_HQ3DIIRFILTER_PARAM_FILTER_INTENS},
      {{64, 8, 0, -1, 0}, ERR_IMG_HQ3DIIRFILTER_PARAM_FILTER_INTENS},
      {{64, 8, 0, 0, 51}, ERR_IMG_HQ3DIIRFILTER_PARAM_FILTER_INTENS},
      {{512, 64, 0, 0, 0}, ERR_IMG_HQ3DIIRFILTER_SET_PARAM_WRONG},
      {{64, 520, 0, 0, 0}, ERR_IMG_HQ3DIIRFILTER_SET_PARAM_WRONG},
  };
  for (const auto& [param, code] : cases) {
    EXPECT_EQ(Unit(IMG_HQ3DIIR_FILTER, param).OpenStatus(),
              code == ERR_IMG_HQ3DIIRFILTER_SET_PARAM_WRONG ? kOk : code);
    EXPECT_EQ(unit.SetParam(&param), code);
  }
  ImgHq3dIirFilterParam status{};
  ASSERT_EQ(unit.GetStatus(&status), kOk);
  EXPECT_EQ(std::memcmp(&status, &good, sizeof good), 0);
}

}  // namespace
}  // namespace ormix::test
