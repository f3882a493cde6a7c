// Pictures, a slice and hand-made macroblock records around a Reconstructor.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "h264dec/recon/reconstructor.h"
#include "support/buffer.h"

namespace ormix::h264 {

// A frame with side borders and not a byte above or below.
class TestFrame {
 public:
  // Random samples and refresh bits, the borders repeating the edges.
  TestFrame(int widthMbs, int heightMbs, uint64_t seed);

  PictureView View(Structure structure = kFrame);
  // Sets the luma of every macroblock to level(mbX, mbY), and its chroma to the same.
  void Paint(const std::function<uint8_t(int, int)>& level);

 private:
  void Pad();

  int width_, height_;
  test::Buffer planes_[3];
  test::Buffer map_;
};

// Sample (x, y) of plane 0, 1 or 2, and the refresh bit of a luma sample.
uint8_t& SampleAt(const PictureView& view, int plane, int x, int y);
bool RefreshedAt(const PictureView& view, int x, int y);

struct TestMb {
  H264DecMbRecord record;
  H264DecMbMotion motion;
};

// One partition without residual; -1 for a list that it does not use.
TestMb InterMb(int ref0, int ref1 = -1, MotionVector mv = {}, uint8_t qp = 0);

// The picture is a reference, and the slice a P slice that is not deblocked.
class Scene {
 public:
  Scene(int widthMbs, int heightMbs, Structure structure = kFrame);

  H264DecRefListEntry& AddReference(int list, const PictureView& view);
  // Reconstructs a slice that starts at `firstMb`; one that starts at 0 begins the picture.
  Status RunSlice(uint32_t firstMb, const std::vector<TestMb>& mbs);

  TestFrame frame;
  CurrentPicture picture = {};
  SliceParams slice = {};
  Reconstructor reconstructor = {};

 private:
  test::Bytes memory_;
};

}  // namespace ormix::h264
