// IMG_MERGE: pastes up to 64 pictures into a fixed layout, and draws its rectangles with a banner.
#include <cstring>
#include <span>

#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/compose/addimage_kernels.h"
#include "imagelib/compose/merge_borders.h"
#include "imagelib/overlay/img_banner.h"
#include "ormix/compose.h"

namespace ormix {
namespace {

// Turns a style and a background size into a layout of cells, then pastes pictures and paints
// rectangles into the output. CheckParam works out the layout, and CheckAndCommit stores it with
// the separators and grid derived from it. Process draws separators first, then each window with
// its highlight or fill, then grid lines and margins, so later drawing covers earlier. One banner
// handle, owned by the merge handle, draws all the rectangles and gets new parameters for each.
constexpr int32_t kMaxBoundaryWidth = 24;

constexpr StatusText kTexts[] = {ORMIX_MERGE_STATUS(ORMIX_STATUS_TEXT)};

// Open and set-param pass on the banner's status codes, hence the banner's analyser next to this
// module's own texts.
constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Merge Version: imagelib_v300.merge.004"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_MERGE_VERSION_INPUT_POINTER,
    .versionTooShort = ERR_IMG_MERGE_VERSION_LEN,
    .analyzeNoBuffer = ERR_IMG_MERGE_ANALYZE_ERROR_CODE_HANDLE,
    .analyzeOthers = ImgBannerAnalyzeErrorCode,
};

constexpr HandleRules kRules{
    .bytes = 3696,
    .alignment = 8,
    .noMemory = ERR_IMG_MERGE_OPEN_MALLOC,
    .closeNoHandle = ERR_IMG_MERGE_CLOSE_INPUT_POINTER,
    .closeNoManager = ERR_IMG_MERGE_CLOSE_MEMHANDLE_POINTER,
    .closeFreeFailed = ERR_IMG_MERGE_CLOSE_FREE,
};

// The layout, separators and grid all follow from param, so the four must change together;
// CheckAndCommit is the one place that writes them.
struct ImgMergeHandle {
  VideoManageHandle* mem;
  ImgBannerHandle* banner;
  ImgMergeParam param;
  MergeLayout layout;
  RectList<4> separators;
  MergeGrid grid;

