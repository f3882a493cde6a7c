// IMG_MERGE_ZOOM: scales up to 25 pictures into the cells of a layout, with one resizer for all of them.
#include <span>

#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/compose/merge_zoom_geometry.h"
#include "imagelib/compose/merge_zoom_styles.h"
#include "imagelib/scale/img_resizer.h"
#include "ormix/compose.h"

namespace ormix {
namespace {

// Plans every cell when the parameters are set, then follows those plans for each output picture.
// Open takes arrays sized by maxInputs, CheckParam tests the caller's record, and Commit turns it
// into cell plans, bands and border segments. Process paints the bands, fills or scales one cell
// after another, and draws the segments last so that they lie over the cells. A single resizer
// gets a cell's parameters just before it is used. The first cell that fails ends the call, with
// the cells before it already drawn.
constexpr int32_t kMinSide = 64;
constexpr int32_t kMaxSide = 32766;

constexpr StatusText kTexts[] = {ORMIX_MERGE_ZOOM_STATUS(ORMIX_STATUS_TEXT)};

// Process returns the resizer's codes unchanged and raises two of them itself, hence the resizer's
// analyser here.
constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Merge Version: imagelib_v300.mergezoom.013"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_MERGE_ZOOM_VERSION_INPUT_POINTER,
    .versionTooShort = ERR_IMG_MERGE_ZOOM_VERSION_LEN,
    .analyzeNoBuffer = ERR_IMG_MERGE_ZOOM_ANALYZE_ERROR_CODE_HANDLE,
    .analyzeOthers = ImgResizerAnalyzeErrorCode,
};

constexpr HandleRules kRules{
    .bytes = 216,
    .alignment = 8,
    .noMemory = ERR_IMG_MERGE_ZOOM_OPEN_MALLOC,
    .noScratch = ERR_IMG_MERGE_ZOOM_OPEN_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_MERGE_ZOOM_OPEN_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_MERGE_ZOOM_CLOSE_INPUT_POINTER,
    .closeNoManager = ERR_IMG_MERGE_ZOOM_CLOSE_MEMHANDLE_POINTER,
    .closeFreeFailed = ERR_IMG_MERGE_ZOOM_CLOSE_FREE,
};

// What process does at one position.
struct CellPlan {
  // Stays empty for a cell whose input is absent or that has no record; ComposeCell returns before
  // using it in both cases.
  ImgResizerParam resizer;
  ImgMergeZoomCellRect rect;
  int32_t record;  // the first input record with this position, or kNoRecord
  bool focused;
};
constexpr int32_t kNoRecord = -1;

// Getmemsize counts the handle, the alignment of its three arrays, and this much for each input.
constexpr uint32_t kArrayAlignment = 8;
constexpr uint32_t kBytesPerInput = 280;
// Getmemsize promises 280 bytes for each input. If either struct grows past that, the build stops
// instead of the answer becoming too small.
static_assert(sizeof(ImgMergeZoomInput) + sizeof(CellPlan) <= kBytesPerInput);

// Owns the resizer and three arrays. Their capacity follows from param.maxInputs as given to open
// and does not change afterwards.
struct ImgMergeZoomHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgResizerHandle* resizer;
  ImgMergeZoomParam param;  // as getstatus gives it, with inputs pointing at the unit's own array
  CellPlan* cells;
  ImgMergeZoomSegment* segments;
  // How much of the arrays is in use. CheckParam keeps cellCount at or below the maxInputs that
  // was given.
  int32_t cellCount, segmentCount;
  RectList<4> bands;

  // Goes on after a failure, so that one part that cannot be released does not keep the others,
  // and returns the first failure's status. The null tests serve a handle whose open stopped
  // halfway, and one opened for 0 inputs, which has no inputs or cells array.
  Status ReleaseParts() const {
    Status status = resizer && ImgResizerClose(resizer) != kOk ? ERR_IMG_MERGE_ZOOM_CLOSE_RESIZER_CLOSE : kOk;
    for (void* array : std::initializer_list<void*>{param.inputs, cells, segments}) {
      if (array && VideoManageFree(mem, array) != 0 && status == kOk) status = ERR_IMG_MERGE_ZOOM_CLOSE_FREE;
    }
    return status;
  }
};

