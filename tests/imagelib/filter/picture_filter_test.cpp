// The deblocking filter and the cross filter against per-sample models.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "imagelib/filter/cross_kernels.h"
#include "imagelib/filter/deblock_kernels.h"
#include "imagelib/filter/grid.h"
#include "imagelib/filter/img_crossfilter.h"
#include "imagelib/filter/img_deblock.h"
#include "support/unit.h"

namespace ormix::test {
namespace {

using Line = std::array<int, 10>;

// Lets filter(lines) change `count` lines across the edge before (x, y).
void OnSegment(Grid& g, int x, int y, bool vertical, int count,
               const std::function<void(std::span<Line>)>& filter) {
  std::vector<Line> lines(count);
  for (int n = 0; n < count; ++n) {
    for (int i = 0; i < 10; ++i) lines[n][i] = vertical ? g.At(x + i - 5, y + n) : g.At(x + n, y + i - 5);
  }
  filter(lines);
  for (int n = 0; n < count; ++n) {
    for (int i = 1; i < 9; ++i) (vertical ? g(x + i - 5, y + n) : g(x + n, y + i - 5)) = lines[n][i];
  }
}

void ModelSmooth(Line& r, int qp) {
  // The names hold a copy, so each mean uses samples from before the filter. An outermost sample
  // that differs from its neighbour by more than qp is replaced by that neighbour, which keeps
  // detail beyond the segment out.
  const auto [r0, r1, r2, r3, r4, r5, r6, r7, r8, r9] = Line(r);
  const int p0 = std::abs(r0 - r1) <= qp ? r0 : r1, p9 = std::abs(r9 - r8) <= qp ? r9 : r8;
  const auto avg = Mean;
  // The nesting is part of the result, as each Mean rounds up: Mean(Mean(1, 0), Mean(0, 0)) is 1,
  // though the four average 0.25.
  r[1] = avg(avg(avg(avg(r5, r4), r3), r1), avg(avg(r2, p0), p0));
  r[2] = avg(avg(avg(r1, r3), avg(avg(r5, r6), r4)), avg(r2, p0));
  r[3] = avg(avg(avg(avg(r7, r6), r2), avg(p0, r1)), avg(avg(r5, r4), r3));
  r[4] = avg(avg(avg(avg(p0, r1), avg(r8, r7)), avg(r2, r3)), avg(avg(r5, r6), r4));
  r[5] = avg(avg(avg(avg(r8, p9), avg(r1, r2)), avg(r7, r6)), avg(avg(r3, r4), r5));
  r[6] = avg(avg(avg(avg(r2, r3), p9), r6), avg(avg(r8, r7), avg(r4, r5)));
  r[7] = avg(avg(avg(r6, r8), p9), avg(avg(avg(r3, r4), r5), r7));
  r[8] = avg(avg(avg(avg(r4, r5), p9), p9), avg(r8, avg(r7, r6)));
}

void ModelDefault(Line& r, int qp) {
  const auto up = [](int twice) { return (twice + 1) >> 1; };
  // Roughly (5 * u + 2 * w) / 16, built from halving steps whose rounding must be kept.
  const auto a = [&](int u, int w) { return up(up(up(u >> 1) + (w >> 1)) + (u >> 1)); };
  const int a0 = a(r[5] - r[4], r[3] - r[6]), a1 = a(r[3] - r[2], r[1] - r[4]),
            a2 = a(r[7] - r[6], r[5] - r[8]);
  const int k = std::max(std::abs(a0) - std::min(std::abs(a1), std::abs(a2)), 0), e = r[4] - r[5];
  if (std::abs(a0) > qp / 2 || (e > 0) != (a0 < 0)) return;
  // The limit of half the step keeps the two samples from crossing. For 10 up to the edge and 20
  // after it, a0 is 2, a1 and a2 are 0, k is 2 and d is min(2 + 1, 5) = 3, giving 13 and 17.
  const int d = std::min(k + up(up(std::max(k - 1, 0))), e > 0 ? up(e) - 1 : -e / 2);
  r[4] += a0 < 0 ? -d : d;
  r[5] -= a0 < 0 ? -d : d;
}

void ModelDeblock(Grid& g, int block, int qp) {
  const auto filter = [&](std::span<Line> lines) {
    int flat = 0, steep = 0, narrow = 0;
    for (const Line& r : lines) {
      // Eight lines have 72 neighbouring pairs, of which 48 must differ by less than 2 for the
      // segment to be flat. One step above 100 rules that out.
      for (int i = 0; i < 9; ++i)
        flat += std::abs(r[i] - r[i + 1])<2, steep += std::abs(r[i] - r[i + 1])> 100;
      narrow += qp > Mean(std::abs(r[1] - r[8]), 0);
    }
    for (Line& r : lines) {
      // The decision holds for all lines of the segment. A flat segment with fewer than 4 narrow
      // lines is left alone.
      if (flat < 48 || steep) {
        ModelDefault(r, qp);
      } else if (narrow >= 4) {
        ModelSmooth(r, qp);
      }
    }
  };
  // The first row and column of blocks and incomplete blocks at the end are skipped as origins: a
  // width of 56 with blocks of 16 gives x = 16 and 32 only. Horizontal edges come before vertical
  // ones within a block, and later segments read what earlier ones changed.
  for (int y = block; y + block <= g.height; y += block) {
    for (int x = block; x + block <= g.width; x += block) {
      for (const bool vertical : {false, true}) {
        for (int edge = 0; edge < block; edge += 8) {
          for (int part = 0; part < block; part += 8)
            OnSegment(g, x + (vertical ? edge : part), y + (vertical ? part : edge), vertical, 8, filter);
        }
      }
    }
  }
}

void ModelPlainSegment(std::span<Line> lines, bool vertical, int qp) {
  int flat = 0;
  bool narrow = true;
  for (const Line& r : lines) {
    for (int i = 1; i < 8; ++i) flat += std::abs(r[i] - r[i + 1]) < 2;
    narrow &= std::abs(r[1] - r[8]) <= 2 * qp;
  }
  // Across a vertical edge only the first line decides, with a strict comparison; across a
  // horizontal edge each line must pass.
  if (vertical) narrow = std::abs(lines[0][1] - lines[0][8]) < 2 * qp;
  for (Line& r : lines) {
    const Line was = r;
    // There are 28 pairs in four lines and 56 in eight. A horizontal segment cut to four lines
    // cannot reach 41, so it takes the weaker filter.
    if (flat >= (vertical ? 20 : 41)) {
      for (int i = 1; i < 9 && narrow; ++i) {
        int sum = 0;
        // The 16 entries are the weights. Four samples of 0 and four of 16 become 1, 2, 4, 6, 10,
        // 12, 14, 15. Samples beyond entries 1 and 8 are replaced by those ends.
        for (const int k : {-4, -3, -2, -2, -1, -1, 0, 0, 0, 0, 1, 1, 2, 2, 3, 4})
          sum += was[std::clamp(i + k, 1, 8)];
        r[i] = sum / 16;
      }
      continue;
    }
    const int a0 = 5 * (r[4] - r[5]) + 2 * (r[6] - r[3]), a1 = 2 * (r[1] - r[4]) + 5 * (r[3] - r[2]);
    const int a2 = 2 * (r[5] - r[8]) + 5 * (r[7] - r[6]), h = (r[4] - r[5]) >> 1;
    const int k =
        std::abs(a0) < 8 * qp ? std::max(std::abs(a0) - std::min(std::abs(a1), std::abs(a2)), 0) : 0;
    const int d = (5 * k + 32) / 64 * (a0 < 0 ? -1 : 1);
    // No step if the correction points away from closing the gap, otherwise the smaller of the
    // two. Samples 10 and 20 on flat sides give d = -2 and h = -5, so they become 12 and 18.
    const int step = h * d <= 0 ? 0 : std::abs(h) < std::abs(d) ? h : d;
    r[4] -= step;
    r[5] += step;
  }
}

void ModelPlainDeblock(Grid& g, int qp) {
  // All vertical edges of the plane are done before the first horizontal one, unlike the block
  // order of ModelDeblock.
  for (int y = 0; y < g.height; y += 4) {
    for (int x = 8; x < g.width; x += 8)
      OnSegment(g, x, y, true, 4, [&](auto lines) { ModelPlainSegment(lines, true, qp); });
  }
  for (int y = 8; y < g.height; y += 8) {
    for (int x = 0; x < g.width; x += 8)
      OnSegment(g, x, y, false, std::min(8, g.width - x),
                [&](auto lines) { ModelPlainSegment(lines, false, qp); });
  }
}

// Blocks of 8 by 8 with levels of their own, from flat to noisy.
Grid Blocky(int width, int height, Random& random) {
  const int spread = random.OneOf({4, 25, 128});
  // One extra block each way covers sizes that are not multiples of 8.
  const Grid levels = MakeGrid(width / 8 + 1, height / 8 + 1,
                               [&](int, int) { return 128 + random.Between(-spread, spread); });
  const Grid noise = MakeGrid(levels.width, levels.height, [&](int, int) {
    return random.OneOf({0, 1, 2, 2, 3, 9, 200});
  });
  return MakeGrid(width, height, [&](int x, int y) {
    const int range = noise.At(x / 8, y / 8);
    return levels.At(x / 8, y / 8) + random.Between(0, range) - range / 2;
  });
}

// Three planes and their destinations, which may be the planes themselves.
struct Pictures {
  Pictures(int width, int height, bool inPlace, Random& random) {
    const int srcPad = random.Between(0, 3), dstPad = inPlace ? srcPad : random.Between(0, 3);
    param = {width, height, width + srcPad, width / 2 + srcPad + 1,
             width, height, width + dstPad, width / 2 + dstPad + 1};
    for (int i = 0; i < 3; ++i) {
      model[i] = Blocky(width >> (i > 0), height >> (i > 0), random);
      src[i] = model[i].Laid(i ? param.srcUvStride : param.srcYStride);
      apart[i] = Grid{model[i].width, model[i].height}.Laid(DstStride(i));
    }
    // dst points into this same object, so a copied or moved Pictures would still refer to the
    // arrays of the old one.
    dst = inPlace ? src : apart;
  }
  int DstStride(int i) const { return i ? param.dstUvStride : param.dstYStride; }
  ConstPlane Src(int i) {
    return {src[i].data(), i ? param.srcUvStride : param.srcYStride, model[i].width, model[i].height};
  }
  Plane Dst(int i) { return {dst[i].data(), DstStride(i), model[i].width, model[i].height}; }
  template <class Planes>
  Planes Pointers() {
    return {src[0].data(), src[1].data(), src[2].data(), dst[0].data(), dst[1].data(), dst[2].data()};
  }

