// The deinterlacers and IMG_DEINTERLACE against per-sample models.
#include <utility>

#include "imagelib/filter/comb_kernels.h"
#include "imagelib/filter/deinterlacers.h"
#include "imagelib/filter/grid.h"
#include "ormix/filter.h"
#include "support/gtest/refusals.h"

namespace ormix::test {
namespace {

// Noise, or stripes of a slope from -2 to 2 a field row, whose odd lines may have moved.
Grid Scene(int width, int height, Random& random) {
  const int noise = random.OneOf({0, 3, 12, 128}), slope = random.Between(-2, 2),
            moved = random.OneOf({0, 0, 3});
  const int period = random.OneOf({7, 11, 40}), gain = random.OneOf({60, 255});
  return MakeGrid(width, height, [&](int x, int y) {
    // The 1000 keeps the sum positive for negative slopes, so the remainder is a valid phase. Both
    // lines of a pair share y / 2, and the odd one is shifted by moved, as if the scene had gone
    // on between the fields.
    const int phase = (1000 + x + y / 2 * slope + y % 2 * moved) % period;
    // Squaring gives a ramp with a sharp edge at each period. With period 7 and gain 60, phase 6
    // gives 36 * 60 / 24 = 90 before noise.
    return phase * phase * gain / (period * period / 2) + random.Between(-noise, noise);
  });
}

Grid FieldOf(const Grid& frame, int parity) {
  return MakeGrid(frame.width, frame.height / 2, [&](int x, int y) { return frame.At(x, 2 * y + parity); });
}

Grid ModelDirections(const Grid& a, bool plain) {
  Grid directions{a.width, a.height};
  for (int y = 1; y < a.height; ++y) {
    const auto best = [&](int x, int candidates) {
      constexpr int kSlopes[] = {0, 1, -1, 2, -2};
      const auto cost = [&](int d) {
        // Dividing by 8 makes costs coarse: differences of 9 and 15 both count as 1.
        return std::abs(a.At(x, y) - Mean(a.At(x + d, y - 1), a.At(x - d, y + 1))) / 8;
      };
      // The first of equal costs wins, and kSlopes begins with 0, so a slope has to be clearly
      // better than straight down.
      return *std::min_element(kSlopes, kSlopes + candidates,
                               [&](int d, int e) { return cost(d) < cost(e); });
    };
    // The plain routine decides for each sample, the others for 16 columns together. One sample
    // that leans by 1 or -1 opens the slopes of 2 and -2 to its whole group; without one the group
    // stays at 0.
    const int group = plain ? 1 : 16;
    for (int left = 0; left < a.width; left += group) {
      const int end = std::min(left + group, a.width);
      bool sloped = false;
      for (int x = left; x < end; ++x) sloped |= best(x, 3) != 0;
      for (int x = left; x < end && sloped; ++x) directions(x, y) = best(x, 5);
    }
    if (!plain) directions(0, y) = directions(a.width - 1, y) = 0;
  }
  return directions;
}

// `previous` is null in mode 2.
void ModelMotionAdaptive(Grid& frame, Grid* previous, bool plain) {
  const Grid a = FieldOf(frame, 0), b = FieldOf(frame, 1);
  const Grid directions = previous ? ModelDirections(a, plain) : Grid{a.width, a.height};
  // Row 0 of r keeps the full weight of 16, as the loop below starts at row 1.
  Grid d{a.width, a.height}, m = d, r = MakeGrid(a.width, a.height, [](int, int) { return 16; });
  for (int y = 1; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const auto around = [&](const Grid& f) { return Mean(f.At(x, y - 1), f.At(x, y + 1)); };
      const int sA = std::abs(a.At(x, y) - around(a)), sB = std::abs(b.At(x, y) - around(b));
      // Halving three times takes an eighth of the mean vertical detail: 64 in both fields gives
      // 8. The limit of 16 makes it a weight for the shift by 4 further down.
      m(x, y) = std::min(Mean(Mean(Mean(Mean(sA, sB), 0), 0), 0), 16);
      // This is a correction for a difference in brightness between the fields. Flat fields of 100
      // and 60 give 75 - 45 = 30, and half of that is 15.
      d(x, y) = (Mean(Mean(a.At(x, y), 0), around(a)) - Mean(Mean(b.At(x, y), 0), around(b))) >> 1;
      // The distance of b from the lines of a around it counts as motion only as far as it exceeds
      // the vertical detail.
      r(x, y) =
          Mean(std::max(std::abs(b.At(x, y) - Mean(a.At(x, y), a.At(x, y + 1))) - std::max(sA, sB), 0), 0);
      if (!previous) continue;
      const int q = Mean(Mean(a.At(x, y), a.At(x + 1, y)), Mean(a.At(x, y + 1), a.At(x + 1, y + 1)));
      // The exchange stores this picture's value for the next one while it returns the old value.
      // Pictures must therefore be modelled in the order in which the routine gets them.
      r(x, y) = std::max(r(x, y), std::abs(std::exchange((*previous)(x, y - 1), q) - q));
    }
  }
  // The last odd line has no line of the even field below it and stays as it was; even lines are
  // not written at all.
  for (int y = 0; y < a.height - 1; ++y) {
    for (int x = 0; x < a.width; ++x) {
      int sum = 0;
      // Weights of 1, 2, 1 over two rows add up to 8. Division cuts toward zero, so seven parts of
      // slope 1 and one of 0 still give 0.
      for (const int i : {x - 1, x, x, x + 1}) sum += directions.At(i, y) + directions.At(i, y + 1);
      const int slope = x == 0 || x == a.width - 1 ? 0 : sum / 8;
      const int sp = Mean(a.At(x + slope, y), a.At(x - slope, y + 1));
      const int t = ClampToByte(Mean(b.At(x, y), sp) + d(x, y));
      // A weight of 16 gives b itself, and 0 gives the blend t. The step below moves the result
      // toward the spatial value sp in the same way.
      const int inner = t + ((b.At(x, y) - t) * m(x, y) >> 4);
      // The sample itself counts for half and its four neighbours for an eighth each, so motion
      // spreads to the samples around it.
      const int w =
          Mean(r(x, y), Mean(Mean(r.At(x - 1, y), r.At(x + 1, y)), Mean(r.At(x, y - 1), r(x, y + 1))));
      frame(x, 2 * y + 1) = inner + ((sp - inner) * std::min(w, 16) >> 4);
    }
  }
}

Grid ModelMode(Grid frame, uint32_t mode, Grid& previous, bool plain) {
  if (mode >= kDeinterlaceMotionAdaptive) {
    ModelMotionAdaptive(frame, mode == kDeinterlacePreviousField ? &previous : nullptr, plain);
    return frame;
  }
  return MakeGrid(frame.width, frame.height, [&](int x, int y) {
    const bool last = y == frame.height - 1;
    // Clearing the low bit leaves even lines in place and gives odd ones the line above. The plain
    // routine does this for the last line in median mode too, where the others still sort three
    // values.
    if (y % 2 == 0 || mode == kDeinterlaceLineDouble || (last && plain)) return frame(x, y & ~1);
    int three[] = {frame(x, y - 1), frame(x, y), frame.At(x, y + 1)};
    std::sort(three, three + 3);
    return three[1];
  });
}

Grid ModelComb(const Grid& in, bool plain) {
  return MakeGrid(in.width, in.height, [&](int x, int y) {
    const int left = x & ~7, end = std::min(left + 8, in.width);
    // Line y + 2 is read below, so lines after height - 3 are left alone; the plain kernel stops
    // two lines earlier. The others also skip a tail of fewer than 8 columns.
    if (y % 2 == 0 || y > in.height - (plain ? 5 : 3) || (!plain && end - left < 8)) return in.At(x, y);
    const auto sad = [&](int first, int second) {
      int sum = 0;
      for (int i = left; i < end; ++i) sum += std::abs(in.At(i, y + first) - in.At(i, y + second));
      return sum;
    };
    const int px = sad(-1, 0), qx = sad(1, 0), pq = sad(-1, 1), xn = sad(0, 2);
    // Lines of opposite parity that differ more than lines of the same parity mean combing. With
    // px and qx at 50 and pq and xn at 40, the plain test declines, as 50 - 16 is not above 40,
    // while the other one accepts 100 over 80.
    const bool combed =
        plain ? std::min(px, qx) > std::min(xn, pq) && (px + qx) / 2 - 16 > (xn + pq) / 2 : px + qx > pq + xn;
    return combed ? Mean(in.At(x, y - 1), in.At(x, y + 1)) : in.At(x, y);
  });
}

TEST(Deinterlacers, EveryMemberEqualsItsModelOverSuccessivePictures) {
  Random random;
  for (const CpuFeatureFlags features : FeatureLevels()) {
    for (uint32_t mode = 0; mode < 4; ++mode) {
      for (const int width : {1, 2, 8, 15, 16, 17, 18, 24, 32, 33, 34, 49, 64, 360}) {
        SCOPED_TRACE(testing::Message() << "features " << features << " mode " << mode << " width " << width);
        const int height = random.OneOf({2, 4, 14, 14, 20}), stride = width + random.Between(0, 4);
        Grid previous{width, height / 2};
        // The work rows start with random bytes, so a routine that relies on their contents fails.
        Buffer field(width * height / 2), work = Buffer::Random(kDeinterlaceWorkRows * width);
        // previous and field live through all twelve pictures; mode 3 needs what the one before
        // left there.
        for (int picture = 0; picture < 12; ++picture) {
          const Grid frame = Scene(width, height, random);
          Buffer src = frame.Laid(stride), apart(width * height);
          // Odd pictures are worked in place and even ones into a tight buffer.
          Buffer& dst = picture % 2 ? src : apart;
          const int dstStride = picture % 2 ? stride : width;
          // The two fields are passed as separate pictures, which is why each stride is doubled.
          VidDecDeinterlaceSelect(features)[mode](src.data(), src.data() + stride, 2 * stride, dst.data(),
                                                  dst.data() + dstStride, 2 * dstStride, width, height,
                                                  work.data(), field.data(), 0);
          ASSERT_SAME_BYTES(dst,
                            ModelMode(frame, mode, previous, features == kPlainFeatures).Laid(dstStride));
          // The stored field is compared in each mode, so a mode that has no use for it must leave
          // it untouched.
          ASSERT_SAME_BYTES(field, previous.Laid(width));
        }
      }
    }
  }
}

TEST(Deinterlacers, PlainCombDetectionEqualsItsModel) {
  Random random;
  for (int round = 0; round < 60; ++round) {
    const Grid frame = Scene(random.OneOf({4, 12, 24, 180}), 4 * random.Between(1, 5), random);
    Buffer plane = frame.Laid(frame.width);
    ImgDeinterlaceSelectCombKernel(kPlainFeatures)({plane.data(), frame.width, frame.width, frame.height});
    ASSERT_SAME_BYTES(plane, ModelComb(frame, true).Laid(frame.width));
  }
}

// One plane before and after, as it lies in memory.
std::pair<Buffer, Buffer> ModelPlane(const ImgDeinterlaceParam& p, bool chroma, Grid& previous,
                                     Random& random) {
  const Grid frame = Scene(p.width >> chroma, p.height >> chroma, random);
  // For methods 2 and 3 chroma is just line-doubled, so previous is changed by luma alone. Chroma
  // also follows the plain rule for the last line.
  const Grid result = p.method == 0
                          ? ModelComb(frame, false)
                          : ModelMode(frame, chroma && p.method > 1 ? 0 : p.method, previous, chroma);
  const auto laid = [&](const Grid& g) {
    const int half = g.height / 2;
    const Grid stacked =
        MakeGrid(g.width, g.height, [&](int x, int y) { return g.At(x, y % half * 2 + y / half); });
    return (p.frameType == IMG_IMAGE_FIELD_PAIR ? stacked : g).Laid(chroma ? p.uvStride : p.yStride);
  };
  return {laid(frame), laid(result)};
}

TEST(DeinterlaceModule, EqualsTheModelsInEveryLayout) {
  Random random;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    ImgDeinterlaceParam p{random.OneOf({8, 24, 48, 360}), 8 * random.Between(1, 3), 0, 0, round % 4, 1};
    p.yStride = p.width + random.OneOf({0, 4, 5});
    p.uvStride = random.OneOf({0, p.width / 2 + 1});
    // Method 0 is refused for field pairs, so type 2 is not drawn for it.
    p.frameType = p.method == 0 ? random.OneOf({1, 3}) : random.Between(1, 3);
    Unit unit(IMG_DEINTERLACE, p);
    // The record is read back because uvStride may have been given as 0. The model lays out its
    // chroma planes with the value that the unit reports.
    ASSERT_EQ(unit.GetStatus(&p), kOk);
    Grid previous{p.width, p.height / 2};
    for (int picture = 0; picture < 4; ++picture) {
      auto y = ModelPlane(p, false, previous, random), u = ModelPlane(p, true, previous, random);
      auto v = ModelPlane(p, true, previous, random);
      const auto joined = [&](auto member) {
        const int uAt = p.yStride * p.height, vAt = uAt + p.uvStride * p.height / 2;
        Buffer all(vAt + v.first.size());
        for (const auto& [plane, at] : {std::pair{&y, 0}, {&u, uAt}, {&v, vAt}})
          std::copy((plane->*member).begin(), (plane->*member).end(), all.data() + at);
        return all;
      };
      Buffer contiguous = joined(&decltype(y)::first);
      // The second set has a null u, so the unit must find both chroma planes behind the luma and
      // take no notice of v.
      const ImgDeinterlacePlanes planes[] = {{y.first.data(), u.first.data(), v.first.data()},
                                             {contiguous.data(), nullptr, v.first.data()}};
      ASSERT_EQ(unit.Process(&planes[picture % 2], planes), kOk);
      ASSERT_SAME_BYTES(picture % 2 ? contiguous : joined(&decltype(y)::first), joined(&decltype(y)::second));
      // Setting the same record again must not lose the stored field: the model keeps previous,
      // and the next picture of method 3 would differ.
      ASSERT_EQ(unit.SetParam(&p), kOk);
    }
  }
}