// Any good record serves to open the resizer.
constexpr ImgResizerParam kPlaceholder = [] {
  ImgResizerParam r{};
  r.srcWidth = 176;
  r.srcHeight = 144;
  r.dstWidth = 352;
  r.dstHeight = 288;
  r.srcYuvType = r.dstYuvType = IMG_YUV_I420;
  r.srcImageType = r.dstImageType = IMG_IMAGE_FRAME;
  return r;
}();

constexpr bool IsPlanarType(uint32_t yuvType) { return IsOneOf(yuvType, IMG_YUV_I420, IMG_YUV_I422); }

// I420 chroma has half the lines, so a frame needs an even height. A field pair splits that again
// and needs a multiple of 4: 290 lines will do for a frame but not for a field pair.
constexpr int32_t HeightStep(uint32_t imageType) {
  return imageType == IMG_IMAGE_FRAME ? 2 : imageType == IMG_IMAGE_FIELD_PAIR ? 4 : 1;
}

// Compares by cross-multiplying, which needs no division and stays exact: 720x540 is 4:3 because
// 720 * 3 and 540 * 4 are both 2160. A zero on either side passes, meaning that no aspect is
// given. The 64-bit parameters keep the products from overflowing.
constexpr bool IsAspect(int64_t width, int64_t height) {
  const auto is = [&](int32_t across, int32_t down) { return width * down == height * across; };
  return width == 0 || height == 0 || is(4, 3) || is(16, 9) || is(64, 45) || is(32, 27);
}

Status CheckInput(const ImgMergeZoomInput& input, int32_t cellCount) {
  // Worked out first but returned at different points. An absent input is judged by its position
  // alone, while for a present one a bad zoom style or aspect is reported ahead of a bad position.
  const Status position = InRange(input.position, 1, cellCount) ? kOk : ERR_IMG_MERGE_ZOOM_CHECK_FG_POSITION;
  if (input.flag == IMG_MERGE_ZOOM_ABSENT) return position;
  if (!InRange(input.zoomStyle, IMG_MERGE_ZOOM_STRETCH, IMG_MERGE_ZOOM_AUTO))
    return ERR_IMG_MERGE_ZOOM_CHECK_FG_ZOOM_STYLE;
  if (!IsAspect(input.aspectWidth, input.aspectHeight)) return ERR_IMG_MERGE_ZOOM_CHECK_FG_ZOOM_SCALE;
  ORMIX_TRY(position);
  if (!IsImageType(input.imageType)) return ERR_IMG_MERGE_ZOOM_CHECK_FG_FRAMEFILEDFORMAT;
  if (!IsPositiveEven(input.width) || input.height < 1 ||
      !IsMultipleOf(input.height, HeightStep(input.imageType))) {
    return ERR_IMG_MERGE_ZOOM_CHECK_FG_PICSIZE;
  }
  if (!IsPlanarType(input.yuvType)) return ERR_IMG_MERGE_ZOOM_CHECK_FG_YUVTYPE;
  return kOk;
}