  PictureFilterParam param;
  Grid model[3]{};
  Buffer src[3], apart[3], *dst;
};

constexpr PictureFilterParam kGood{16, 16, 16, 8, 16, 16, 16, 8};

TEST(Deblock, BothMembersEqualTheirModels) {
  Random random;
  const Manager mem(1024);
  ImgDeblockHandle* handle = nullptr;
  ASSERT_EQ(ImgDeblockOpen(&handle, &kGood, mem), kOk);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    Pictures p(random.OneOf({8, 24, 32, 56, 64, 360}), random.OneOf({8, 24, 32, 56, 64}), round % 2, random);
    const int qp = random.OneOf({0, 1, 5, 20, 20, 31, 130, 255});
    const bool plain = round % 3 == 0;
    if (plain) {
      ImgDeblockSelectKernel(kPlainFeatures)({p.Src(0), p.Src(1), p.Src(2)}, {p.Dst(0), p.Dst(1), p.Dst(2)},
                                             qp);
    } else {
      auto planes = p.Pointers<ImgDeblockPlanes>();
      // The model gets plain qp, so the filter must use only the low 8 bits: 276 has to act as 20.
      planes.quantiser = qp + 256;
      ASSERT_EQ(ImgDeblockSetParam(handle, &p.param), kOk);
      ASSERT_EQ(ImgDeblockProcess(handle, &planes, &planes), kOk);
    }
    for (int i = 0; i < 3; ++i) {
      // The model does not depend on inPlace. With separate destinations, which start as zeros,
      // samples the filter leaves alone must still be copied over.
      plain ? ModelPlainDeblock(p.model[i], qp) : ModelDeblock(p.model[i], i ? 8 : 16, qp);
      ASSERT_SAME_BYTES(p.dst[i], p.model[i].Laid(p.DstStride(i)));
    }
  }
  EXPECT_EQ(ImgDeblockClose(handle), kOk);
}

Grid ModelCross(const Grid& in, bool inPlace, bool plain) {
  Grid out = in;
  // In place, the row above is already filtered when it is read. Only the plain member also sees
  // its filtered left neighbour; the other one still uses the original.
  const Grid &above = inPlace ? out : in, &beside = inPlace && plain ? out : in;
  const int last = in.width - 1;
  for (int y = 1; y < in.height - 1 && last > 0; ++y) {
    for (int x = 0; x <= last; ++x) {
      const int c = in.At(x, y), u = above.At(x, y - 1), d = in.At(x, y + 1);
      // End columns use their single neighbour twice. A plane one sample wide has none, so it is
      // left unchanged, as are the first and last rows.
      const int l = beside.At(x > 0 ? x - 1 : 1, y), r = x < last ? in.At(x + 1, y) : l;
      // The two forms round differently: for c = 10 and four neighbours of 11, the sum gives 84 /
      // 8 = 10 and the nested means give 11.
      out(x, y) =
          plain || x == 0 || x == last ? (4 * c + u + d + l + r) / 8 : Mean(Mean(Mean(l, r), Mean(u, d)), c);
    }
  }
  return out;
}

TEST(CrossFilter, BothMembersEqualTheirModels) {
  Random random;
  const Manager mem(1024);
  ImgCrossFilterHandle* handle = nullptr;
  ASSERT_EQ(ImgCrossFilterOpen(&handle, &kGood, mem), kOk);
  for (int round = 0; round < 4 * 72; ++round) {
    SCOPED_TRACE(round);
    // The low two bits choose the case and the rest the width, so each width from 1 to 72 runs in
    // all four. Width 1 also gives chroma planes without columns.
    const bool inPlace = round & 1, plain = round & 2;
    Pictures p(1 + round / 4, random.OneOf({1, 2, 6, 9, 9}), inPlace, random);
    if (plain) {
      for (int i = 0; i < 3; ++i) ImgCrossFilterSelectKernel(kPlainFeatures)(p.Src(i), p.Dst(i));
    } else {
      const auto planes = p.Pointers<ImgCrossFilterPlanes>();
      ASSERT_EQ(ImgCrossFilterSetParam(handle, &p.param), kOk);
      ASSERT_EQ(ImgCrossFilterProcess(handle, &planes, &planes), kOk);
    }
    for (int i = 0; i < 3; ++i)
      ASSERT_SAME_BYTES(p.dst[i], ModelCross(p.model[i], inPlace, plain).Laid(p.DstStride(i)));
  }
  EXPECT_EQ(ImgCrossFilterClose(handle), kOk);
}

TEST(PictureFilters, RefuseBadRecords) {
  const Manager mem(1024);
  // Several records break more than one rule, and the two filters report different ones. In the
  // fifth, the deblocking filter names the source stride of 15, the cross filter the destination
  // stride of 0.
  const struct {
    PictureFilterParam param;
    Status deblock, cross;
  } cases[] = {
      {{0, 16, 16, 8, 0, 16, 16, 8}, 0xC2400003, 0xC3800003},
      {{16, 12, 16, 8, 16, 16, 16, 8}, 0xC2400004, 0xC3800002},
      {{16, 16, 16, 8, 24, 16, 24, 12}, 0xC2400005, 0xC3800002},
      {{16, 16, 16, 0, 16, 16, 16, 8}, 0xC2400006, 0xC3800003},
      {{16, 16, 15, 8, 16, 16, 0, 8}, 0xC2400006, 0xC3800004},
      {{16, 16, 16, 8, 16, 16, 16, 0}, 0xC2400007, 0xC3800004},
  };
  for (const auto& c : cases) {
    ImgDeblockHandle* deblock = nullptr;
    ImgCrossFilterHandle* cross = nullptr;
    EXPECT_EQ(ImgDeblockOpen(&deblock, &c.param, mem), c.deblock);
    EXPECT_EQ(ImgCrossFilterOpen(&cross, &c.param, mem), c.cross);
  }
}

}  // namespace
}  // namespace ormix::test
