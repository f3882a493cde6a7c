// The planner's choices, and every member of every slot against the model.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "imagelib/scale/img_resizer.h"
#include "imagelib/scale/planner.h"
#include "model.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

using enum Method;
using enum Fields;

// The first two bits say which size relations a route serves, judged without the bands around the
// picture. The others steer the test: kBare adds no bands, kNoFills leaves out just the fills, and
// kNearestMode attaches the extension.
enum Traits {
  kSame = 1,
  kScaled = 2,
  kAnySize = kSame | kScaled,
  kBare = 4,
  kNearestMode = 8,
  kNoFills = 16
};

struct Route {
  // The second slot is expected when the source is at least twice the destination in either
  // direction; routes without such a variant repeat the first.
  int slot, shrinkSlot;
  uint32_t from, to;
  std::vector<int> imageTypes;  // source * 10 + destination
  int traits;
  Recipe recipe;
};

// Everything that is accepted at ordinary sizes.
const Route kRoutes[] = {
    {0, 0, 4201, 42012, {11}, kAnySize, {kFromPacked, kWhole}},
    {1, 1, 4201, 4201, {11}, kAnySize, {kFromPacked, kWhole}},
    {2, 2, 42012, 42012, {11}, kAnySize, {kPlanes, kWhole}},
    {3, 3, 420, 420, {11}, kScaled | kNearestMode, {kNearest, kWhole}},
    {4, 4, 4221, 4221, {11}, kScaled | kNearestMode, {kNearest, kWhole}},
    {5, 5, 4221, 4221, {11}, kScaled, {kPlanes, kWhole}},
    {6, 6, 4221, 4221, {11, 12, 13, 21, 22, 23, 32, 33}, kSame, {kMove, kWhole}},
    {7, 7, 420, 4221, {11}, kScaled, {kPlanes, kWhole}},
    {8, 8, 420, 4221, {31}, kAnySize, {kPlanes, kFirst}},
    {9, 9, 420, 4221, {33}, kScaled, {kPlanes, kEach}},
    {10, 10, 420, 4221, {11, 13}, kSame, {kMove, kWhole}},
    {11, 11, 420, 4221, {33}, kSame, {kMove, kEach}},
    {12, 12, 420, 4221, {23}, kSame, {kMove, kEach}},
    {13, 13, 4221, 420, {11}, kScaled, {kPlanes, kWhole}},
    {14, 14, 4221, 420, {31}, kAnySize, {kPlanes, kFirst}},
    {15, 15, 4221, 420, {11, 12, 13, 21, 22, 23, 32, 33}, kSame, {kMove, kWhole}},
    {16, 16, 4221, 4221, {31}, kAnySize, {kPlanes, kFirst}},
    {25, 25, 420, 420, {12, 32}, kSame, {kMove, kEach}},
    {26, 26, 420, 420, {21, 23}, kSame, {kMove, kEach}},
    {27, 27, 420, 420, {22}, kSame, {kMove, kEach}},
    {28, 28, 420, 420, {11, 13, 31, 33}, kSame, {kMove, kWhole}},
    {28, 28, 420, 420, {11}, kSame | kNearestMode, {kMove, kWhole}},
    {28, 28, 4202, 4202, {11}, kSame, {kMove, kWhole}},
    {33, 29, 420, 420, {22}, kScaled, {kPlanes, kEach}},
    {34, 30, 420, 420, {11, 13}, kScaled, {kPlanes, kWhole}},
    {35, 31, 420, 420, {21, 23}, kScaled, {kPlanes, kEach}},
    {36, 32, 420, 420, {12, 32}, kScaled, {kPlanes, kEach}},
    {37, 37, 420, 422, {21}, kSame, {kMove, kWoven}},
    {38, 38, 420, 422, {11, 33}, kSame, {kMove, kWhole}},
    {42, 39, 420, 422, {21}, kScaled, {kToPacked, kEach}},
    {43, 40, 420, 422, {11}, kScaled, {kToPacked, kWhole}},
    {44, 41, 420, 422, {33}, kScaled, {kToPacked, kEach}},
    {45, 45, 422, 420, {11, 13, 31, 33}, kSame, {kMove, kWhole}},
    {46, 46, 422, 420, {12, 32}, kSame, {kMove, kEach}},
    {47, 47, 422, 420, {11}, kScaled, {kFromPacked, kWhole}},
    {48, 48, 422, 420, {12}, kScaled, {kFromPacked, kEach}},
    {49, 49, 422, 420, {33}, kScaled, {kFromPacked, kEach}},
    {50, 50, 422, 422, {11, 13, 31, 33}, kSame, {kMove, kWhole}},
    {51, 51, 422, 422, {11, 13}, kScaled, {kFromPacked, kWhole}},
    {52, 52, 422, 422, {33}, kScaled, {kFromPacked, kEach}},
    {53, 53, 422, 422, {31}, kScaled, {kFromPacked, kFirst}},
    {54, 54, 422, 420, {31}, kScaled, {kFromPacked, kFirst}},
    {57, 55, 420, 420, {33}, kScaled, {kPlanes, kEach}},
    {58, 56, 420, 420, {31}, kScaled, {kPlanes, kFirst}},
    {59, 59, 4201, 420, {11, 12, 13, 21, 22, 23, 31, 32, 33}, kSame | kBare, {kMove, kWhole}},
    {60, 60, 420, 4201, {11, 12, 13, 21, 22, 23, 31, 32, 33}, kSame | kBare, {kMove, kWhole}},
    {61, 61, 42012, 420, {11}, kSame | kBare, {kMove, kWhole}},
    {62, 62, 420, 42012, {11}, kSame | kBare, {kMove, kWhole}},
    {63, 63, 420, 42021, {11}, kSame | kBare, {kMove, kWhole}},
    {64, 64, 42021, 420, {11}, kSame | kBare, {kMove, kWhole}},
    {65, 65, 42021, 42012, {11}, kSame | kBare, {kMove, kWhole}},
    {66, 66, 42012, 42021, {11}, kSame | kBare, {kMove, kWhole}},
    {67, 67, 42021, 420, {12}, kSame | kBare, {kMove, kEach}},
    {68, 68, 42012, 420, {12}, kSame | kBare, {kMove, kEach}},
};

