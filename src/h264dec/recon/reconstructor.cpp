// The course of a macroblock: prediction, residual, and with its row deblocking and padding.
#include "h264dec/recon/reconstructor.h"

#include <algorithm>
#include <cstring>

#include "h264dec/recon/motion_report.h"
#include "h264dec/recon/prefetch.h"
#include "h264dec/recon/source_window.h"
#include "ormix/status_h264.h"

namespace ormix::h264 {
namespace {

// Intra prediction may read this far beyond either end of a top line.
constexpr ptrdiff_t kTopLineMargin = 16;

// The last luma lines of a macroblock row, which the filter of the row below may still change
// (three of them, and one of chroma).
constexpr int kUnsettledLines = 4;

// Quadrants count in raster order: 3 is eight rows down and eight columns right.
uint8_t* Quadrant(const BlockSamples& mb, ptrdiff_t quadrant) {
  return mb.y + 8 * ((quadrant >> 1) * mb.lumaStride + (quadrant & 1));
}

unsigned CodedBlocks(const H264DecMbRecord& mb, ptrdiff_t quadrant) {
  return mb.lumaCoded >> 4 * quadrant & 15U;
}

// Visits only quadrants with a coded block. For lumaCoded 0x0300 the lowest set bit is 8, so
// quadrant 2 is added from coefficient 128 on; clearing its four bits ends the loop. The loop
// condition also keeps zero from __builtin_ctz, which is undefined for it.
void AddInterLuma(const H264DecKernelTable& kernels, const H264DecMbRecord& mb, const BlockSamples& dst) {
  for (unsigned rest = mb.lumaCoded; rest != 0;) {
    const ptrdiff_t quadrant = __builtin_ctz(rest) >> 2;
    const int16_t* coef = mb.lumaCoef + 64 * quadrant;
    if (mb.transform8x8) {
      kernels.idct8x8Add(Quadrant(dst, quadrant), dst.lumaStride, coef);
    } else {
      kernels.idct4x4QuadAdd(Quadrant(dst, quadrant), dst.lumaStride, coef, CodedBlocks(mb, quadrant));
    }
    rest &= ~(15U << 4 * quadrant);
  }
}

// Four blocks whose DC values were coded apart; `coef` is valid only with `hasAc`.
void AddQuadWithDc(const H264DecKernelTable& kernels, uint8_t* dst, ptrdiff_t stride, const int16_t* coef,
                   bool hasAc, QuadDc dc) {
  if (hasAc) {
    kernels.idct4x4QuadDcAdd(dst, stride, coef, dc);
  } else {
    kernels.dcQuadAdd(dst, stride, dc);
  }
}

void AddChroma(const H264DecKernelTable& kernels, const H264DecMbRecord& mb, const BlockSamples& dst) {
  for (int plane = 0; plane < 2; ++plane) {
    // The flags of Cr lie one bit above those of Cb, so after the shift the Cb masks serve both
    // planes.
    const int coded = mb.chromaCoded >> plane;
    if ((coded & (kCbDcCoded | kCbAcCoded)) == 0) continue;
    QuadDc dc;
    // Read even if only the AC flag is set, so chromaDc must hold valid values then too.
    std::memcpy(dc.value, mb.chromaDc[plane], sizeof dc);
    AddQuadWithDc(kernels, plane == 0 ? dst.cb : dst.cr, dst.chromaStride, mb.chromaCoef[plane],
                  (coded & kCbAcCoded) != 0, dc);
  }
}

// Each block is predicted and completed before the next, because later blocks predict from its
// final samples.
void ReconstructIntra4x4(const H264DecKernelTable& kernels, const H264DecMbRecord& mb,
                         const BlockSamples& dst, const uint8_t* topLine) {
  const ptrdiff_t stride = dst.lumaStride;
#pragma GCC unroll 16
  for (ptrdiff_t block = 0; block < 16; ++block) {
    // Blocks run in zigzag order within and across quadrants: block 6 lies at x = 8, y = 4.
    const ptrdiff_t x = 4 * (block & 1) + 2 * (block & 4);
    const ptrdiff_t y = 2 * (block & 2) + (block & 8);
    uint8_t* samples = dst.y + y * stride + x;
    // The top blocks read the saved line, since the row above in the picture has already been
    // deblocked. The others read the picture, where this macroblock is still unfiltered.
    kernels.intraPred4x4(samples, stride, y == 0 ? topLine + x : samples - stride, mb.intraModes[block]);
    if ((mb.lumaCoded >> block & 1) != 0) {
      kernels.idct4x4Add(samples, stride, mb.lumaCoef + 16 * block);
    }
  }
}

void ReconstructIntra8x8(const H264DecKernelTable& kernels, const H264DecMbRecord& mb,
                         const BlockSamples& dst, const uint8_t* topLine) {
  // Translates the availability of a neighbouring macroblock into a corner flag of a quadrant.
  const auto given = [&](unsigned neighbour, unsigned flag) {
    return (mb.intraAvail & neighbour) != 0 ? flag : 0;
  };
  // The corners of each quadrant in turn. Above quadrant 0, the right corner still belongs to the
  // upper macroblock, as does the left corner of quadrant 1. Quadrant 2 has quadrant 1 at its
  // upper right, which is always done; what lies to the upper right of quadrant 3 is decoded later
  // and never counts.
  const unsigned avail[4] = {given(kAvailTopLeft, kAvailTopLeft) | given(kAvailTop, kAvailTopRight),
                             given(kAvailTop, kAvailTopLeft) | given(kAvailTopRight, kAvailTopRight),
                             given(kAvailLeft, kAvailTopLeft) | kAvailTopRight, kAvailTopLeft};
  for (ptrdiff_t quadrant = 0; quadrant < 4; ++quadrant) {
    uint8_t* samples = Quadrant(dst, quadrant);
    const uint8_t* top = quadrant < 2 ? topLine + 8 * quadrant : samples - dst.lumaStride;
    // A quadrant's mode is read from the entry of its first 4x4 block.
    kernels.intraPred8x8(samples, dst.lumaStride, top, mb.intraModes[4 * quadrant], avail[quadrant]);
    if (CodedBlocks(mb, quadrant) != 0) {
      kernels.idct8x8Add(samples, dst.lumaStride, mb.lumaCoef + 64 * quadrant);
    }
  }
}

void ReconstructIntra16x16(const H264DecKernelTable& kernels, const H264DecMbRecord& mb,
                           const BlockSamples& dst, const uint8_t* topLine) {
  kernels.intraPred16x16(dst.y, dst.lumaStride, topLine, mb.intraModes[0]);
  for (ptrdiff_t quadrant = 0; quadrant < 4; ++quadrant) {
    // The 16 DC values lie in raster order, four to a row, so quadrant 3 starts at 10 and takes
    // values 10, 11, 14 and 15.
    const int16_t* dc = mb.lumaDc + 8 * (quadrant >> 1) + 2 * (quadrant & 1);
    AddQuadWithDc(kernels, Quadrant(dst, quadrant), dst.lumaStride, mb.lumaCoef + 64 * quadrant,
                  CodedBlocks(mb, quadrant) != 0, {{dc[0], dc[1], dc[4], dc[5]}});
  }
}

// The samples lie packed without gaps: 256 of luma, then 64 of Cb and 64 of Cr.
void CopyPcm(const uint8_t* samples, const BlockSamples& dst) {
  for (ptrdiff_t y = 0; y < 16; ++y, samples += 16) {
    std::memcpy(dst.y + y * dst.lumaStride, samples, 16);
  }
  for (uint8_t* plane : {dst.cb, dst.cr}) {
    for (ptrdiff_t y = 0; y < 8; ++y, samples += 8) {
      std::memcpy(plane + y * dst.chromaStride, samples, 8);
    }
  }
}

}  // namespace

// Room for the filter's columns, then one line each of luma, Cb and Cr, with a margin before the
// first and after the last. Init() lays the memory out in this order and must get the same width.
size_t Reconstructor::BytesFor(int maxWidthMbs) {
  constexpr size_t kLineBytes = 16 + 2 * 8;
  return static_cast<size_t>(maxWidthMbs) * (sizeof(LoopFilter::Column) + kLineBytes) + 2 * kTopLineMargin;
}

// Keeps pointers to the memory and the kernels, so both must outlive this object. The columns come
// first, so the memory must be aligned for them.
void Reconstructor::Init(void* memory, int maxWidthMbs, const H264DecKernelTable& kernels) {
  kernels_ = &kernels;
  auto* columns = static_cast<LoopFilter::Column*>(memory);
  loopFilter_.Init(kernels, columns);
  topLines_ = {};
  topLines_.y = reinterpret_cast<uint8_t*>(columns + maxWidthMbs) + kTopLineMargin;
  topLines_.cb = topLines_.y + ptrdiff_t{16} * maxWidthMbs;
  topLines_.cr = topLines_.cb + ptrdiff_t{8} * maxWidthMbs;
}

// Must come before StartSlice(), which hands the picture on. A pending run of the previous picture
// has to be filtered before this, as FilterPending() works on the current one.
void Reconstructor::StartPicture(const CurrentPicture& picture) {
  picture_ = &picture;
  loopFilter_.StartPicture(picture);
}

void Reconstructor::StartSlice(const SliceParams& slice) {
  slice_ = &slice;
  loopFilter_.StartSlice(slice);
  if (slice.type != kSliceI) inter_.StartSlice(*kernels_, *picture_, slice);
}

BlockSamples Reconstructor::RowSamples(int mbY) const {
  const CurrentPicture& p = *picture_;
  return BlockSamples{p.y, p.lumaStride, p.cb, p.chromaStride, p.cr}.At(0, ptrdiff_t{16} * mbY);
}

void Reconstructor::ReconstructIntra(const H264DecMbRecord& mb, const BlockSamples& dst) const {
  // PCM macroblocks carry their final samples, so neither prediction nor residual follows.
  if (mb.mbType == MbType::kPcm) return CopyPcm(mb.pcmSamples, dst);

  // The last lines of the row above as they were before deblocking, saved by FilterPending().
  const BlockSamples top = topLines_.At(ptrdiff_t{16} * mb.mbX, 0);
  kernels_->intraPredChroma(dst.cb, dst.chromaStride, top.cb, mb.chromaMode);
  kernels_->intraPredChroma(dst.cr, dst.chromaStride, top.cr, mb.chromaMode);
  if (mb.mbType == MbType::kIntra4x4) {
    ReconstructIntra4x4(*kernels_, mb, dst, top.y);
  } else if (mb.mbType == MbType::kIntra8x8) {
    ReconstructIntra8x8(*kernels_, mb, dst, top.y);
  } else {
    ReconstructIntra16x16(*kernels_, mb, dst, top.y);
  }
  if (mb.chromaCoded != 0) AddChroma(*kernels_, mb, dst);
}

// Takes at least one record, all consecutive and in one row. Filtering waits until the row is
// complete or the run is flushed, because intra prediction needs the unfiltered samples of the
// left neighbour.
Status Reconstructor::Reconstruct(const H264DecMbRecord* records, int count) {
  BlockSamples dst = RowSamples(records->mbY).At(ptrdiff_t{16} * records->mbX, 0);
  int done = 0;
  for (; done < count; ++done, dst.y += 16, dst.cb += 8, dst.cr += 8) {
    const H264DecMbRecord& mb = records[done];
    // The column picks the rows to fetch: column 6 asks for luma rows 8 to 11 and chroma row 6.
    PrefetchRight(dst, dst.lumaStride, mb.mbX, 0, 0);
    if (IsIntra(mb.mbType)) {
      ReconstructIntra(mb, dst);
      continue;
    }
    // A failed prediction ends the run here. The macroblocks before it still get their edges,
    // reports and filtering, and the caller gets the error.
    if (!inter_.Predict(mb, dst)) break;
    AddInterLuma(*kernels_, mb, dst);
    if (mb.chromaCoded != 0) AddChroma(*kernels_, mb, dst);
  }
  loopFilter_.DeriveEdges(records, done);
  ReportMotion(records, done);

  // An empty run starts anew at the first record; otherwise this call extends it and must continue
  // where the last one stopped.
  if (pendingBegin_ == pendingEnd_) pendingBegin_ = records->mbX;
  pendingEnd_ = records->mbX + done;
  pendingRow_ = records->mbY;
  if (pendingEnd_ == picture_->widthMbs) FilterPending();
  return done == count ? kOk : ERR_VID_H264DEC_REF_FRAME_NULL;
}

void Reconstructor::ReportMotion(const H264DecMbRecord* records, int count) const {
  if (picture_->refreshMap == nullptr && picture_->mbInfo == nullptr) return;
  for (const H264DecMbRecord* mb = records; mb != records + count; ++mb) {
    if (picture_->refreshMap != nullptr) UpdateRefreshMap(*picture_, *slice_, *mb);
    if (picture_->mbInfo != nullptr) {
      picture_->mbInfo[mb->mbY * picture_->widthMbs + mb->mbX] = DescribeMb(*picture_, slice_->type, *mb);
    }
  }
}

// A slice that ends inside a row leaves filtered samples on the left and new top lines there. The
// next slice never predicts from either.
void Reconstructor::FilterPending() {
  if (pendingBegin_ == pendingEnd_) return;
  const BlockSamples row = RowSamples(pendingRow_);
  const BlockSamples from = row.At(ptrdiff_t{16} * pendingBegin_, 0);
  const BlockSamples to = topLines_.At(ptrdiff_t{16} * pendingBegin_, 0);
  const auto mbs = static_cast<size_t>(pendingEnd_ - pendingBegin_);
  // Must precede the filter, which changes these lines: the row below predicts intra from them
  // unfiltered.
  std::memcpy(to.y, from.y + 15 * from.lumaStride, 16 * mbs);
  std::memcpy(to.cb, from.cb + 7 * from.chromaStride, 8 * mbs);
  std::memcpy(to.cr, from.cr + 7 * from.chromaStride, 8 * mbs);
  loopFilter_.FilterRow(row, pendingBegin_, pendingEnd_);
  pendingBegin_ = pendingEnd_;
  // Padding, map borders and progress serve prediction from this picture, so they are left out for
  // one that is no reference, and wait until the row reaches the right edge.
  if (pendingEnd_ != picture_->widthMbs || !picture_->isReference) return;

  // The unsettled lines are padded already, in case no row follows.
  const int end = 16 * (pendingRow_ + 1);
  PadLines(end - 16, end);
  if (picture_->refreshMap != nullptr) PadRefreshMap(*picture_, pendingRow_);
  if (picture_->progress != nullptr) {
    // After the first row, 12 of 16 lines are settled. A frame publishes half of that, 6.
    // Publishing comes last, since whoever waits for these lines may read their borders and the
    // map at once.
    const int settled = end - kUnsettledLines;
    picture_->progress->Publish(picture_->structure, picture_->structure == kFrame ? settled / 2 : settled);
  }
}

// From the macroblock row that starts at line `top` up to line `end`, and the unsettled lines above it again.
void Reconstructor::PadLines(int top, int end) const {
  const int first = std::max(top - kUnsettledLines, 0);
  const int count = end - first;
  const BlockSamples lines = RowSamples(0).At(0, first);
  const int width = 16 * picture_->widthMbs;
  kernels_->padRows[0](lines.y, lines.lumaStride, width, count);
  kernels_->padRows[1](lines.cb, lines.chromaStride, width / 2, count / 2);
  kernels_->padRows[1](lines.cr, lines.chromaStride, width / 2, count / 2);
}

// With an odd number of macroblock rows, the middle one is coded on its left and rebuilt on its
// left as well; its lower lines on the right repeat the last line of the upper half.
void Reconstructor::RebuildLowerHalf() {
  constexpr int kHalfRowDown = 4 * 2;     // luma: two quarters
  constexpr int kQuarterRowDown = 8 * 2;  // chroma: two eighths
  const BlockSamples frame = RowSamples(0);
  const int widthMbs = picture_->widthMbs;
  const int half = 8 * picture_->heightMbs;

  const auto repeatLine = [](uint8_t* plane, ptrdiff_t stride, int line, int count, int width) {
    uint8_t* last = plane + (line - 1) * stride;
    for (int i = 1; i <= count; ++i) std::copy_n(last, width, last + i * stride);
  };
  repeatLine(frame.y, frame.lumaStride, half, half % 16, 16 * widthMbs);
  repeatLine(frame.cb, frame.chromaStride, half / 2, half % 16 / 2, 8 * widthMbs);
  repeatLine(frame.cr, frame.chromaStride, half / 2, half % 16 / 2, 8 * widthMbs);

  LumaWindow luma;
  ChromaWindow cb;
  ChromaWindow cr;
  for (int i = 0; i < widthMbs * picture_->heightMbs / 2; ++i) {
    const int x = 16 * (i % widthMbs);
    const int y = 16 * (picture_->heightMbs - 1 - i / widthMbs);
    const BlockSamples dst = frame.At(x, y);
    // The height passed to Fetch() is that of the upper half, the only source. In the middle row
    // of an odd number, y - half is -8, so the block starts above the picture.
    kernels_->lumaMc[kPut][WidthSlot(16)][kHalfRowDown](
        dst.y, dst.lumaStride, luma.Fetch(frame.y, frame.lumaStride, half, x, y - half, 16),
        LumaWindow::kStride, 16);
    const auto fetch = [&](ChromaWindow& window, const uint8_t* plane) {
      return window.Fetch(plane, frame.chromaStride, half / 2, x / 2, (y - half) / 2, 8);
    };
    kernels_->chromaMc[kPut][WidthSlot(16)](dst, fetch(cb, frame.cb), fetch(cr, frame.cr),
                                            ChromaWindow::kStride, 8, kQuarterRowDown);
  }
  if (picture_->isReference) PadLines(half - half % 16, 2 * half);
}

}  // namespace ormix::h264
