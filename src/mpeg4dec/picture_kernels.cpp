// The plain kernels for borders and output.
#include "mpeg4dec/picture_kernels.h"

#include "mpeg4dec/kernels.h"

namespace ormix::mpeg4 {
namespace {

// Plain C++ kernels for deblocking, transposing, copying, filling and deinterlacing samples.
// SelectPictureKernels puts them in the kernel table, and callers reach them only through its
// pointers. The filter arithmetic comes from picture_kernels.h; its deinterlacer is a template
// that takes the plain eight-sample group here.
void Mpeg4DecDeblockEdge(uint8_t* q0, ptrdiff_t stride, int32_t quantiser) {
  for (int x = 0; x < 8; ++x) DeblockLine(q0 + x, stride, quantiser);
}

template <int N>
void Mpeg4DecTranspose(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride) {
  for (int y = 0; y < N; ++y) {
    // dst and src must not overlap: a transpose in place would overwrite samples that later rows
    // still have to read.
    for (int x = 0; x < N; ++x) dst[y * dstStride + x] = src[x * srcStride + y];
  }
}

template <int kWidth, int kHeight>
void Mpeg4DecCopyToOutput(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride) {
  for (int y = 0; y < kHeight; ++y) std::memcpy(dst + y * dstStride, src + y * srcStride, kWidth);
}

void Mpeg4DecFillBytes(uint8_t* dst, uint8_t value, size_t count) { std::memset(dst, value, count); }

void Mpeg4DecCopyBytes(uint8_t* dst, const uint8_t* src, size_t count) { std::memcpy(dst, src, count); }

}  // namespace

void SelectPictureKernels(Mpeg4DecKernelTable& table) {
  table.deblockEdge = Mpeg4DecDeblockEdge;
  table.transpose16x16 = Mpeg4DecTranspose<16>;
  table.transpose8x8 = Mpeg4DecTranspose<8>;
  table.output16x16 = Mpeg4DecCopyToOutput<16, 16>;
  table.output16x8 = Mpeg4DecCopyToOutput<16, 8>;
  table.output8x8 = Mpeg4DecCopyToOutput<8, 8>;
  table.output8x4 = Mpeg4DecCopyToOutput<8, 4>;
  // One routine can serve samples and records alike, because it writes exactly count bytes.
  table.fillLumaBorder = table.fillChromaBorder = table.clearRecords = Mpeg4DecFillBytes;
  table.copyLumaRow = table.copyChromaRow = Mpeg4DecCopyBytes;
  table.deinterlaceMb = Mpeg4DecDeinterlaceMb<EightSamples, false>;
  table.deinterlaceMbFirstRow = Mpeg4DecDeinterlaceMb<EightSamples, true>;
  // Does nothing, but is not null, so endOfFrame can be called without a test.
  table.endOfFrame = [] {};
}

}  // namespace ormix::mpeg4