// Both values have to match. If either is off by one, the extension has no effect on the choice of
// slot.
constexpr ImgResizerExt kNearestExt{0xAAAA, 0x5555};

bool HasSse2Member(int slot) { return IsOneOf(slot, 6, 10, 11, 12, 15, 25, 26, 27, 28, 50); }
// Slots with an SSE2 member are excluded, so no slot counts as having both kinds.
bool HasSsse3Member(int slot) { return InRange(slot, 7, 59) && !HasSse2Member(slot); }

// What open and setparam would answer.
Status Verdict(const ImgResizerParam& p) {
  // The record's own checks come first, so their refusals take precedence over the planner's.
  ORMIX_TRY(scale::ImgResizerCheckParam(p));
  return scale::ImgResizerSelectKernel(p).status;
}

// The slot, or the refusal.
uint32_t Planned(const ImgResizerParam& p) {
  // Slots and refusals share one return type without clashing, as slots stay below 69 and refusals
  // are codes such as 0xC6A00023.
  if (const Status status = Verdict(p); status != kOk) return status;
  return scale::ImgResizerSelectKernel(p).slot;
}

// Adds cuts, margins and fills around the sizes of a record. The result need not be acceptable.
ImgResizerParam Surround(ImgResizerParam p, int traits, Random& random) {
  // The whole size grows by each band, so the area that is really scaled keeps its size: a source
  // 16 wide with cuts of 2 and 4 becomes 22 wide and still supplies 16 columns. A slot worked out
  // from the inner sizes therefore stays valid.
  const auto grow = [&](int32_t& size, int32_t& first, int32_t& second, int largest = 4) {
    for (int32_t* band : {&first, &second}) size += * band = random.OneOf({0, 0, 2, 4, largest});
  };
  if (traits & kBare) return p;
  grow(p.srcHeight, p.cutTop, p.cutBottom);
  grow(p.srcWidth, p.cutLeft, p.cutRight);
  grow(p.dstHeight, p.marginTop, p.marginBottom);
  grow(p.dstWidth, p.marginLeft, p.marginRight);
  if (traits & kNoFills) return p;
  grow(p.dstHeight, p.fillTop, p.fillBottom);
  grow(p.dstWidth, p.fillLeft, p.fillRight, 38);
  for (int32_t* colour : {&p.fillY, &p.fillU, &p.fillV}) *colour = random.Between(0, 255);
  return p;
}