constexpr ImgDeinterlaceParam kGood{32, 16, 40, 20, IMG_DEINTERLACE_MOTION_ADAPTIVE, IMG_IMAGE_FIELD_PAIR};

// 65536 by 65544 is more than 32 bits can hold as a product, though each side passes as a multiple
// of 8. A uvStride of 0 is valid, but 15 is below half the width of 32.
TEST(DeinterlaceModule, RefusesBadRecords) {
  ExpectRefusals(IMG_DEINTERLACE, kGood,
                 {
                     {0xC7400005, [](auto& p) { p.width = 28; }},
                     {0xC7400005, [](auto& p) { p.width = -8; }},
                     {0xC7400006, [](auto& p) { p.height = 0; }},
                     {0xC7400006, [](auto& p) { p = {65536, 65544, 65536, 0, 1, 1}; }},
                     {0xC7400007, [](auto& p) { p.yStride = 31; }},
                     {0xC7400007, [](auto& p) { p.uvStride = -1; }},
                     {0xC7400007, [](auto& p) { p.uvStride = 15; }},
                     {0xC7400015, [](auto& p) { p.method = 4; }},
                     {0xC7400016, [](auto& p) { p.frameType = 0; }},
                     {0xC7400016, [](auto& p) { p.method = IMG_DEINTERLACE_COMB_AVERAGE; }},
                 });
}

// Methods 2 and 3 are bound by the 32 by 16 picture of the opening, in width and in area. A width
// of 40 fails although 40 * 8 is the smaller area, and 16 by 32 passes because it again makes 512
// samples. Method 1 takes 720 by 576 on the same unit.
TEST(DeinterlaceModule, OnlyMethodsWithoutBuffersOutgrowTheOpen) {
  Unit unit(IMG_DEINTERLACE, kGood);
  const auto set = [&](int width, int height, int method) {
    const ImgDeinterlaceParam p{width, height, width, 0, method, IMG_IMAGE_FRAME};
    return unit.SetParam(&p);
  };
  EXPECT_EQ(set(40, 8, 2), 0xC7400005);
  EXPECT_EQ(set(32, 24, 3), 0xC7400006);
  EXPECT_EQ(set(16, 32, 3), kOk);
  EXPECT_EQ(set(720, 576, 1), kOk);
  EXPECT_EQ(set(720, 576, 2), 0xC7400005);
}

}  // namespace
}  // namespace ormix::test