// The caller chooses noInputs, so that open and set-param can each report a missing input array
// with a code of their own.
Status CheckParam(const ImgMergeZoomParam& p, const std::optional<MergeZoomLayout>& layout, Status noInputs) {
  if (!InRange(p.maxInputs, 0, IMG_MERGE_ZOOM_MAX_INPUTS)) return ERR_IMG_MERGE_ZOOM_CHECK_BG_MAXFGNUM;
  if (!layout) return ERR_IMG_MERGE_ZOOM_CHECK_BG_MERGE_STYLE;
  const CellMap& map = layout->map;
  // Together with the fixed capacity this keeps Commit inside its arrays, since it writes one
  // input and one plan for each cell.
  if (map.count > p.maxInputs) return ERR_IMG_MERGE_ZOOM_CHECK_BG_STYLE_MAP_FGNUM;
  if (!IsOneOf(p.bgImageType, IMG_IMAGE_FRAME, IMG_IMAGE_FIELD_PAIR))
    return ERR_IMG_MERGE_ZOOM_CHECK_BG_FRAMEFIELDFORMAT;
  if (!InRange(p.bgWidth, kMinSide, kMaxSide) || !IsEven(p.bgWidth) ||
      !InRange(p.bgHeight, kMinSide, kMaxSide) || !IsMultipleOf(p.bgHeight, HeightStep(p.bgImageType))) {
    return ERR_IMG_MERGE_ZOOM_CHECK_BG_PICSIZE;
  }
  if (!IsPlanarType(p.bgYuvType)) return ERR_IMG_MERGE_ZOOM_CHECK_BG_YUVTYPE;
  // The limit itself is excluded and the width must be even, so a limit of 16 allows at most 14.
  // It depends on the background's size, which is why that is checked earlier.
  if (!IsEven(p.boundaryWidth) ||
      !InRange(p.boundaryWidth, 0, ImgMergeZoomBoundaryLimit(map, p.bgWidth, p.bgHeight) - 1)) {
    return ERR_IMG_MERGE_ZOOM_CHECK_BG_BOUNDARYWIDTH;
  }
  if (map.count > 0 && !p.inputs) return noInputs;
  // Reads as many inputs as the layout has cells; further ones up to maxInputs are ignored.
  for (int32_t i = 0; i < map.count; ++i) ORMIX_TRY(CheckInput(p.inputs[i], map.count));
  return kOk;
}

// Flags and the boundary width keep their low byte, and colours their low three.
ImgMergeZoomParam Narrowed(ImgMergeZoomParam p) {
  // A flag of 257 becomes 1 here and so turns the borders on.
  p.boundaryFlag &= 0xFF;
  p.boundaryWidth &= 0xFF;
  p.fillFlag &= 0xFF;
  p.boundaryColour &= 0xFFFFFF;
  p.fillColour &= 0xFFFFFF;
  return p;
}

ImgMergeZoomInput Narrowed(ImgMergeZoomInput input) {
  input.flag &= 0xFF;
  input.focusFlag &= 0xFF;
  input.userByte &= 0xFF;
  input.focusColour &= 0xFFFFFF;
  return input;
}

void Commit(ImgMergeZoomHandle& handle, const ImgMergeZoomParam& given, const MergeZoomLayout& layout) {
  ImgMergeZoomParam p = Narrowed(given);
  // The capacity and the array belong to the handle and must survive the caller's values. Because
  // p.inputs points at the handle's array, the loop below stores the records there.
  p.maxInputs = handle.param.maxInputs;
  p.inputs = handle.param.inputs;
  handle.param = p;

  const MergeZoomBackground background{p.bgWidth, p.bgHeight, p.boundaryWidth};
  handle.cellCount = layout.map.count;
  handle.bands = ImgMergeZoomBands(layout, background);
  // With the flag off the count is 0, and process draws none of the segments left in the array
  // from before.
  handle.segmentCount =
      p.boundaryFlag == 1 ? ImgMergeZoomBuildBorderSegments(layout, background, handle.segments) : 0;
  for (int32_t i = 0; i < handle.cellCount; ++i) {
    // Every plan is reset before any record is placed. Set-param reuses the array, and an old
    // record number would make the new input look like a duplicate.
    handle.cells[i] = {{}, ImgMergeZoomCell(layout.map, i + 1, background), kNoRecord, false};
  }

  for (int32_t i = 0; i < handle.cellCount; ++i) {
    ImgMergeZoomInput& input = p.inputs[i] = Narrowed(given.inputs[i]);
    // CheckInput has put the position between 1 and the cell count, so the index is in range.
    CellPlan& cell = handle.cells[input.position - 1];
    // Has to come before the resizer parameters are made below, since they are built from the
    // record as this call leaves it.
    ImgMergeZoomResolveStyle(input, cell.rect.Area());
    // The first record with a position wins. Inputs and cells are equal in number, so a repeat
    // leaves another cell without one: with positions 1, 2, 2, cell 2 takes record 1 and cell 3
    // keeps kNoRecord, which process reports.
    if (cell.record != kNoRecord) continue;
    cell.record = i;
    // An absent input still claims its cell, so that process can tell it from a cell that nobody
    // named.
    if (input.flag == IMG_MERGE_ZOOM_ABSENT) continue;
    cell.resizer = ImgMergeZoomResizerParam(p, input, cell.rect.Area());
    cell.focused = p.boundaryFlag == 1 && input.focusFlag == 1 && layout.edges[input.position - 1].All();
  }
}