// The whole destination buffer is compared, so a byte too many shows like a byte too few.
void ExpectModel(const ImgResizerParam& p, int slot, Recipe recipe, Random& random) {
  SCOPED_TRACE(testing::Message() << "slot " << slot << ": " << p.srcWidth << "x" << p.srcHeight << " to "
                                  << p.dstWidth << "x" << p.dstHeight);
  // The plan is checked before any kernel runs, so a wrong choice is reported as such and not as
  // differing bytes.
  ASSERT_EQ(Planned(p), slot);
  TestPicture src(p.srcYuvType, p.srcWidth, p.srcHeight, random.OneOf({0, 0, 2, 7}), random.Next() % 2,
                  random.Next());
  // Both results start as copies of this picture, so padding and other bytes that nobody writes
  // compare equal.
  const TestPicture before(p.dstYuvType, p.dstWidth, p.dstHeight, random.OneOf({0, 0, 2, 7}),
                           random.Next() % 2);
  alignas(128) static uint8_t scratch[kFastScratchBytes];

  for (const CpuFeatureFlags features : FeatureLevels()) {
    // Without an SSE2 member the slot holds the plain kernel at this level, and running it again
    // would show nothing new.
    if (features == kSse2Features && !HasSse2Member(slot)) continue;
    // The model needs to know this because the SSSE3 members round differently. At the SSSE3 level
    // a slot that has an SSE2 member is still held to the plain figures.
    const bool ssse3 = features == kSsse3Features && HasSsse3Member(slot);
    TestPicture expected = before, dst = before;
    // Slot 17 is the one place where the SSSE3 member follows another recipe than the plain one.
    ModelResize(p, ssse3 && slot == 17 ? Recipe{kPlanes, kDealt} : recipe, ssse3, src, expected);

    ImgPicture descriptor = dst.Descriptor();
    YuvColour mean{};
    scale::ImgResizerSelectKernels(features)[slot](
        scale::Job(p, src.Descriptor(), descriptor, mean, scratch));
    ASSERT_SAME_BYTES(dst.bytes, expected.bytes) << "features " << features;
  }
}

// Tiny sizes are as likely as ones that fill SIMD blocks, and ratios reach far both ways.
int RandomSide(Random& random, int largest) {
  // Sides are even and at least 2. With a largest side of 150 the upper bound is 6, 20 or 150.
  return 2 * random.Between(1, random.OneOf({3, 10, largest / 2}));
}

TEST(ResizerKernels, EqualTheModelOverSmallGeometries) {
  Random random;
  std::set<int> slots;
  for (const Route& route : kRoutes) {
    // Only accepted records count, so each route gets its 60 comparisons however many tries are
    // thrown away.
    for (size_t done = 0; done < 60;) {
      // The index moves on with accepted records only, so a rejected try repeats its pair of image
      // types and none is passed over. Type 21 splits into source 2 and destination 1.
      const uint32_t types = route.imageTypes[done % route.imageTypes.size()];
      const Format from{route.from, RandomSide(random, 150), RandomSide(random, 24), types / 10};
      Format to{route.to, from.width, from.height, types % 10};
      // One try in five keeps the source's width, and likewise its height, so scaling in a single
      // direction is covered too.
      if ((route.traits & kScaled) && random.Next() % 5) to.width = RandomSide(random, 90);
      if ((route.traits & kScaled) && random.Next() % 5) to.height = RandomSide(random, 24);
      const bool same = from.width == to.width && from.height == to.height;
      ImgResizerParam p = Surround(Record(from, to), route.traits, random);
      p.ext = route.traits & kNearestMode ? &kNearestExt : nullptr;
      // Tries whose sizes happen to be equal are dropped for routes that only scale, because equal
      // sizes belong to another slot.
      if (!(route.traits & (same ? kSame : kScaled)) || scale::ImgResizerCheckParam(p) != kOk) continue;

      // The sizes without bands decide: 40 to 20 takes the shrinking slot, 40 to 22 does not, and
      // halving one direction is enough.
      const int slot =
          from.width >= 2 * to.width || from.height >= 2 * to.height ? route.shrinkSlot : route.slot;
      ASSERT_NO_FATAL_FAILURE(ExpectModel(p, slot, route.recipe, random));
      slots.insert(slot);
      ++done;
    }
  }
  // This fails if the routes, including their shrinking variants, leave out any of the other
  // slots.
  EXPECT_EQ(slots.size(), 69 - 8);  // 17 to 24 have sizes of their own
}

