// Motion compensation and post-deblocking against per-sample models.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "channel.h"

namespace ormix::test {
namespace {

using mpeg4::MotionVector;

// Any position of an endless picture.
using Sampler = std::function<int(int x, int y)>;

// With step 2, the field of the given parity.
Sampler Endless(ConstPlane plane, int step = 1, int parity = 0) {
  return [=](int x, int y) {
    return plane.Row(std::clamp(y * step + parity, 0, plane.height - 1))[std::clamp(x, 0, plane.width - 1)];
  };
}

// The sample at a fraction of the way from s(i) to s(i + 1), in a line that ends at s(0) and s(n).
int QuarterSample(const std::function<int(int)>& s, int n, int i, int quarters, int rounding) {
  if (quarters == 0) return s(i);
  // The taps add up to 32, hence the shift by 5 below.
  constexpr int kTaps[8] = {-1, 3, -6, 20, 20, -6, 3, -1};
  int sum = 16 - rounding;
  // Taps outside the line are mirrored about its ends, with the end sample repeated: -1 reads 0
  // and -3 reads 2, while n + 1 reads n.
  for (int j = i - 3; j <= i + 4; ++j)
    sum += kTaps[j - i + 3] * s(j < 0 ? -1 - j : j > n ? 2 * n + 1 - j : j);
  const int half = ClampToByte(sum >> 5);
  // A quarter position is the mean of the half sample and the nearer whole one, which is s(i) for
  // 1 quarter and s(i + 1) for 3.
  return quarters == 2 ? half : (half + s(i + quarters / 2) + 1 - rounding) >> 1;
}

// Builds the expected picture sample by sample from the reference. Frame() serves one or four
// vectors, Field() one field at a time, and both rely on Half() for chroma.
struct MotionModel {
  ConstYuvPlanes reference;
  YuvPlanes expected;
  int rounding;
  bool quarterSample;

  void Half(const Sampler& s, Plane dst, Rect rect, int vx, int vy) const {
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
      for (int x = rect.left; x < rect.left + rect.width; ++x) {
        int sum = 2 - rounding;
        // The four corners fall together where the vector is whole: vx = 2 reads x + 1 twice, and
        // vx = 3 reads x + 1 and x + 2. One formula thus covers whole, half and diagonal
        // positions.
        for (int corner = 0; corner < 4; ++corner)
          sum += s(x + ((vx + corner % 2) >> 1), y + ((vy + corner / 2) >> 1));
        dst.Row(y)[x] = sum >> 2;
      }
    }
  }

  void Luma(int left, int top, int n, MotionVector v) const {
    const Sampler s = Endless(reference.y);
    if (!quarterSample) return Half(s, expected.y, {left, top, n, n}, v.x, v.y);
    for (int i = 0; i < n * n; ++i) {
      // Rows are interpolated first, and the column filter then runs over their rounded results.
      // The order matters because each pass rounds and clamps.
      const auto inRow = [&](int y) {
        // The shift rounds down and the low two bits are what remains: -5 is -2 whole samples and
        // 3 quarters.
        const auto row = [&](int x) { return s(left + (v.x >> 2) + x, top + (v.y >> 2) + y); };
        return QuarterSample(row, n, i % n, v.x & 3, rounding);
      };
      expected.y.Row(top + i / n)[left + i % n] = QuarterSample(inRow, n, i / n, v.y & 3, rounding);
    }
  }

  // From the sum of four half-sample components, which is in sixteenths of a chroma sample.
  static int Chroma(int sum) {
    // Negative sums mirror positive ones. Remainders up to 2 round down, 3 to 13 give a half and
    // 14 or 15 a whole sample: 20 gives 2 + 1 = 3 halves.
    if (sum < 0) return -Chroma(-sum);
    return sum / 16 * 2 + (sum % 16 > 2) + (sum % 16 > 13);
  }

  void Frame(int column, int row, const std::vector<MotionVector>& v) const {
    if (v.size() == 1) Luma(16 * column, 16 * row, 16, v[0]);
    int sumX = 0, sumY = 0;
    for (int k = 0; k < 4; ++k) {
      if (v.size() == 4) Luma(16 * column + k % 2 * 8, 16 * row + k / 2 * 8, 8, v[k]);
      // A single vector is counted four times, so both kinds give a sum on the same scale.
      // Quarter-sample vectors are first halved towards zero, each on its own: -3 becomes -1.
      sumX += v[k % v.size()].x / (quarterSample ? 2 : 1);
      sumY += v[k % v.size()].y / (quarterSample ? 2 : 1);
    }
    const Rect rect{8 * column, 8 * row, 8, 8};
    Half(Endless(reference.u), expected.u, rect, Chroma(sumX), Chroma(sumY));
    Half(Endless(reference.v), expected.v, rect, Chroma(sumX), Chroma(sumY));
  }

