// Deblocking of the edge between two slices, which the test streams hardly vary.
#include <gtest/gtest.h>

#include "h264dec/recon/scene.h"

namespace ormix::h264 {
namespace {

constexpr uint8_t kQp = 51;

// Two flat macroblocks of 100 and 108, each a slice of its own. Pictures A and B look alike, so only the
// filter tells them apart.
class Pair : public Scene {
 public:
  explicit Pair(bool stacked)
      : Scene(stacked ? 1 : 2, stacked ? 2 : 1), stacked_(stacked), a_(frame), b_(frame) {
    for (TestFrame* reference : {&a_, &b_}) reference->Paint([](int x, int y) { return 100 + 8 * (x + y); });
  }

  // The lists are written as their pictures' letters.
  void Run(uint32_t address, uint8_t idc, const std::string& list0, const std::string& list1,
           const TestMb& mb) {
    slice.type = list1.empty() ? kSliceP : kSliceB;
    slice.disableDeblockingIdc = idc;
    for (const int list : {0, 1}) {
      slice.lists[list].count = 0;
      for (const char name : list == 0 ? list0 : list1) AddReference(list, (name == 'A' ? a_ : b_).View());
    }
    ASSERT_EQ(RunSlice(address, {mb}), kOk);
  }

  // The sample of the first macroblock that lies `depth` before the edge.
  int Before(int plane, int depth) const {
    const int at = (plane == 0 ? 15 : 7) - depth;
    return stacked_ ? SampleAt(picture, plane, 0, at) : SampleAt(picture, plane, at, 0);
  }

 private:
  bool stacked_;
  TestFrame a_, b_;
};

TEST(H264LoopFilter, ComparesPicturesAcrossSlicesNotIndices) {
  struct Side {
    uint8_t idc;
    const char* list0;
    const char* list1;
    int ref0, ref1;
  };
  const struct {
    const char* what;
    Side first, second;
    bool filtered;
  } cases[] = {
      {"one picture under two indices", {0, "AB", "", 0, -1}, {0, "BA", "", 1, -1}, false},
      {"two pictures under one index", {0, "AB", "", 0, -1}, {0, "BA", "", 0, -1}, true},
      {"P after list 1 alone", {0, "B", "A", -1, 0}, {0, "A", "", 0, -1}, false},
      {"list 1 alone after P", {0, "A", "", 0, -1}, {0, "B", "A", -1, 0}, false},
      {"P after two predictions", {0, "A", "A", 0, 0}, {0, "A", "", 0, -1}, true},
      {"crosswise", {0, "A", "B", 0, 0}, {0, "B", "A", 0, 0}, false},
      {"first slice unfiltered", {1, "A", "", 0, -1}, {0, "B", "", 0, -1}, true},
      {"second slice unfiltered", {0, "A", "", 0, -1}, {1, "B", "", 0, -1}, false},
      {"second slice keeps to itself", {0, "A", "", 0, -1}, {2, "B", "", 0, -1}, false},
  };
  for (const auto& c : cases) {
    for (const bool stacked : {false, true}) {
      Pair pair(stacked);
      uint32_t address = 0;
      for (const Side& side : {c.first, c.second}) {
        pair.Run(address++, side.idc, side.list0, side.list1, InterMb(side.ref0, side.ref1, {}, kQp));
      }
      EXPECT_EQ(pair.Before(0, 0), c.filtered ? 103 : 100) << c.what << (stacked ? ", above" : ", beside");
    }
  }
}

// Only strength 4 reaches the third sample.
TEST(H264LoopFilter, PcmIsIntraAndChromaCanBeLeftOut) {
  const test::Bytes samples(kPcmBytes, 100);
  TestMb pcm = {};
  pcm.record.mbType = MbType::kPcm;
  pcm.record.pcmSamples = samples.data();
  for (const bool chroma : {false, true}) {
    Pair pair(false);
    pair.picture.deblockChroma = chroma;
    pair.slice.filterOffsetA = 12;
    pair.Run(0, 0, "A", "", pcm);
    pair.Run(1, 0, "A", "", InterMb(0, -1, {}, kQp));
    EXPECT_EQ(pair.Before(0, 2), 101);
    for (const int plane : {1, 2}) EXPECT_EQ(pair.Before(plane, 0), chroma ? 102 : 100);
  }
}

}  // namespace
}  // namespace ormix::h264