TEST(ResizerKernels, EqualTheModelAtSpecialSizes) {
  const struct {
    int slot;
    Format from, to;
    int traits;
    Recipe recipe;
  } cases[] = {
      {17, {420, 352, 288, 1}, {420, 720, 576, 2}, kNoFills, {kPlanes, kEach}},
      {18, {422, 720, 10, 1}, {420, 96, 6, 1}, kNoFills, {kFromPacked, kFirst, true}},
      {18, {422, 720, 12, 3}, {420, 176, 6, 1}, kNoFills, {kFromPacked, kFirst, true}},
      {19, {422, 720, 576, 2}, {420, 720, 576, 2}, kNoFills, {kMove, kEach}},
      {20, {422, 720, 12, 2}, {420, 352, 8, 3}, kNoFills, {kFromPacked, kFirst, true}},
      {20, {422, 720, 12, 3}, {420, 352, 8, 3}, kNoFills, {kFromPacked, kFirst, true}},
      {20, {422, 720, 10, 3}, {420, 352, 8, 2}, kNoFills, {kFromPacked, kEach, true}},
      {21, {422, 720, 12, 3}, {420, 720, 12, 2}, kNoFills, {kMove, kDealt}},
      {22, {422, 720, 10, 3}, {420, 720, 10, 1}, kNoFills, {kMove, kWhole}},
      {23, {420, 720, 12, 2}, {420, 100, 10, 1}, 0, {kPlanes, kFirst, true}},
      {23, {420, 352, 12, 2}, {420, 352, 12, 1}, 0, {kPlanes, kFirst, true}},
      {24, {420, 100, 10, 1}, {420, 704, 12, 2}, 0, {kPlanes, kEach}},
      // Exact halving has a path of its own; a field's odd chroma line does not take it.
      {30, {420, 148, 144, 1}, {420, 74, 72, 1}, 0, {kPlanes, kWhole}},
      {31, {420, 148, 292, 2}, {420, 74, 146, 1}, 0, {kPlanes, kEach}},
      // Several strips, up to the widest that the budgets allow.
      {34, {420, 4914, 4, 1}, {420, 4914, 6, 1}, kBare, {kPlanes, kWhole}},
      {34, {420, 100, 4, 1}, {420, 1922, 6, 1}, 0, {kPlanes, kWhole}},
      {47, {422, 100, 4, 1}, {420, 12288, 4, 1}, kBare, {kFromPacked, kWhole}},
      {51, {422, 12000, 4, 1}, {422, 100, 4, 1}, 0, {kFromPacked, kWhole}},
      {43, {420, 1000, 4, 1}, {422, 3842, 6, 1}, 0, {kToPacked, kWhole}},
      {40, {420, 6000, 4, 1}, {422, 4, 4, 1}, 0, {kToPacked, kWhole}},
      // Positions beyond 2^31, and the tallest source.
      {0, {4201, 49152, 2, 1}, {42012, 49152, 2, 1}, kBare, {kFromPacked, kWhole}},
      {47, {422, 4, 32766, 1}, {420, 4, 2, 1}, kBare, {kFromPacked, kWhole}},
  };
  Random random;
  for (const auto& [slot, from, to, traits, recipe] : cases) {
    ImgResizerParam p;
    // Each try starts again from the bare record, so bands do not pile up. A kBare case comes back
    // unchanged, so its sizes must be acceptable as they stand or this loop never ends.
    do p = Surround(Record(from, to), traits, random);
    while (scale::ImgResizerCheckParam(p) != kOk);
    ExpectModel(p, slot, recipe, random);
  }

  // Equal whole sizes admit wider destinations than any other record.
  ImgResizerParam wide = Record({422, 16000, 2}, {422, 16000, 2});
  // The whole sizes are equal, but the cut leaves 100 source columns to fill 16000, so the scaling
  // slot 51 is due and not the plain move of slot 50.
  wide.cutLeft = 15900;
  ExpectModel(wide, 51, {kFromPacked, kWhole}, random);
  wide.srcYuvType = 420;
  wide.cutLeft = 15920;
  ExpectModel(wide, 43, {kToPacked, kWhole}, random);
}