// Puts each pointer into the handle as soon as it is taken, where ReleaseParts can find it if a
// later step fails. The segments are taken even for 0 inputs.
Status TakeParts(ImgMergeZoomHandle& handle, int32_t maxInputs) {
  handle.param.maxInputs = maxInputs;
  if (maxInputs > 0) {
    handle.param.inputs = TakeArray<ImgMergeZoomInput>(handle.mem, maxInputs, kArrayAlignment);
    if (!handle.param.inputs) return ERR_IMG_MERGE_ZOOM_OPEN_MALLOC_FG_INFORMATION;
    handle.cells = TakeArray<CellPlan>(handle.mem, maxInputs, kArrayAlignment);
    if (!handle.cells) return ERR_IMG_MERGE_ZOOM_OPEN_MALLOC;
  }
  handle.segments =
      TakeArray<ImgMergeZoomSegment>(handle.mem, ImgMergeZoomSegmentCapacity(maxInputs), kArrayAlignment);
  if (!handle.segments) return ERR_IMG_MERGE_ZOOM_OPEN_MALLOC;
  // The real parameters are set cell by cell in ScaleIntoCell.
  return ImgResizerOpen(&handle.resizer, &kPlaceholder, handle.mem);
}

constexpr int32_t ChromaLines(uint32_t yuvType, int32_t height) {
  return yuvType == IMG_YUV_I420 ? height / 2 : height;
}

// One field of a completed picture, as a frame of its own.
ImgPicture FieldOf(ImgPicture picture, uint32_t imageType, uint32_t yuvType, int32_t height, int32_t parity) {
  // Stacked fields lie one below the other, so the second starts halfway down each plane and keeps
  // the stride. Otherwise the lines alternate, so it starts one line down and the stride doubles.
  // For I420 with 576 lines, the second stacked field starts 288 luma and 144 chroma lines down.
  const bool stacked = imageType == IMG_IMAGE_FIELD_PAIR;
  const ptrdiff_t chromaOffset =
      ptrdiff_t{picture.uvStride} * parity * (stacked ? ChromaLines(yuvType, height) / 2 : 1);
  picture.y += ptrdiff_t{picture.yStride} * parity * (stacked ? height / 2 : 1);
  picture.u += chromaOffset;
  picture.v += chromaOffset;
  if (!stacked) {
    // A stride too long to double turns negative, which the resizer refuses.
    picture.yStride = static_cast<int32_t>(int64_t{picture.yStride} * 2);
    picture.uvStride = static_cast<int32_t>(int64_t{picture.uvStride} * 2);
  }
  return picture;
}

Status ScaleIntoCell(const ImgMergeZoomHandle& handle, const CellPlan& cell, const ImgPicture& picture,
                     ImgPicture output) {
  const ImgMergeZoomParam& p = handle.param;
  const ImgMergeZoomInput& input = p.inputs[cell.record];
  // The resizer still holds the parameters of the cell before this one, or the placeholder.
  ORMIX_TRY(ImgResizerSetParam(handle.resizer, &cell.resizer));
  // The resizer cannot tell this from the doubled stride of a field.
  if (picture.yStride < input.width) return ERR_IMG_RESIZER_SELF_SRCSTRIDE_ILLEGAL;

  const ImgPicture source = CompletePicture(picture, input.yuvType, input.height);
  if (p.bgImageType == IMG_IMAGE_FRAME) return ImgResizerProcess(handle.resizer, &source, &output);
  // Each output field is made from source lines of the same parity, so that the two fields of an
  // interlaced picture are not blended.
  for (const int32_t parity : {0, 1}) {
    const ImgPicture sourceField = FieldOf(source, input.imageType, input.yuvType, input.height, parity);
    ImgPicture outputField = FieldOf(output, p.bgImageType, p.bgYuvType, p.bgHeight, parity);
    ORMIX_TRY(ImgResizerProcess(handle.resizer, &sourceField, &outputField));
  }
  return kOk;
}