  // Writes the field given by parity from the reference field given by select. Luma uses half
  // samples even with quarterSample set, and the vector times 4 stands in for the sum of four.
  void Field(int column, int row, int parity, int select, MotionVector v) const {
    Half(Endless(reference.y, 2, select), expected.y.Field(parity), {16 * column, 8 * row, 16, 8}, v.x, v.y);
    const Rect rect{8 * column, 4 * row, 8, 4};
    Half(Endless(reference.u, 2, select), expected.u.Field(parity), rect, Chroma(4 * v.x), Chroma(4 * v.y));
    Half(Endless(reference.v, 2, select), expected.v.Field(parity), rect, Chroma(4 * v.x), Chroma(4 * v.y));
  }
};

// For a macroblock that starts a packet, and so has no neighbours.
std::vector<MotionVector> Differences(std::vector<MotionVector> v) {
  // With no neighbours the prediction is zero, so one vector or a field pair is its own
  // difference.
  if (v.size() != 4) return v;
  const auto median = [](int a, int b, int c) {
    return a + b + c - std::min({a, b, c}) - std::max({a, b, c});
  };
  for (const auto c : {&MotionVector::x, &MotionVector::y}) {
    // Goes from the last vector to the first, since each prediction needs the earlier ones still
    // whole. The x values 4, 6, 10, 8 become 4, 2, 6, 2.
    v[3].*c -= median(v[2].*c, v[0].*c, v[1].*c);
    v[2].*c -= median(0, v[0].*c, v[1].*c);
    v[1].*c -= v[0].*c;
  }
  return v;
}

TEST(Mpeg4Motion, VectorsOfEveryKindAndRangeSeeAnEndlessPicture) {
  Random random;
  // Quarter samples, rounding, kernels and the seven fcodes repeat together every 56 rounds, so
  // each combination is met four times.
  for (int round = 0; round < 224; ++round) {
    SCOPED_TRACE(round);
    const Mpeg4Vol vol{.interlaced = true, .quarterSample = round % 2 == 1};
    const Mpeg4Vop vop{.type = Mpeg4Vop::kP, .fcode = 1 + round % 7, .rounding = round / 2 % 2};
    Mpeg4Channel channel(vol.width, vol.height, round / 4 % 2 ? kPlainFeatures : kSse2Features);
    ASSERT_EQ(channel.Decode(TexturedPicture(vol, round)), kOk);
    const Buffer reference = channel.picture;
    Buffer expected(reference.size());
    const MotionModel model{TightI420(reference.data(), vol.width, vol.height),
                            TightI420(expected.data(), vol.width, vol.height), vop.rounding,
                            vol.quarterSample};

    Mpeg4Writer writer(vol);
    writer.Vop(vop);
    for (int n = 0; n < vol.Macroblocks(); ++n) {
      const int column = n % vol.Columns(), row = n / vol.Columns(), selects = random.Between(0, 3);
      // The number of vectors selects the kind: one for the macroblock, two for its fields, four
      // for its 8 x 8 blocks.
      std::vector<MotionVector> v(random.OneOf({1, 2, 4}));
      const auto component = [&](int range) {
        return static_cast<int16_t>(random.Between(-range, range - 1));
      };
      // The range doubles with each fcode: fcode 1 allows -32 to 31. Field vectors get half of
      // that vertically, as a field has half the lines.
      for (MotionVector& vector : v)
        vector = {component(16 << vop.fcode), component((v.size() == 2 ? 8 : 16) << vop.fcode)};
      writer.Packet(n, 8).Moved(Differences(v), selects);
      if (v.size() == 2) {
        // The higher bit of selects belongs to the even field: with 2, the even field is read from
        // the odd one, and the odd from the even.
        for (const int parity : {0, 1})
          model.Field(column, row, parity, selects >> (1 - parity) & 1, v[parity]);
      } else {
        model.Frame(column, row, v);
      }
    }
    ASSERT_EQ(channel.Decode(writer.Finish()), kOk);
    ASSERT_SAME_BYTES(channel.picture, expected);
  }
}

// Across the edge before (x, y), in the direction (dx, dy).
void SmoothIfInside(Plane plane, int x, int y, int dx, int dy, int quantiser) {
  // Skips an edge with fewer than three samples beyond it, and positions outside the plane. The
  // caller must make sure that three samples come before it.
  if (x + 2 * dx >= plane.width || y + 2 * dy >= plane.height) return;
  const auto at = [&](int i) -> uint8_t& { return plane.Row(y + i * dy)[x + i * dx]; };
  const int d = at(0) - at(-1);
  // A step this large counts as real detail: at quantiser 11, a step of 21 is smoothed and 22 is
  // kept.
  if (std::abs(d) >= 2 * quantiser) return;
  // Spreads the step over six samples. A step from 100 to 116 becomes 102, 104, 108, 108, 112,
  // 114.
  const int changes[6] = {d >> 3, d >> 2, d >> 1, -(d >> 1), -(d >> 2), -(d >> 3)};
  for (int i = 0; i < 6; ++i) at(i - 3) = ClampToByte(at(i - 3) + changes[i]);
}

void DeblockModel(Buffer& picture, const Mpeg4Vol& vol, const std::vector<int>& quantisers, int threshold) {
  const YuvPlanes planes = TightI420(picture.data(), vol.width, vol.height);
  // The top row and the left column of macroblocks are left out.
  for (int n = vol.Columns(); n < vol.Macroblocks(); ++n) {
    if (n % vol.Columns() == 0 || quantisers[n] <= threshold) continue;
    for (const auto& [plane, side] :
         {std::pair(planes.y, 16), std::pair(planes.u, 8), std::pair(planes.v, 8)}) {
      const int left = n % vol.Columns() * side, top = n / vol.Columns() * side;
      for (int i = 0; i < side * side / 8; ++i)
        SmoothIfInside(plane, left + i % side, top + i / side * 8, 0, 1, quantisers[n]);
      for (int i = 0; i < side * side / 8; ++i)
        SmoothIfInside(plane, left + i / side * 8, top + i % side, 1, 0, quantisers[n]);
    }
  }
}

TEST(Mpeg4Output, DeblocksPicturesOfAnySizeButNotTheReference) {
  Random random;
  // The rounds go through each width from 49 to 64 with each height from 33 to 48.
  for (int round = 0; round < 256; ++round) {
    const Mpeg4Vol vol{.width = 49 + round % 16, .height = 33 + round / 16};
    SCOPED_TRACE(testing::Message() << vol.width << " x " << vol.height);
    const uint32_t flags = random.OneOf({0, 0, 2, 3, 15, 0x22});
    std::vector<int> quantisers;
    Mpeg4Writer writer(vol);
    writer.Vol().Vop({});
    for (int n = 0; n < vol.Macroblocks(); ++n) {
      // The values lie on both sides of the two thresholds, 10 and 30, and a quantiser equal to
      // the threshold is not smoothed.
      quantisers.push_back(random.OneOf({10, 11, 20, 30, 31, 31}));
      writer.Packet(n, quantisers[n]).Texture(random);
    }
    const Bytes stream = writer.Finish();
    const Bytes skipped = Mpeg4Writer(vol).Vop({Mpeg4Vop::kP, 1}).Skipped(vol.Macroblocks()).Finish();

    for (const CpuFeatureFlags features : {kPlainFeatures, kSse2Features}) {
      Mpeg4Channel channel(vol.width, vol.height, features);
      ASSERT_EQ(channel.Decode(stream, flags), kOk);
      const Buffer deblocked = channel.picture;
      // The VOP without data puts out the reference, which must not be deblocked. The model then
      // filters this picture to get what the first call should have written.
      ASSERT_EQ(channel.Decode(NotCodedVop(), flags), kOk);
      Buffer expected = channel.picture;
      // Just the low four bits of the flags set the level, so 0x22 acts like 2.
      DeblockModel(expected, vol, quantisers, flags % 16 > 2 ? 30 : 10);
      ASSERT_SAME_BYTES(deblocked, expected);

      // A skipped macroblock goes by the quantiser it had two VOPs ago.
      ASSERT_EQ(channel.Decode(skipped, flags), kOk);
      ASSERT_SAME_BYTES(channel.picture, expected);
    }
  }
}

}  // namespace
}  // namespace ormix::test