// Figures worked by hand, which hold the model to account as well. The source rises by 64 from the first
// pixel to the second, so an output between them shows its weight.
TEST(ResizerKernels, GiveWorkedWeights) {
  // Plain members cut a weight down where SSSE3 members round it. In the third case an output
  // advances 3/7 of a source pixel, so the third one lies at 6/7, or 6.86 eighths: cut to 6 it
  // gives 48, rounded to 7 it gives 56. In the last case the third output lies at 1 5/6 pixels, or
  // 14.67 eighths, which gives 112 or 120.
  const struct {
    Format from, to;
    Bytes plain, ssse3;
  } cases[] = {
      {{422, 4, 2}, {422, 8, 2}, {0, 9, 18, 27, 36, 45, 54, 63}, {0, 9, 18, 27, 37, 46, 55, 64}},
      {{420, 4, 2}, {422, 8, 2}, {0, 24, 48, 80, 104, 136, 160, 184}, {0, 21, 43, 64, 85, 107, 128, 149}},
      {{420, 4, 2}, {420, 8, 2}, {0, 24, 48, 80, 104, 136, 160, 184}, {0, 24, 56, 80, 112, 136, 168, 192}},
      {{420, 4, 2}, {420, 4, 4}, {32, 72, 112, 152}, {32, 72, 120, 160}},
  };
  alignas(128) static uint8_t scratch[kFastScratchBytes];
  for (const auto& [from, to, plain, ssse3] : cases) {
    const ImgResizerParam p = Record(from, to);
    TestPicture src(from.yuvType, 4, 2), dst(to.yuvType, to.width, to.height);
    // Both lines get the same values 0, 64, 128 and 192, so blending between lines cannot change
    // the figures.
    for (int i = 0; i < 8; ++i) src.At(0, i % 4, i / 4) = i % 4 * 64;
    for (const CpuFeatureFlags features : FeatureLevels()) {
      ImgPicture descriptor = dst.Descriptor();
      YuvColour mean{};
      scale::ImgResizerSelectKernels(features)[Planned(p)](
          scale::Job(p, src.Descriptor(), descriptor, mean, scratch));
      Bytes line(to.width);
      for (int x = 0; x < to.width; ++x) line[x] = dst.At(0, x, 0);
      // The SSE2 level is held to the plain figures, since none of the slots reached here has an
      // SSE2 member.
      EXPECT_EQ(line, features == kSsse3Features ? ssse3 : plain);
    }
  }
}

// Comparing kernels with the plain table pins both lists of members. ExpectModel relies on them
// when it skips a level or picks the rounding, so a new member has to be added to its list.
TEST(ResizerKernels, SimdMembersFillTheirSlotsAndNoOthers) {
  const auto plain = scale::ImgResizerSelectKernels(kPlainFeatures);
  const auto sse2 = scale::ImgResizerSelectKernels(kCpuSse2),
             ssse3 = scale::ImgResizerSelectKernels(kCpuSsse3);
  for (int slot = 0; slot < 69; ++slot) {
    EXPECT_EQ(sse2[slot] != plain[slot], HasSse2Member(slot)) << slot;
    EXPECT_EQ(ssse3[slot] != plain[slot], HasSsse3Member(slot)) << slot;
  }
}

