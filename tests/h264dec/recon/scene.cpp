/*
 * Builds frames with random or painted samples and drives a Reconstructor over them one macroblock
 * at a time. TestFrame owns the sample and refresh buffers, and a PictureView only points into
 * them, so a frame has to outlive its views. Painting ends with padding because the side borders
 * must repeat the current edges. A Scene ties its frame, picture and working memory together once;
 * a test then adds references, adjusts the public slice and picture, and runs slices, beginning
 * with the one at macroblock 0.
 */
#include "h264dec/recon/scene.h"

namespace ormix::h264 {

TestFrame::TestFrame(int widthMbs, int heightMbs, uint64_t seed)
    : width_(16 * widthMbs), height_(16 * heightMbs) {
  const auto lumaBytes = static_cast<size_t>(width_ + 2 * kLumaBorder) * height_;
  for (int plane = 0; plane < 3; ++plane) {
    planes_[plane] = test::Buffer::Random(plane == 0 ? lumaBytes : lumaBytes / 4, 4 * seed + plane);
  }
  map_ = test::Buffer::Random(lumaBytes / 8, 4 * seed + 3);
  Pad();
}

PictureView TestFrame::View(Structure structure) {
  const ptrdiff_t stride = width_ + 2 * kLumaBorder;
  // A bottom field begins one frame line lower, and either field then steps over two lines. Chroma
  // offsets and strides are half of luma's; the map holds one bit per luma sample, hence the
  // eighth.
  const ptrdiff_t first = (structure == kBottomField ? stride : 0) + kLumaBorder;
  const ptrdiff_t step = structure == kFrame ? stride : 2 * stride;
  return {planes_[0].data() + first,
          planes_[1].data() + first / 2,
          planes_[2].data() + first / 2,
          map_.data() + first / 8,
          step,
          step / 2,
          nullptr,
          structure};
}

void TestFrame::Paint(const std::function<uint8_t(int, int)>& level) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      SampleAt(View(), 0, x, y) = SampleAt(View(), 1, x / 2, y / 2) = SampleAt(View(), 2, x / 2, y / 2) =
          level(x / 16, y / 16);
    }
  }
  Pad();
}

void TestFrame::Pad() {
  const PictureView view = View();
  const auto extend = [](uint8_t* row, int width, int border, uint8_t first, uint8_t last) {
    std::fill_n(row - border, border, first);
    std::fill_n(row + width, border, last);
  };
  for (int y = 0; y < height_; ++y) {
    for (int plane = 0; plane < 3; ++plane) {
      const int shift = plane == 0 ? 0 : 1;
      uint8_t* row = &SampleAt(view, plane, 0, y >> shift);
      extend(row, width_ >> shift, kLumaBorder >> shift, row[0], row[(width_ >> shift) - 1]);
    }
    // The map's border repeats a single edge bit, widened to whole bytes of 255 or 0.
    extend(view.refreshMap + y * view.lumaStride / 8, width_ / 8, kLumaBorder / 8,
           RefreshedAt(view, 0, y) ? 255 : 0, RefreshedAt(view, width_ - 1, y) ? 255 : 0);
  }
}

uint8_t& SampleAt(const PictureView& view, int plane, int x, int y) {
  return plane == 0 ? view.y[y * view.lumaStride + x]
                    : (plane == 1 ? view.cb : view.cr)[y * view.chromaStride + x];
}

bool RefreshedAt(const PictureView& view, int x, int y) {
  // The lowest bit is the leftmost sample: x = 10 is bit 2 of byte 1. In the left border, x = -1
  // is bit 7 of byte -1.
  return (view.refreshMap[y * (view.lumaStride / 8) + (x >> 3)] >> (x & 7) & 1) != 0;
}

TestMb InterMb(int ref0, int ref1, MotionVector mv, uint8_t qp) {
  TestMb mb = {};
  mb.record.qpY = mb.record.qpCb = mb.record.qpCr = qp;
  for (int list = 0; list < 2; ++list) {
    const int ref = list == 0 ? ref0 : ref1;
    std::fill_n(mb.motion.ref[list], 4, ref);
    if (ref >= 0) std::fill_n(mb.motion.mv[list], 16, mv);
  }
  return mb;
}

// A field picture gets a frame of twice its height, since its view takes every other line.
Scene::Scene(int widthMbs, int heightMbs, Structure structure)
    : frame(widthMbs, structure == kFrame ? heightMbs : 2 * heightMbs, 100),
      memory_(Reconstructor::BytesFor(widthMbs)) {
  static_cast<PictureView&>(picture) = frame.View(structure);
  picture.widthMbs = widthMbs;
  picture.heightMbs = heightMbs;
  picture.isReference = true;
  picture.deblockChroma = true;
  slice.disableDeblockingIdc = 1;
  reconstructor.Init(memory_.data(), widthMbs);
}

H264DecRefListEntry& Scene::AddReference(int list, const PictureView& view) {
  H264DecRefListEntry& entry = slice.lists[list].entries[slice.lists[list].count++];
  entry = {view};
  return entry;
}

Status Scene::RunSlice(uint32_t firstMb, const std::vector<TestMb>& mbs) {
  if (firstMb == 0) reconstructor.StartPicture(picture);
  slice.firstMb = firstMb;
  reconstructor.StartSlice(slice);
  Status status = kOk;
  for (size_t i = 0; i < mbs.size() && status == kOk; ++i) {
    H264DecMbRecord record = mbs[i].record;
    record.motion = &mbs[i].motion;
    // Addresses run along the rows: in a picture 4 wide, firstMb 3 and i 2 make 5, so mbX is 1 and
    // mbY 1.
    record.mbX = static_cast<uint16_t>((firstMb + i) % picture.widthMbs);
    record.mbY = static_cast<uint16_t>((firstMb + i) / picture.widthMbs);
    status = reconstructor.Reconstruct(&record, 1);
  }
  // Also reached after a failed macroblock, so StartSlice is paired with FinishSlice either way.
  reconstructor.FinishSlice();
  return status;
}

}  // namespace ormix::h264