  // The banner is null if open ended before there was one.
  Status ReleaseParts() const {
    if (banner) ImgBannerClose(banner);
    return kOk;
  }
};

using Rgb = uint8_t[3];
constexpr Rgb kBlack = {0, 0, 0};

// Any flag other than 1 counts as a picture, so 0 and 2 both do.
constexpr bool HasPicture(const ImgMergeWindow& window) { return window.emptyFlag != 1; }

constexpr bool IsPasted(uint32_t imageType) {
  return IsOneOf(imageType, IMG_IMAGE_FRAME, IMG_IMAGE_FIELD_PAIR);
}

// The layout, not the caller, decides how many windows are read, so the layout has to be worked
// out before the windows are looked at.
std::span<const ImgMergeWindow> Windows(const ImgMergeParam& p, const MergeLayout& layout) {
  return {p.windows, p.windows + layout.windowCount};
}

// Leaves alone the windows that the style does not have.
void CopyParam(const ImgMergeParam& from, const MergeLayout& layout, ImgMergeParam* to) {
  // Copies the bytes ahead of `windows` plus the used records. A new field placed behind that
  // array would not be copied.
  std::memcpy(to, &from, offsetof(ImgMergeParam, windows) + Windows(from, layout).size_bytes());
}

// The banner draws straight into the merge output, so it takes the background's size and both of
// its types from the merge parameters.
ImgBannerParam BannerParam(const ImgMergeParam& p, Rect rect, const Rgb& colour) {
  ImgBannerParam banner{};
  banner.fgWidth = rect.width;
  banner.fgHeight = rect.height;
  banner.fgTop = rect.top;
  banner.fgLeft = rect.left;
  banner.bgWidth = banner.fgRefWidth = p.bgWidth;
  banner.bgHeight = banner.fgRefHeight = p.bgHeight;
  banner.red = colour[0];
  banner.green = colour[1];
  banner.blue = colour[2];
  banner.alpha = 255;
  banner.imageType = p.bgImageType;
  banner.yuvType = p.bgYuvType;
  return banner;
}

// A good rectangle, so that the banner judges the background alone.
ImgBannerParam BackgroundProbe(const ImgMergeParam& p) {
  return BannerParam(p, {0, 0, 2, p.bgHeight}, p.fillColour);
}

// The checks that getmemsize makes too. 1280x800 passes them, although it has no layouts.
Status CheckParam(const ImgMergeParam& p, MergeLayout* layout) {
  // Style and size are tested before ImgMergeLayout is asked for a layout.
  if (p.style >= IMG_MERGE_STYLES) return ERR_IMG_MERGE_CHECK_MERGE_STYLE;
  if (!ImgMergeBackgroundIndex(p.bgWidth, p.bgHeight) && !(p.bgWidth == 1280 && p.bgHeight == 800)) {
    return ERR_IMG_MERGE_CHECK_BG_SIZE;
  }
  // Widths of 0 to 24 pass if they are even; 26 is too wide.
  if (!IsEven(p.boundaryWidth) || p.boundaryWidth > kMaxBoundaryWidth)
    return ERR_IMG_MERGE_CHECK_BOUNDARYWIDTH;

  *layout = ImgMergeLayout(p.style, p.bgWidth, p.bgHeight);
  for (const ImgMergeWindow& window : Windows(p, *layout)) {
    // The other fields of an empty window are not checked, so nothing later may rely on its
    // position.
    if (!HasPicture(window)) continue;
    // This must come before the cell is looked up, because the position serves as the index.
    if (!InRange(window.position, 1, layout->windowCount)) return ERR_IMG_MERGE_CHECK_PARAM_FG;
    if (window.yuvType != IMG_YUV_I420) return ERR_IMG_MERGE_CHECK_PARAM_FG;
    const Rect& cell = layout->Cell(window.position);
    // Pictures are pasted without scaling, so each must have exactly the size of its cell.
    if (window.width != cell.width || window.height != cell.height) return ERR_IMG_MERGE_CHECK_FG_SIZE;
  }
  return kOk;
}

// The checks that follow the banner's.
Status CheckAndCommit(ImgMergeHandle& handle, const ImgMergeParam& p, const MergeLayout& layout) {
  // Stops 1280x800, which CheckParam lets through: getmemsize answers for that size, but open and
  // set-param do not accept it.
  if (!ImgMergeBackgroundIndex(p.bgWidth, p.bgHeight)) return ERR_IMG_MERGE_BG_STYLE;
  for (const ImgMergeWindow& window : Windows(p, layout)) {
    // The only copy routine used for windows is the I420 one. Another background type is possible
    // as long as all the windows are empty.
    if (HasPicture(window) && p.bgYuvType != IMG_YUV_I420) return ERR_IMG_MERGE_CHECK_INPUT;
  }
  // Nothing in the handle's parameters changes before this point, so a refused set-param leaves
  // the earlier merge in force.
  CopyParam(p, layout, &handle.param);
  handle.layout = layout;
  handle.separators = ImgMergeSeparators(layout);
  // Without the flag an empty grid replaces any earlier one, and process has no lines or margins
  // to draw.
  handle.grid = p.boundaryFlag == 1 ? ImgMergeBorderGrid(layout, p.boundaryWidth) : MergeGrid{};
  return kOk;
}

ImgPicture OutputPicture(const ImgMergeParam& p, const ImgMergeBuffers& buffers) {
  ImgPicture output{buffers.outputY, nullptr, nullptr, p.bgWidth, p.bgWidth / 2, 0, 0};
  if (p.bgYuvType == IMG_YUV_I420) {
    output.u = buffers.outputU;
    output.v = buffers.outputV;
  }
  // Packed pixels take two bytes each, so a background 720 wide has a stride of 1440.
  if (IsPacked(p.bgYuvType)) output.yStride *= 2;
  return CompletePicture(output, p.bgYuvType, p.bgHeight);
}

// The banner refuses rectangles that are empty or start outside the background; they are left out.
void ImgMergeDrawRects(const ImgMergeHandle& handle, const ImgPicture& output, std::span<const Rect> rects,
                       const Rgb& colour) {
  for (const Rect& rect : rects) {
    const ImgBannerParam banner = BannerParam(handle.param, rect, colour);
    // Each rectangle overwrites the parameters of the shared banner, even though the merge handle
    // is const. Two process calls must therefore not use one handle at the same time.
    if (ImgBannerSetParam(handle.banner, &banner) == kOk)
      ImgBannerProcessPrivate(handle.banner, &output, &output);
  }
}

void DrawWindow(const ImgMergeHandle& handle, const ImgPicture& output, const ImgMergeWindow& window,
                const uint8_t* picture) {
  const ImgMergeParam& p = handle.param;
  // A picture of another image type is left out, but its highlight below is still drawn.
  if (IsPasted(p.bgImageType) && IsPasted(window.imageType)) {
    const Rect& cell = handle.layout.Cell(window.position);
    const PasteTarget target{output.y,  output.u,   output.v,
                             p.bgWidth, p.bgHeight, p.bgImageType == IMG_IMAGE_FIELD_PAIR};
    ImgAddImageCopyI420(ContiguousPastePicture(picture, cell.width, cell.height, window.imageType),
                        {0, 0, cell.width, cell.height}, target, cell.left, cell.top);
  }
  // Needs the flag of the merge and that of the window. The bars come after the paste, which would
  // otherwise cover them.
  if (p.highlightFlag == 1 && window.highlightFlag == 1) {
    ImgMergeDrawRects(handle, output, ImgMergeHighlightBars(handle.layout, window.position, p.boundaryWidth),
                      window.highlightColour);
  }
}

Status ImgMergeOpen(ImgMergeHandle** out, const ImgMergeParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_MERGE_OPEN_INPUT_POINTER;
  MergeLayout layout;
  ORMIX_TRY(CheckParam(*param, &layout));
  return TakeHandle<kRules>(out, mem, [&](ImgMergeHandle& handle) {
    // The banner judges the background before CheckAndCommit runs, so its status comes first.
    // Set-param keeps the same order.
    const ImgBannerParam probe = BackgroundProbe(*param);
    ORMIX_TRY(ImgBannerOpen(&handle.banner, &probe, mem));
    ORMIX_TRY(CheckAndCommit(handle, *param, layout));
    return VideoManageGetDmaHandle(mem) ? kOk : ERR_IMG_MERGE_GET_DMA_HANDLE;
  });
}

Status ImgMergeProcess(const ImgMergeHandle* handle, const ImgMergeBuffers* buffers, const void* unused) {
  if (!handle || !buffers || !unused) return ERR_IMG_MERGE_PROCESS_INPUT_POINTER;
  if (!buffers->outputY) return ERR_IMG_MERGE_PROCESS_OUTPUT_POINTER_YUV;
  const ImgMergeParam& p = handle->param;
  // All picture pointers are tested before the first drawing, so a missing one fails with the
  // output untouched.
  for (int32_t i = 0; i < handle->layout.windowCount; ++i) {
    if (HasPicture(p.windows[i]) && !buffers->windowY[i]) return ERR_IMG_MERGE_PROCESS_INPUT_POINTER_YUV;
  }

  const ImgPicture output = OutputPicture(p, *buffers);
  ImgMergeDrawRects(*handle, output, handle->separators, p.fillColour);
  for (int32_t i = 0; i < handle->layout.windowCount; ++i) {
    if (HasPicture(p.windows[i])) {
      DrawWindow(*handle, output, p.windows[i], buffers->windowY[i]);
    } else if (p.fillFlag == 1) {
      // An empty window fills the cell with its own number, since its position was not checked:
      // windows[2] fills cell 3.
      ImgMergeDrawRects(*handle, output, {&handle->layout.Cell(i + 1), 1}, p.fillColour);
    }
  }
  // Drawn last so that the lines and margins lie on top of pictures, fills and highlights.
  ImgMergeDrawRects(*handle, output, handle->grid.lines, p.boundaryColour);
  ImgMergeDrawRects(*handle, output, handle->grid.margins, kBlack);
  return kOk;
}

Status ImgMergeClose(ImgMergeHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgMergeSetParam(ImgMergeHandle* handle, const ImgMergeParam* param) {
  if (!handle || !param) return ERR_IMG_MERGE_SETPARAM_INPUT_POINTER;
  MergeLayout layout;
  ORMIX_TRY(CheckParam(*param, &layout));
  // Tests the probe without handing over the open banner, whose parameters stay as they are if
  // this fails.
  ORMIX_TRY(ImgBannerAccepts(BackgroundProbe(*param)));
  return CheckAndCommit(*handle, *param, layout);
}

Status ImgMergeGetStatus(const ImgMergeHandle* handle, ImgMergeParam* status) {
  if (!handle || !status) return ERR_IMG_MERGE_STATUS_INPUT_POINTER;
  CopyParam(handle->param, handle->layout, status);
  return kOk;
}

Status ImgMergeGetMemSize(const ImgMergeParam* param, uint32_t* bytes) {
  if (!param) return ERR_IMG_MERGE_GETMEMSIZE_PARAM_POINTER;
  MergeLayout layout;
  // The parameters must be good even though the size reported below is the same for all of them.
  ORMIX_TRY(CheckParam(*param, &layout));
  *bytes = kBannerMemSize + kRules.PoolBytes();
  return kOk;
}

constexpr ImgModuleOps kOps = MakeModuleOps<kInfo, ImgMergeOpen, ImgMergeProcess, ImgMergeClose,
                                            ImgMergeSetParam, ImgMergeGetStatus, ImgMergeGetMemSize>();

}  // namespace

extern constinit const ImgModuleRecord kImgMergeRecord{IMG_MERGE, &kOps, "IMG_MERGE"};

}  // namespace ormix