TEST(ResizerKernels, ThePlaneScalerIsThePlainMembersLuma) {
  TestPicture src(420, 720, 20, 6), dst(420, 360, 20), expected = dst;
  ModelResize(Record({420, 720, 20}, {420, 360, 20}), {kPlanes, kWhole}, false, src, expected);
  // The source stride of 726 is the width plus the 6 padding bytes asked for above. Only luma is
  // compared, because the chroma of dst is never drawn while the model fills its own.
  ImgResizerScalePlane({src.bytes.data(), 726, 720, 20}, {dst.bytes.data(), 360, 360, 20});
  EXPECT_SAME_BYTES(std::span(dst.bytes.data(), 360 * 20), std::span(expected.bytes.data(), 360 * 20));
}

TEST(ResizerPlanner, RefusesWhatHasNoRouteWithThePairsCode) {
  // These are the low parts of the refusals; a pair that is not listed gets 0x2C.
  const std::map<std::pair<uint32_t, uint32_t>, Status> codes = {
      {{420, 420}, 0x21},     {{420, 422}, 0x22},     {{422, 420}, 0x23},   {{422, 422}, 0x24},
      {{420, 4221}, 0x25},    {{4221, 420}, 0x26},    {{4221, 4221}, 0x27}, {{4201, 420}, 0x28},
      {{420, 4201}, 0x29},    {{42012, 420}, 0x2A},   {{420, 42012}, 0x2B}, {{42012, 42012}, 0x31},
      {{4201, 4201}, 0x32},   {{4201, 42012}, 0x33},  {{42021, 420}, 0x34}, {{420, 42021}, 0x35},
      {{42012, 42021}, 0x36}, {{42021, 42012}, 0x37}, {{4202, 4202}, 0x38}};
  const auto expectAnswer = [&](const ImgResizerParam& p, int size, bool bare) {
    // A record should be accepted if some route matches its formats, image types and size
    // relation, and a kBare route counts only when there are no bands. Nearest routes need no
    // exclusion, as an ordinary route serves the same formats and types.
    const bool served = std::any_of(std::begin(kRoutes), std::end(kRoutes), [&](const Route& route) {
      const auto types = static_cast<int>(p.srcImageType * 10 + p.dstImageType);
      return route.from == p.srcYuvType && route.to == p.dstYuvType && (route.traits & size) &&
             (bare || !(route.traits & kBare)) &&
             std::count(route.imageTypes.begin(), route.imageTypes.end(), types);
    });
    const auto code = codes.find({p.srcYuvType, p.dstYuvType});
    EXPECT_EQ(Verdict(p), served ? kOk : 0xC6A00000 + (code == codes.end() ? 0x2C : code->second))
        << p.srcYuvType << " to " << p.dstYuvType << ", types " << p.srcImageType << p.dstImageType;
  };
  const uint32_t yuvTypes[] = {420, 422, 4221, 4201, 42012, 42021, 4202};
  // The index runs through 7 source formats, 7 destination formats and 3 by 3 image types. For
  // example, 200 gives source 42012, destination 420 and type 2 on both sides, which no route
  // serves, so 0xC6A0002A is expected.
  for (uint32_t i = 0; i < 49 * 9; ++i) {
    const ImgResizerParam p =
        Record({yuvTypes[i % 7], 16, 16, i / 49 % 3 + 1}, {yuvTypes[i / 7 % 7], 16, 16, i / 147 + 1});
    ImgResizerParam scaled = p, cut = p, filled = p, inset = p;
    scaled.dstHeight = 20;
    // Each of the three banded records keeps its inner size of 16 by 16, so all of them are asked
    // as equal sizes but not as bare ones.
    cut.srcWidth += cut.cutRight = 2;
    filled.dstHeight += filled.fillBottom = 4;
    inset.dstWidth += inset.marginLeft = 2;
    expectAnswer(p, kSame, true);
    expectAnswer(scaled, kScaled, true);
    for (const ImgResizerParam& banded : {cut, filled, inset}) expectAnswer(banded, kSame, false);
  }
}