ImgMergeZoomCanvas CanvasOf(const ImgPicture& output, const ImgMergeZoomParam& p) {
  const auto chroma = [&](uint8_t* data) {
    // Both planar types halve the chroma width; only the number of lines differs.
    return Plane{data, output.uvStride, p.bgWidth / 2, ChromaLines(p.bgYuvType, p.bgHeight)};
  };
  return {{{output.y, output.yStride, p.bgWidth, p.bgHeight}, chroma(output.u), chroma(output.v)},
          p.bgImageType == IMG_IMAGE_FIELD_PAIR};
}

Status ComposeCell(const ImgMergeZoomHandle& handle, const CellPlan& cell, const ImgPicture* pictures,
                   const ImgPicture& output) {
  // Some other input position was given twice, which Commit lets pass.
  if (cell.record == kNoRecord) return ERR_IMG_MERGE_ZOOM_PROCESS_INPUT_POSITION;
  const ImgMergeZoomParam& p = handle.param;
  const ImgMergeZoomInput& input = p.inputs[cell.record];
  if (input.flag == IMG_MERGE_ZOOM_ABSENT) {
    // Without the fill flag the cell keeps whatever the output buffer held.
    if (p.fillFlag == 1) ImgMergeZoomFillRect(CanvasOf(output, p), cell.rect.Area(), p.fillColour);
    return kOk;
  }
  // Pictures go by input record, not by cell: pictures[i] belongs to inputs[i]. The array itself
  // may be null while all cells are absent.
  if (!pictures || !pictures[cell.record].y) return ERR_IMG_MERGE_ZOOM_PROCESS_INPUT_POINTER_YUV;
  ORMIX_TRY(ScaleIntoCell(handle, cell, pictures[cell.record], output));
  if (!cell.focused) return kOk;
  // The frame is as thick as the boundary and goes over the scaled picture, so it must follow
  // ScaleIntoCell.
  for (const Rect& bar : FrameBars(cell.rect.InsideBoundary(p.boundaryWidth), p.boundaryWidth)) {
    ImgMergeZoomFillRect(CanvasOf(output, p), bar, input.focusColour);
  }
  return kOk;
}

Status ImgMergeZoomOpen(ImgMergeZoomHandle** out, const ImgMergeZoomParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_MERGE_ZOOM_OPEN_INPUT_POINTER;
  // An id without a layout is reported by CheckParam, so *layout may be read only after that call
  // has passed.
  const std::optional<MergeZoomLayout> layout = ImgMergeZoomFindLayout(param->layoutId);
  ORMIX_TRY(CheckParam(*param, layout, ERR_IMG_MERGE_ZOOM_OPEN_INPUT_POINTER));
  return TakeHandle<kRules>(out, mem, [&](ImgMergeZoomHandle& handle) {
    // Commit writes into the arrays that this takes, so the order matters.
    ORMIX_TRY(TakeParts(handle, param->maxInputs));
    Commit(handle, *param, *layout);
    return kOk;
  });
}

