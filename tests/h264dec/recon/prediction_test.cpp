// Inter prediction, the refresh map and half-height mode against a per-sample model of 8.4.2.
#include <gtest/gtest.h>

#include <cstring>

#include "h264dec/recon/scene.h"
#include "ormix/status_h264.h"

namespace ormix::h264 {
namespace {

using test::Random;

// A picture that repeats its edges without end.
struct Model {
  // Width and height count luma samples, and chroma has half of each. Clamping the coordinates is
  // what repeats the edges.
  int Whole(int plane, int x, int y) const {
    const int shift = plane == 0 ? 0 : 1;
    return SampleAt(view, plane, std::clamp(x, 0, (width >> shift) - 1),
                    std::clamp(y, 0, (height >> shift) - 1));
  }

  // At (x, y) in half samples.
  int Half(int x, int y) const {
    // Both rows of taps add up to 32, so every pair has a gain of 1024. A whole position thus
    // comes out unchanged, and one shift by 10 with a rounding of 512 serves none, one or two
    // filtered directions.
    constexpr int kTaps[2][6] = {{0, 0, 32, 0, 0, 0}, {1, -5, 20, 20, -5, 1}};
    int sum = 512;
    for (int i = 0; i < 36; ++i) {
      const int tap = kTaps[x & 1][i % 6] * kTaps[y & 1][i / 6];
      // Tap 2 lies on the sample itself, or just before a half position. Shifting right rounds
      // negative coordinates down, as the positions require.
      if (tap != 0) sum += tap * Whole(0, (x >> 1) + i % 6 - 2, (y >> 1) + i / 6 - 2);
    }
    return std::clamp(sum >> 10, 0, 255);
  }

  // At (x, y) in quarter samples.
  int Luma(int x, int y) const {
    // With both quarters odd, the value is the mean of a horizontal half sample in the nearer
    // whole row and a vertical one in the nearer whole column. (3, 1) averages Half(1, 0) and
    // Half(2, 1).
    if ((x & y & 1) != 0)
      return (Half(x >> 1 | 1, (y + 1) >> 2 << 1) + Half((x + 1) >> 2 << 1, y >> 1 | 1) + 1) >> 1;
    // Otherwise it is the mean of the half positions on either side: (1, 2) averages Half(0, 1)
    // and Half(1, 1). When both coordinates are even the two are the same, and the mean changes
    // nothing.
    return (Half(x >> 1, y >> 1) + Half((x + 1) >> 1, (y + 1) >> 1) + 1) >> 1;
  }

  // At (x, y) in eighths.
  int Chroma(int plane, int x, int y) const {
    const auto across = [&](int row) {
      return (8 - (x & 7)) * Whole(plane, x >> 3, row) + (x & 7) * Whole(plane, (x >> 3) + 1, row);
    };
    // The four weights add up to 64, hence the shift by 6 and the rounding of 32.
    return ((8 - (y & 7)) * across(y >> 3) + (y & 7) * across((y >> 3) + 1) + 32) >> 6;
  }