TEST(ResizerPlanner, KeepsItsBudgets) {
  const struct {
    uint32_t from, to, srcImageType;
    int dstHeight, widest;
  } cases[] = {{420, 420, 1, 4, 16384}, {420, 420, 1, 8, 4914},   {420, 422, 1, 4, 7020},
               {420, 422, 2, 4, 3510},  {420, 422, 1, 8, 4468},   {420, 4221, 1, 4, 4914},
               {420, 4201, 1, 4, 7020}, {422, 420, 1, 4, 7020},   {422, 422, 1, 4, 7020},
               {4221, 420, 1, 4, 4914}, {4221, 4221, 1, 4, 4914}, {4201, 420, 1, 4, 7020},
               {4201, 4201, 1, 4, 7020}};
  for (const auto& [from, to, srcImageType, dstHeight, widest] : cases) {
    // Widths are even, so accepting the widest and refusing the next even one pins the limit
    // exactly. From 420 to 422 it is 7020, falls to 3510 for source type 2, and is 4468 when the
    // height doubles.
    for (const int width : {widest, widest + 2}) {
      EXPECT_EQ(Verdict(Record({from, width, 4, srcImageType}, {to, width, dstHeight})),
                width == widest ? kOk : 0xC6A00004)
          << from << " to " << to << ", " << width;
    }
  }
}

// Each special slot is tried just beside its conditions. Slot 24 survives a fill, but a source 354
// wide instead of 352, or of type 3, falls back to slot 36. Some 422 sources have no general route
// behind the special one, so there a fill or a height of 480 turns slot 19 into a refusal.
TEST(ResizerPlanner, LeavesSpecialSlotsAtTheirEdges) {
  const auto filled = [](ImgResizerParam p) {
    p.dstHeight += p.fillTop = 4;
    return p;
  };
  // The record keeps the address of the extension, so it must be a named object that outlives the
  // table; a temporary would leave a dangling pointer.
  const auto extended = [](ImgResizerParam p, const ImgResizerExt& ext) {
    p.ext = &ext;
    return p;
  };
  const ImgResizerExt otherMagic{0xAAAB, 0x5555}, otherMode{0xAAAA, 0x5556};
  const std::pair<ImgResizerParam, uint32_t> cases[] = {
      {filled(Record({420, 352, 288}, {420, 720, 576, 2})), 24},
      {Record({420, 352, 288, 3}, {420, 720, 576, 2}), 36},
      {Record({420, 354, 288}, {420, 720, 576, 2}), 36},
      {Record({420, 704, 576, 2}, {420, 352, 288}), 23},
      {Record({420, 704, 576, 2}, {420, 352, 290}), 31},
      {Record({420, 704, 576, 2}, {420, 352, 288, 3}), 31},
      {Record({422, 720, 576}, {420, 112, 96}), 18},
      {Record({422, 720, 576}, {420, 176, 144, 2}), 48},
      {Record({422, 720, 576, 2}, {420, 176, 144}), 0xC6A00023},
      {Record({422, 720, 576, 2}, {420, 352, 288, 2}), 0xC6A00023},
      {Record({422, 720, 480, 2}, {420, 720, 480, 2}), 0xC6A00023},
      {filled(Record({422, 720, 576, 2}, {420, 720, 576, 2})), 0xC6A00023},
      {filled(Record({422, 720, 576}, {420, 352, 288})), 47},
      {filled(Record({422, 720, 576, 3}, {420, 720, 576})), 45},
      {extended(Record({420, 16, 16}, {420, 16, 16, 2}), kNearestExt), 0xC6A00021},
      {extended(Record({4221, 16, 16, 3}, {4221, 16, 16}), kNearestExt), 16},
      {extended(Record({420, 16, 16}, {420, 20, 20}), otherMagic), 34},
      {extended(Record({420, 16, 16}, {420, 20, 20}), otherMode), 34},
  };
  for (const auto& row : cases) EXPECT_EQ(Planned(row.first), row.second) << "row " << &row - cases;
}

}  // namespace
}  // namespace ormix::test
