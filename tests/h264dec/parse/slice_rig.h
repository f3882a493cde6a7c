// Feeds hand-written slice data to a SliceDecoder and shows the records and samples that come of it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "h264dec/parse/slice_decoder.h"
#include "ormix/status_h264.h"

namespace ormix::h264 {

// Bits are written as text; anything but '0' and '1' is layout.
using Bits = std::string;

// Writes the low bits of the value, highest first; a count of 0 gives an empty string. The count
// must not exceed 64, the width of the shifted value.
inline Bits Fixed(uint64_t value, int count) {
  Bits bits;
  while (count-- > 0) bits += (value >> count & 1) != 0 ? '1' : '0';
  return bits;
}

inline Bits Zeros(int count) { return Bits(static_cast<size_t>(count), '0'); }
inline Bits Ue(uint64_t value) {
  // The code is value + 1 in n bits after n - 1 zeros, which is the same as writing it in 2n - 1
  // bits. Ue(3) writes 4 in 5 bits, 00100. value + 1 must fit in 32 bits to stay within Fixed's
  // limit.
  return Fixed(value + 1, 2 * static_cast<int>(std::bit_width(value + 1)) - 1);
}
// Positive values take the odd codes and the others the even ones: 1 becomes 1, -1 becomes 2 and 2
// becomes 3.
inline Bits Se(int64_t value) { return Ue(static_cast<uint64_t>(value > 0 ? 2 * value - 1 : -2 * value)); }

// With the rbsp_stop_one_bit.
inline std::vector<uint8_t> ToRbsp(const Bits& bits) {
  std::vector<uint8_t> bytes;
  int count = 0;
  for (const char bit : bits + '1') {
    if (bit != '0' && bit != '1') continue;
    if (count % 8 == 0) bytes.push_back(0);
    // The first bit goes to the top of the byte; unused low bits of the last byte stay 0.
    bytes.back() |= static_cast<uint8_t>((bit - '0') << (7 - count++ % 8));
  }
  return bytes;
}

// A frame whose two lists hold one reference frame twice. Tests edit the public parts before Decode().
class SliceRig {
 public:
  // Differs from the 0 that the current picture starts with, so a copied macroblock can be told
  // from an untouched one.
  static constexpr uint8_t kReferenceSample = 77;

  SliceRig(int widthMbs, int heightMbs)
      : colocated(static_cast<size_t>(widthMbs) * heightMbs),
        lines_(SliceDecoder::LineBytes(widthMbs) / sizeof(Block) + 1),
        cabac_(SliceDecoder::CabacBytes() / sizeof(Block) + 1) {
    static_cast<PictureView&>(picture) = MakeFrame(samples_, widthMbs, heightMbs, 0);
    picture.widthMbs = widthMbs;
    picture.heightMbs = heightMbs;
    H264DecRefListEntry entry{};
    static_cast<PictureView&>(entry) = MakeFrame(reference_, widthMbs, heightMbs, kReferenceSample);
    entry.colocated = colocated.data();
    entry.codedAsFrame = true;
    // One active reference keeps ref_idx out of the stream, though two entries are there.
    for (RefList& list : slice.lists) list = {1, 2, {entry, entry}};

    for (auto& kind : scales.block4x4) {
      for (auto& plane : kind) {
        for (auto& table : plane) std::ranges::fill(table, 16);
      }
    }
    // The slice and the decoder hold pointers into this rig, so it must stay where it was built.
    slice.levelScales = &scales;
    slice.direct8x8Inference = true;
    slice.disableDeblockingIdc = 1;
    decoder.Init({lines_.data(), records.data(), cabac_.data()}, widthMbs);
  }

  Status Decode(SliceType type, const std::vector<uint8_t>& rbsp) {
    // An allocation of just the slice's size lets a memory checker notice reads past its end. It
    // must outlive the decoding, since the reader points into it.
    const std::vector<uint8_t> exact(rbsp.begin(), rbsp.end());
    slice.type = type;
    decoder.StartPicture(picture);
    return decoder.DecodeSliceData(slice, H264DecBitReader(exact.data(), exact.size()));
  }

  Status Decode(SliceType type, const Bits& bits) { return Decode(type, ToRbsp(bits)); }

  uint8_t FirstSample(int mbX, int mbY) const { return picture.y[16 * (mbY * picture.lumaStride + mbX)]; }

  CurrentPicture picture{};
  SliceParams slice{};   // QP 0
  LevelScales scales{};  // flat: a 4x4 level comes out unchanged at QP 0
  std::vector<MovingBlocks> colocated;
  std::vector<H264DecMbRecord> records{kBatchSize};  // the last batch
  SliceDecoder decoder{};

 private:
  // Gives the work buffers their alignment, as a vector of plain bytes would not.
  struct alignas(SliceDecoder::kAlignment) Block {
    uint8_t bytes[SliceDecoder::kAlignment];
  };

  static PictureView MakeFrame(std::vector<uint8_t>& store, int widthMbs, int heightMbs, uint8_t value) {
    // Leaves 32 luma samples on either side of a row, and 16 in chroma with its halved stride. A
    // chroma plane takes lumaBytes / 4, so Cr starts that far after Cb.
    const ptrdiff_t stride = 16 * widthMbs + 64;
    const ptrdiff_t lumaBytes = stride * 16 * heightMbs;
    store.assign(static_cast<size_t>(lumaBytes * 3 / 2 + 64), value);
    uint8_t* cb = store.data() + lumaBytes + 16;
    return {store.data() + 32, cb, cb + lumaBytes / 4, nullptr, stride, stride / 2, nullptr, kFrame};
  }

  std::vector<uint8_t> samples_;
  std::vector<uint8_t> reference_;
  std::vector<Block> lines_;
  std::vector<Block> cabac_;
};

}  // namespace ormix::h264
