// IMG_FILTER_OSD: smooths a 32-bit bitmap and passes it through a brightness and contrast curve.
#include <algorithm>
#include <cstring>

#include "dsp/plane.h"
#include "frame/handle.h"
#include "frame/module.h"
#include "ormix/bitmap.h"

namespace ormix {
namespace {

constexpr size_t kPixelBytes = 4;
constexpr uint32_t kNeighbours = 8;
// Sums run up to 255 times the divisor, so the table serves divisors up to 19, whose largest sum
// is 4845. At 20 the sum 5100 would be one past the end.
constexpr uint32_t kDivisionEntries = 5100;
constexpr uint32_t kCurveEntries = 256;
constexpr int32_t kTableAlignment = 8;
// The contrast at which the curve becomes a step from 0 to 255, and also the unit in which
// contrast is scaled.
constexpr int32_t kThresholdContrast = 128;

constexpr StatusText kTexts[] = {ORMIX_OSD_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("OSD Version: imagelib_v300.osd.001"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_OSD_VER_POINTER,
    .versionTooShort = ERR_IMG_OSD_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_OSD_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 72,
    .alignment = 8,
    .noMemory = ERR_IMG_OSD_OPEN_MALLOC,
    .noScratch = ERR_IMG_OSD_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_OSD_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_OSD_CLOSE_HANDLE,
};

// Carries the settings and the two tables derived from them. Commit rebuilds the tables whenever
// the settings change, so Process can treat the handle as constant.
struct ImgFilterOsdHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  uint8_t* division;  // the mean of each weighted sum, if the table has room for them all
  uint8_t* curve;
  uint32_t centreWeight, width, height;
  int32_t meanLuma;  // 0 until a reference picture has given one

  uint32_t Divisor() const { return centreWeight + kNeighbours; }
  bool DividesByTable() const { return Divisor() * 255 < kDivisionEntries; }

  // Frees in the reverse of the order in which ImgFilterOsdOpen takes the arrays.
  Status ReleaseParts() const {
    VideoManageFree(mem, curve);
    VideoManageFree(mem, division);
    return kOk;
  }
};

// Needs at least one pixel, which CheckParam ensures, as the sum is divided by their number. The
// reference has the size given in the parameters and no padding between rows.
int32_t MeanLuma(const ImgFilterOsdParam& p) {
  const uint64_t pixels = uint64_t{p.width} * p.height;
  const auto* bgr = reinterpret_cast<const uint8_t*>(p.reference);
  uint64_t sum = 0;
  // BT.601 weights in 1024ths.
  for (uint64_t i = 0; i < pixels; ++i, bgr += kPixelBytes)
    sum += (117 * bgr[0] + 601 * bgr[1] + 306 * bgr[2] + 512) >> 10;
  return static_cast<int32_t>(sum / pixels);
}

// The result may leave the range of a byte; Commit clamps it. Negative contrast pulls values
// towards the mean: with mean 100, contrast -64 and no brightness, 200 becomes 200 - 50 = 150. At
// -128 the curve is flat.
int32_t CurveValue(int32_t value, int32_t brightness, int32_t contrast, int32_t mean) {
  if (contrast < 0) return (value - mean) * contrast / kThresholdContrast + brightness + value;
  const int32_t brightened = std::max(value + brightness, 0);
  // Has to come before the last line, which would divide by zero at this contrast.
  if (contrast == kThresholdContrast) return brightened >= mean ? 255 : 0;
  // The factor is a whole number: contrast 64 gives 2, so with mean 100 a brightened 150 becomes
  // 200.
  return (brightened - mean) * (kThresholdContrast / (kThresholdContrast - contrast)) + mean;
}

// The inner pixels of one row. The sums go through a short array, so that the compiler vectorises them.
template <class Finish>
void SmoothRow(const uint8_t* in, uint8_t* out, size_t rowBytes, uint32_t centreWeight, Finish finish) {
  constexpr size_t kRunBytes = 256 * kPixelBytes;
  // Works on bytes rather than pixels, in runs of 1024: a row of 300 pixels has 1192 inner bytes,
  // done as 1024 and 168. The row must have a pixel at each end for the neighbours to exist.
  for (size_t start = kPixelBytes; start < rowBytes - kPixelBytes; start += kRunBytes) {
    const size_t bytes = std::min(kRunBytes, rowBytes - kPixelBytes - start);
    const uint8_t* left = in + start - kPixelBytes;
    const uint8_t *above = left - rowBytes, *below = left + rowBytes;
    uint32_t sums[kRunBytes];
    for (size_t i = 0; i < bytes; ++i) {
      const size_t centre = i + kPixelBytes, right = i + 2 * kPixelBytes;
      // Neighbours are a whole pixel apart, so each sum stays within one colour. Eight bytes add
      // up to at most 2040, which fits 16 bits.
      const uint16_t around = above[i] + above[centre] + above[right] + left[i] + left[right] + below[i] +
                              below[centre] + below[right];
      sums[i] = around + static_cast<uint16_t>(centreWeight * left[centre]);
    }
    for (size_t i = 0; i < bytes; i += kPixelBytes) {
      // The fourth byte of an inner pixel is not written, so the output keeps what it held there.
      for (size_t colour = 0; colour < 3; ++colour) out[start + i + colour] = finish(sums[i + colour]);
    }
  }
}

// Pixels on the border lack some of the eight neighbours and are copied as they are, without the
// curve. For an inner byte with centre weight 4, neighbours of 30 and a centre of 90, the sum is
// 240 + 360 = 600; divided by 12 it gives 50, which the curve then maps.
void ImgFilterOsdSmooth(const ImgBufferPair& pictures, const ImgFilterOsdHandle& handle) {
  const size_t rowBytes = handle.width * kPixelBytes;
  const auto byTable = [curve = handle.curve, mean = handle.division](uint32_t sum) {
    return curve[mean[sum]];
  };
  const auto byDivision = [curve = handle.curve, divisor = handle.Divisor()](uint32_t sum) {
    return curve[sum / divisor];
  };

  for (size_t y = 0; y < handle.height; ++y) {
    const uint8_t* in = pictures.input + y * rowBytes;
    uint8_t* out = pictures.output + y * rowBytes;
    if (y == 0 || y == handle.height - 1 || handle.width < 3) {
      std::memmove(out, in, rowBytes);
      continue;
    }
    for (const size_t edge : {size_t{0}, rowBytes - kPixelBytes})
      std::memmove(out + edge, in + edge, kPixelBytes);
    // Chosen per row, so that the inner loops carry no test. Both ways give the same values; the
    // table only saves the division.
    if (handle.DividesByTable()) {
      SmoothRow(in, out, rowBytes, handle.centreWeight, byTable);
    } else {
      SmoothRow(in, out, rowBytes, handle.centreWeight, byDivision);
    }
  }
}

// Size and pointer matter here only with a reference, where a zero size would make MeanLuma divide
// by zero.
Status CheckParam(const ImgFilterOsdParam& p) {
  if (p.useReference && !p.reference) return ERR_IMG_OSD_REFERENCE_PICTURE;
  if (p.useReference && (p.width == 0 || p.height == 0)) return ERR_IMG_OSD_WIDTH;
  return kOk;
}

// The order matters: Divisor depends on the centre weight, and the curve on the mean. Without a
// new reference the mean of an earlier one stays in use. The division table is left alone when the
// divisor is too large, as it is not read then.
Status Commit(ImgFilterOsdHandle& handle, const ImgFilterOsdParam& p) {
  handle.centreWeight = p.centreWeight;
  handle.width = p.width;
  handle.height = p.height;
  if (p.useReference) handle.meanLuma = MeanLuma(p);
  if (handle.DividesByTable()) {
    for (uint32_t sum = 0; sum <= handle.Divisor() * 255; ++sum)
      handle.division[sum] = sum / handle.Divisor();
  }
  for (int32_t i = 0; i <= 255; ++i)
    handle.curve[i] = ClampToByte(CurveValue(i, p.brightness, p.contrast, handle.meanLuma));
  return kOk;
}

Status ImgFilterOsdOpen(ImgFilterOsdHandle** out, const ImgFilterOsdParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_OSD_OPEN_POINTER;
  ORMIX_TRY(CheckParam(*param));
  // Both arrays have a fixed size, so a later SetParam can change the weight and curve without
  // taking memory.
  return TakeHandle<kRules>(out, mem, [&](ImgFilterOsdHandle& handle) {
    handle.division = TakeArray<uint8_t>(mem, kDivisionEntries, kTableAlignment);
    if (!handle.division) return ERR_IMG_OSD_OPEN_MALLOC_GETBUF;
    handle.curve = TakeArray<uint8_t>(mem, kCurveEntries, kTableAlignment);
    if (!handle.curve) return ERR_IMG_OSD_OPEN_MALLOC_cTable;
    return Commit(handle, *param);
  });
}

Status ImgFilterOsdProcess(const ImgFilterOsdHandle* handle, const ImgBufferPair* pictures,
                           const void* unused) {
  // The third argument is never read, yet it must not be null.
  if (!handle || !pictures || !unused) return ERR_IMG_OSD_PROCESS_POINTER;
  // Comes before the test of the buffers, so a handle without a reference reports that first.
  if (handle->meanLuma == 0) return ERR_IMG_OSD_REFERENCE_PICTURE;
  if (!pictures->input || !pictures->output) return ERR_IMG_OSD_PROCESS_POINTER;
  if (handle->width > 0) ImgFilterOsdSmooth(*pictures, *handle);
  return kOk;
}

Status ImgFilterOsdClose(ImgFilterOsdHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgFilterOsdSetParam(ImgFilterOsdHandle* handle, const ImgFilterOsdParam* param) {
  if (!handle || !param) return ERR_IMG_OSD_OPEN_POINTER;
  // Checked before Commit, so a refused parameter leaves the handle as it was.
  ORMIX_TRY(CheckParam(*param));
  return Commit(*handle, *param);
}

Status ImgFilterOsdGetStatus() { return ERR_IMG_OSD_STATUS_NOTIMPLEMENT; }

// Has one term for each block that ImgFilterOsdOpen takes, with the same size and alignment; a
// change there has to be repeated here.
constexpr uint32_t kMemSize = kRules.PoolBytes() + PoolCost(kDivisionEntries, kTableAlignment) +
                              PoolCost(kCurveEntries, kTableAlignment);

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgFilterOsdOpen, ImgFilterOsdProcess, ImgFilterOsdClose, ImgFilterOsdSetParam,
                  ImgFilterOsdGetStatus, FixedMemSize<kMemSize>>();

}  // namespace

// A const object at namespace scope would be local to its file without `extern`.
extern constinit const ImgModuleRecord kImgFilterOsdRecord{IMG_FILTER_OSD, &kOps, "IMG_FILTER_OSD"};

}  // namespace ormix