Status ImgMergeZoomProcess(const ImgMergeZoomHandle* handle, const ImgMergeZoomIo* io, const void* unused) {
  if (!handle || !io || !unused) return ERR_IMG_MERGE_ZOOM_PROCESS_INPUT_POINTER;
  if (!io->output.y) return ERR_IMG_MERGE_ZOOM_PROCESS_OUTPUT_POINTER_YUV;
  // A layout without cells leaves the output untouched, bands included.
  if (handle->cellCount == 0) return kOk;
  const ImgMergeZoomParam& p = handle->param;
  // The fills would run past such a picture before the resizer could refuse it.
  if (io->output.yStride < p.bgWidth) return ERR_IMG_RESIZER_SELF_DSTSTRIDE_ILLEGAL;

  const ImgPicture output = CompletePicture(io->output, p.bgYuvType, p.bgHeight);
  const ImgMergeZoomCanvas canvas = CanvasOf(output, p);
  for (const Rect& band : handle->bands) ImgMergeZoomFillRect(canvas, band, p.fillColour);
  for (const CellPlan& cell : std::span(handle->cells, handle->cellCount)) {
    ORMIX_TRY(ComposeCell(*handle, cell, io->inputs, output));
  }
  for (const ImgMergeZoomSegment& segment : std::span(handle->segments, handle->segmentCount)) {
    ImgMergeZoomFillRect(canvas, segment.Area(), p.boundaryColour);
  }
  return kOk;
}

Status ImgMergeZoomClose(ImgMergeZoomHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgMergeZoomSetParam(ImgMergeZoomHandle* handle, const ImgMergeZoomParam* param) {
  if (!handle || !param) return ERR_IMG_MERGE_ZOOM_SETPARAM_INPUT_POINTER;
  // The arrays do not grow. A handle opened for 9 inputs accepts 4 but not 10, and after taking 4
  // it accepts 9 again, because Commit keeps the number from open.
  if (param->maxInputs > handle->param.maxInputs) return ERR_IMG_MERGE_ZOOM_SETPARAM_INPUT_MAXFGNUM;
  const std::optional<MergeZoomLayout> layout = ImgMergeZoomFindLayout(param->layoutId);
  ORMIX_TRY(CheckParam(*param, layout, ERR_IMG_MERGE_ZOOM_SETPARAM_INPUT_POINTER));
  Commit(*handle, *param, *layout);
  return kOk;
}

Status ImgMergeZoomGetStatus(const ImgMergeZoomHandle* handle, ImgMergeZoomParam* status) {
  if (!handle || !status || (handle->cellCount > 0 && !status->inputs))
    return ERR_IMG_MERGE_ZOOM_STATUS_INPUT_POINTER;
  // Stops short of `reserved`, so that field and whatever follows it stay as the caller had them.
  std::memcpy(status, &handle->param, offsetof(ImgMergeZoomParam, reserved));
  for (int32_t i = 0; i < handle->cellCount; ++i) {
    ImgMergeZoomInput input = handle->param.inputs[i];
    // Put back so that the whole-record copy below leaves these three fields of status->inputs
    // unchanged.
    input.aspectWidth = status->inputs[i].aspectWidth;
    input.aspectHeight = status->inputs[i].aspectHeight;
    input.reserved = status->inputs[i].reserved;
    status->inputs[i] = input;
  }
  return kOk;
}

Status ImgMergeZoomGetMemSize(const ImgMergeZoomParam* param, uint32_t* bytes) {
  if (!param) return ERR_IMG_MERGE_ZOOM_GETMEMSIZE_PARAM_POINTER;
  // Only maxInputs matters for the size, so the rest of the record is not examined. For 4 inputs
  // the arrays of inputs and cells count 4 * 280 = 1120 bytes, and alignment adds 24.
  if (!InRange(param->maxInputs, 0, IMG_MERGE_ZOOM_MAX_INPUTS)) return ERR_IMG_MERGE_ZOOM_GETMEMSIZE_MAXFGNUM;
  *bytes = kResizerMemSize + kRules.PoolBytes() + 3 * kArrayAlignment + kBytesPerInput * param->maxInputs +
           sizeof(ImgMergeZoomSegment) * ImgMergeZoomSegmentCapacity(param->maxInputs);
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgMergeZoomOpen, ImgMergeZoomProcess, ImgMergeZoomClose, ImgMergeZoomSetParam,
                  ImgMergeZoomGetStatus, ImgMergeZoomGetMemSize>();

}  // namespace

extern constinit const ImgModuleRecord kImgMergeZoomRecord{IMG_MERGE_ZOOM, &kOps, "IMG_MERGE_ZOOM"};

}  // namespace ormix