  PictureView view;
  int width, height;
};

// Works out one sample for default or explicit weighting; implicit weights are not modelled and
// have a test of their own.
int Predicted(const Scene& scene, const H264DecMbMotion& motion, int plane, int x, int y) {
  const CurrentPicture& picture = scene.picture;
  const SliceParams& slice = scene.slice;
  // The 4x4 luma block in raster order, which covers 2x2 samples in chroma. It picks the vector,
  // and its quadrant the reference.
  const int block = plane == 0 ? y % 16 / 4 * 4 + x % 16 / 4 : y % 8 / 2 * 4 + x % 8 / 2;
  const bool weighted = slice.weighting == Weighting::kExplicit;
  int shift = !weighted ? 0 : plane == 0 ? slice.weights.lumaLog2Denom : slice.weights.chromaLog2Denom;
  int sum = 0;
  int offset = 0;
  int count = 0;
  for (int list = 0; list < 2; ++list) {
    const int ref = motion.ref[list][block / 8 * 2 + block % 4 / 2];
    if (ref < 0) continue;
    const H264DecRefListEntry& entry = slice.lists[list].entries[ref];
    // Half-height mode affects only reference 0 of a frame's P slices, whose edge then repeats
    // from the middle of the picture downwards.
    const bool half = picture.halfHeight && picture.structure == kFrame && slice.type == kSliceP && ref == 0;
    const Model model = {entry, 16 * picture.widthMbs, (half ? 8 : 16) * picture.heightMbs};
    const MotionVector mv = motion.mv[list][block];
    // Fields of opposite parity lie a quarter of a chroma sample apart, which is 2 in eighths; a
    // frame predicted from a frame gets 0.
    const int parity = 2 * (picture.structure - entry.structure);
    const PredWeight weight = weighted ? slice.weights.entries[list][ref][plane] : PredWeight{1, 0};
    // The same vector counts quarters in luma and eighths in chroma, because chroma has half the
    // size.
    sum += weight.weight * (plane == 0 ? model.Luma(4 * x + mv.x, 4 * y + mv.y)
                                       : model.Chroma(plane, 8 * x + mv.x, 8 * y + mv.y + parity));
    offset += weight.offset;
    ++count;
  }
  // For two predictions the offsets are averaged, rounding up: 3 and 4 give 4. The additional bit
  // of shift halves the sum.
  if (count == 2) offset = (offset + 1) >> 1, ++shift;
  // Shifting left and then right gives half of the divisor, and 0 for a shift of 0, where nothing
  // must be rounded.
  return std::clamp(((sum + (1 << shift >> 1)) >> shift) + offset, 0, 255);
}

// A sample counts as refreshed when the whole sample under its vector is refreshed in every
// reference it uses. The fraction is dropped, rounding down, and the position is clamped to the
// picture.
bool Refreshed(const Scene& scene, const H264DecMbMotion& motion, int x, int y) {
  bool refreshed = true;
  for (int list = 0; list < 2; ++list) {
    const int ref = motion.ref[list][y % 16 / 8 * 2 + x % 16 / 8];
    const MotionVector mv = motion.mv[list][y % 16 / 4 * 4 + x % 16 / 4];
    refreshed &= ref < 0 || RefreshedAt(scene.slice.lists[list].entries[ref],
                                        std::clamp(x + (mv.x >> 2), 0, 16 * scene.picture.widthMbs - 1),
                                        std::clamp(y + (mv.y >> 2), 0, 16 * scene.picture.heightMbs - 1));
  }
  return refreshed;
}

TestMb RandomInterMb(Random& random, SliceType type) {
  TestMb mb = {};
  // Serves as the Partition value too: one block, two halves above each other, two side by side,
  // or four quadrants. Quadrants can be split further only in the last case.
  const int shape = random.Between(0, 3);
  mb.record.partition = static_cast<Partition>(shape);
  mb.record.mbType = shape == 0 ? MbType::kInter16x16 : MbType::kInterParts;
  mb.record.splitQuadrants = static_cast<uint8_t>(shape == 3 ? random.Between(0, 15) : 0);
  const auto component = [&] {
    return static_cast<int16_t>(random.OneOf({random.Between(-12, 12), random.Between(-99, 99),
                                              random.Between(-300, 300), random.OneOf({-32768, 0, 32767})}));
  };
  // Every quadrant and block takes its motion from the first of its partition.
  const int quadrantMask = shape == 1 ? 2 : shape == 2 ? 1 : shape;
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const int lists = type == kSliceB ? random.Between(1, 3) : 1;
    // The mask keeps the row for halves above each other and the column for halves side by side.
    // Quadrant 3 then follows quadrant 2 or 1. The first is never later than the quadrant itself,
    // so its motion is already there.
    const int first = quadrant & quadrantMask;
    for (int list = 0; list < 2; ++list) {
      auto& refs = mb.motion.ref[list];
      refs[quadrant] = static_cast<int8_t>((lists >> list & 1) != 0 ? random.Between(0, 1) : -1);
      // Replaces the value just drawn unless this quadrant is the first of its partition.
      refs[quadrant] = refs[first];
      for (const int block : {0, 1, 4, 5}) {
        // The first block of quadrant 3 is 1 * 8 + 1 * 2 = 10, and the offsets give 10, 11, 14 and
        // 15.
        MotionVector& mv = mb.motion.mv[list][quadrant / 2 * 8 + quadrant % 2 * 2 + block];
        if (refs[quadrant] >= 0) mv = {component(), component()};
        if ((mb.record.splitQuadrants >> quadrant & 1) == 0)
          mv = mb.motion.mv[list][first / 2 * 8 + first % 2 * 2];
      }
    }
  }
  return mb;
}

// Half of the entries keep the weights that change nothing.
PredWeightTable RandomWeights(Random& random) {
  PredWeightTable table = {static_cast<uint8_t>(random.Between(0, 7)),
                           static_cast<uint8_t>(random.Between(0, 7))};
  // Two lists of two references with three planes each: entry 10 is list 1, reference 1, plane 1.
  for (int i = 0; i < 12; ++i) {
    // The weight that stands for a factor of 1 at this denominator.
    const int one = 1 << (i % 3 == 0 ? table.lumaLog2Denom : table.chromaLog2Denom);
    table.entries[i / 6][i / 3 % 2][i % 3] = {
        static_cast<int16_t>(random.OneOf({one, one, random.Between(-one / 2, one - 1)})),
        static_cast<int16_t>(random.OneOf({0, 0, random.Between(-128, 127)}))};
  }
  return table;
}

// The borders of the result must repeat its edges, also when it has one macroblock row.
TEST(H264Prediction, MatchesTheModelForAnyVector) {
  Random random;
  for (int round = 0; round < 120; ++round) {
    const Structure structure = random.OneOf({kFrame, kFrame, kTopField, kBottomField});
    const int widthMbs = random.Between(1, 3);
    const int heightMbs = random.Between(1, 3);
    Scene scene(widthMbs, heightMbs, structure);
    scene.picture.halfHeight = round % 3 == 0;
    scene.slice.type = random.OneOf({kSliceP, kSliceB});
    scene.slice.weighting = random.OneOf({Weighting::kDefault, Weighting::kExplicit});
    scene.slice.weights = RandomWeights(random);
    std::vector<TestFrame> references;
    // Keeps the frames in place while the scene is given views of them.
    references.reserve(4);
    for (int i = 0; i < 4; ++i) {
      TestFrame& frame =
          references.emplace_back(widthMbs, structure == kFrame ? heightMbs : 2 * heightMbs, i);
      // Two references per list, as many as RandomInterMb chooses from. For a field they are
      // fields of frames with twice the rows, of either parity.
      scene.AddReference(i / 2,
                         frame.View(structure == kFrame ? kFrame : random.OneOf({kTopField, kBottomField})));
    }
    std::vector<TestMb> mbs(widthMbs * heightMbs);
    for (TestMb& mb : mbs) mb = RandomInterMb(random, scene.slice.type);
    ASSERT_EQ(scene.RunSlice(0, mbs), kOk);

    for (int plane = 0; plane < 3; ++plane) {
      const int size = plane == 0 ? 16 : 8;
      for (int y = 0; y < size * heightMbs; ++y) {
        // Covers two macroblocks of border on either side. Inside the picture the model is the
        // measure; outside it is the edge sample of the same row.
        for (int outerX = -2 * size; outerX < size * (widthMbs + 2); ++outerX) {
          const int x = std::clamp(outerX, 0, size * widthMbs - 1);
          const H264DecMbMotion& motion = mbs[y / size * widthMbs + x / size].motion;
          const int expected =
              x == outerX ? Predicted(scene, motion, plane, x, y) : SampleAt(scene.picture, plane, x, y);
          ASSERT_EQ(SampleAt(scene.picture, plane, outerX, y), expected)
              << "round " << round << ", plane " << plane << " at " << outerX << ", " << y;
          // The refresh map is looked up by luma position, so one plane is enough.
          if (plane > 0) continue;
          ASSERT_EQ(RefreshedAt(scene.picture, outerX, y), Refreshed(scene, motion, x, y))
              << "round " << round << " at " << outerX << ", " << y;
        }
      }
    }
  }
}

TEST(H264Prediction, ImplicitWeightsFollowTheOrderCounts) {
  const struct {
    int32_t current, first, second;
    bool longTerm;
    int w1;
  } cases[] = {
      {2, 0, 8, false, 16},   {2, 0, 8, true, 32},
      {5, 3, 3, false, 32},   {1, 0, -2, false, -32},
      {2, 0, 1, false, 128},  {127, 0, 1, false, 32},
      {-1, 0, 1, false, -64}, {INT32_MIN + 32, INT32_MIN, INT32_MAX, false, 16},
  };
  for (const auto& c : cases) {
    TestFrame first(1, 1, 1);
    TestFrame second(1, 1, 2);
    first.Paint([](int, int) { return 100; });
    // The samples differ by 64, the sum of the two weights, so the result is exactly 100 + w1. For
    // orders 2, 0 and 8 the second picture weighs 64 * 2 / 8 = 16, and the sample is 116. Equal
    // orders, a long-term reference or a weight above 128 fall back to 32, as for 127, 0 and 1.
    second.Paint([](int, int) { return 164; });
    Scene scene(1, 1);
    scene.picture.orderCount = c.current;
    scene.slice.type = kSliceB;
    scene.slice.weighting = Weighting::kImplicit;
    scene.AddReference(0, first.View()).orderCount = c.first;
    scene.AddReference(1, second.View()).orderCount = c.second;
    scene.slice.lists[1].entries[0].longTerm = c.longTerm;
    ASSERT_EQ(scene.RunSlice(0, {InterMb(0, 0)}), kOk);
    for (int plane = 0; plane < 3; ++plane)
      EXPECT_EQ(SampleAt(scene.picture, plane, 7, 7), 100 + c.w1) << c.current;
  }
}

TEST(H264Prediction, StopsAtAnEmptyListEntry) {
  // The entry at index 1 is empty in both lists. It is used from list 0, from list 1 alone, and
  // from list 1 after a good prediction from list 0.
  for (const TestMb& bad : {InterMb(1), InterMb(-1, 1), InterMb(0, 1)}) {
    TestFrame reference(2, 1, 1);
    Scene scene(2, 1);
    scene.slice.type = kSliceB;
    for (const int list : {0, 1}) {
      scene.AddReference(list, reference.View());
      scene.AddReference(list, {});
    }
    EXPECT_EQ(scene.RunSlice(0, {InterMb(0), bad}), ERR_VID_H264DEC_REF_FRAME_NULL);
    // The macroblock before the bad one is complete, down to its last sample.
    EXPECT_EQ(SampleAt(scene.picture, 0, 15, 15), SampleAt(reference.View(), 0, 15, 15));
  }
}

TEST(H264Prediction, ReportsTheMeanOfTheClippedFirstVectors) {
  const uint8_t pcm[kPcmBytes] = {};
  TestMb intra = {};
  intra.record.mbType = MbType::kPcm;
  intra.record.pcmSamples = pcm;
  // Four 4x4 blocks and three quadrants are seven units.
  TestMb split = InterMb(0, -1, {-11, 0});
  split.record.mbType = MbType::kInterParts;
  split.record.partition = Partition::k8x8;
  split.record.splitQuadrants = 1;
  // Vectors are cut to whole samples before the mean is taken. Six units of -11 / 4 = -2 and one
  // of 0 make -12 / 7 = -1 across; down, 56 / 4 = 14 is spread over seven units and gives 2.
  // Taking the mean first would give -2 across.
  split.motion.mv[0][5] = {0, 56};

  TestFrame reference(3, 4, 1);
  Scene scene(3, 2, kTopField);
  H264DecMbInfo info[6] = {};
  scene.picture.mbInfo = info;
  scene.slice.type = kSliceB;
  for (const int list : {0, 1}) scene.AddReference(list, reference.View(kTopField));
  // The clip lets a block lie at most one macroblock outside. In column 1, -999 / 4 = -249 becomes
  // -32; in column 2, 249 becomes 16, since 32 + 16 is the width of 48.
  ASSERT_EQ(scene.RunSlice(0, {InterMb(0, -1, {-7, 7}), InterMb(-1, 0, {-999, 999}),
                               InterMb(0, 0, {999, -999}), intra, split}),
            kOk);
  scene.slice.type = kSliceP;
  // The second field of the record is 1 at the first macroblock of a slice, here at addresses 0
  // and 5.
  ASSERT_EQ(scene.RunSlice(5, {split}), kOk);

  // The vertical limit is the frame's height, also in a field.
  const H264DecMbInfo expected[6] = {{kSliceB, 1, -1, 1}, {kSliceB, 0, -32, 64}, {kSliceB, 0, 16, -16},
                                     {kSliceB, 0, 0, 0},  {kSliceB, 0, -1, 2},   {kSliceP, 1, -1, 2}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::memcmp(&info[i], &expected[i], sizeof info[i]), 0) << i;
  // These are the samples of the intra macroblock at address 3, which is refreshed without any
  // reference.
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(RefreshedAt(scene.picture, i % 16, 16 + i / 16));
}

// With an odd number of rows the middle one is rebuilt only on its left.
TEST(H264HalfHeight, LowerHalfIsTheUpperHalfARowFurtherDown) {
  for (const int heightMbs : {1, 2, 3, 4}) {
    Scene scene(2, heightMbs);
    // The copy is needed because rebuilding overwrites samples that the expected values are taken
    // from.
    TestFrame before = scene.frame;
    scene.picture.isReference = false;
    scene.reconstructor.StartPicture(scene.picture);
    scene.reconstructor.RebuildLowerHalf();

    // The source is the upper half alone, so its last row repeats below it.
    const Model upper = {before.View(), 32, 8 * heightMbs};
    for (int plane = 0; plane < 3; ++plane) {
      const int size = plane == 0 ? 16 : 8;
      const int half = size / 2 * heightMbs;
      for (int i = 0; i < 2 * size * 2 * half; ++i) {
        const int x = i % (2 * size);
        const int y = i / (2 * size);
        // As many macroblocks as there are rows are rebuilt, half of the picture, counted from the
        // left of the bottom row upwards. With three rows these are both of row 2 and the left one
        // of row 1.
        const bool rebuilt = 2 * (heightMbs - 1 - y / size) + x / size < heightMbs;
        const int expected = !rebuilt     ? upper.Whole(plane, x, y)
                             : plane == 0 ? upper.Luma(4 * x, 4 * (y - half) + 2)
                                          : upper.Chroma(plane, 8 * x, 8 * (y - half) + 2);
        ASSERT_EQ(SampleAt(scene.picture, plane, x, y), expected)
            << heightMbs << " rows, plane " << plane << " at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace ormix::h264
