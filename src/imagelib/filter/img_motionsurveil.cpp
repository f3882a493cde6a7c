// IMG_MOTION_DETECT: watches up to 16 regions of a luma plane.
#include "imagelib/filter/img_motionsurveil.h"

#include "dsp/picture.h"
#include "frame/handle.h"
#include "imagelib/filter/debug_command.h"
#include "imagelib/filter/motion_kernels.h"
#include "imagelib/scale/img_resizer.h"

namespace ormix {

// Compares each luma picture with a stored reference and reports one yes or no for the watched
// regions. Commit turns sensitivity and fine tune into a pixel and an area threshold and drops the
// reference, so the next picture is stored and reported as still. Process hands later pictures to
// the area kernel, by way of a half-size copy for 720 or 704 by 576. The buffers are sized at open
// and bound later parameter changes. The debug command can replace the thresholds until the next
// Commit.
struct ImgMotionSurveilHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  MotionMemory memory;
  ImgMotionSurveilParam param;
  int32_t openWidth, openHeight;
  // Worked out by Commit and kept outside the parameters, so GetStatus does not show a value set
  // by the debug command.
  int16_t pixelThreshold, areaThreshold;
  // Cleared by Commit and set once a picture has been stored; until then there is nothing to
  // compare with.
  bool hasReference;

  Status ReleaseParts() const { return FreeBlocks(mem, {memory.previous, memory.changes, memory.marks}); }
};

namespace {

constexpr int32_t kMaxWidth = 12288;
constexpr int32_t kMaxHeight = 6144;
constexpr int32_t kMaxSensitivity = 5;
constexpr int32_t kMaxFineTune = 10;
constexpr int32_t kAlignment = 8;

// By sensitivity from 5 down to 1, and by fine tune from -10 up.
using ThresholdTable = uint8_t[kMaxSensitivity][2 * kMaxFineTune + 1];

// Values fall or stay level along a row and down a column, so a higher sensitivity number gives a
// higher threshold, not a lower one. Sensitivity 3 with fine tune 0 is row 2, column 10, which
// holds 16.
constexpr ThresholdTable ImgMotionSurveilPixelThresholdTable = {
    {50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 29, 29, 28, 28, 27, 27, 26, 26, 26, 26},
    {24, 24, 24, 24, 23, 23, 22, 22, 21, 21, 20, 19, 19, 19, 19, 19, 18, 18, 18, 18, 18},
    {18, 18, 18, 18, 18, 17, 17, 17, 17, 17, 16, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
    {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 13, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 11, 11, 10, 10, 9, 9, 8, 8, 7, 7},
};

// Indexed like the pixel table: sensitivity 3 with fine tune 0 gives 24. Commit and the half-size
// path cut the value to a quarter for small pictures.
constexpr ThresholdTable ImgMotionSurveilAreaThresholdTable = {
    {99, 95, 90, 85, 75, 67, 59, 51, 43, 35, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 31, 31, 31, 30, 30, 30, 29, 29, 29, 29},
    {27, 27, 27, 27, 26, 26, 26, 25, 25, 25, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24},
    {24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23},
    {22, 22, 22, 22, 22, 21, 21, 21, 21, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10},
};

constexpr StatusText kTexts[] = {ORMIX_MOTION_DETECT_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImageMotionSurveil Version: imagelib_v300.motionsurveil.007"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_MOTIONSURVEIL_SELF_GET_VERSION_POINTER,
    .versionNoLength = ERR_IMG_MOTIONSURVEIL_SELF_GET_VERSION_VERLEN_POINTER,
    .versionTooShort = ERR_IMG_MOTIONSURVEIL_SELF_VERSION_BUFLEN_TOO_SHORT,
    .analyzeNoBuffer = ERR_IMG_MOTINOSURVEIL_SELF_ANALYZE_ERROR_CODE_HANDLE,
};

constexpr HandleRules kRules{
    .bytes = 240,
    .alignment = kAlignment,
    .noMemory = ERR_IMG_MOTINOSURVEIL_SELF_HANDLE_MEM_MALLOC,
    .noScratch = ERR_IMG_MOTINOSURVEIL_SELF_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_MOTINOSURVEIL_SELF_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_MOTIONSURVEIL_SELF_CLOSE_POINTER,
    .closeNoManager = ERR_IMG_MOTIONSURVEIL_SELF_CLOSE_MEM_POINTER,
};

// Covers the regions in use, not the whole array. The count must have been checked first, since
// nothing here limits it.
std::span<const ImgMotionSurveilRegion> Regions(const ImgMotionSurveilParam& p) {
  return {p.regions, p.regions + p.regionCount};
}

// A caller's record may end after its last region.
void CopyParam(const ImgMotionSurveilParam& from, ImgMotionSurveilParam* to) {
  // Copies the leading fields and as many regions as the count names. Later entries of the
  // destination keep what they held, so they mean nothing to a reader.
  std::memcpy(to, &from, offsetof(ImgMotionSurveilParam, regions) + Regions(from).size_bytes());
}

// At the largest accepted size, 12288 by 6144, this is 75497472, well within 32 bits.
uint32_t PlaneBytes(const ImgMotionSurveilParam& p) { return p.width * p.height; }
// The marks need kVoteLeadRows more rows than the picture has.
uint32_t MarkBytes(const ImgMotionSurveilParam& p) { return p.width * (p.height + kVoteLeadRows); }

bool IsInside(const ImgMotionSurveilRegion& r, const ImgMotionSurveilParam& p) {
  // Negative values are ruled out before the fit is tested. A region of zero width or height is
  // accepted.
  return r.top >= 0 && r.left >= 0 && r.width >= 0 && r.height >= 0 && FitsWithin(r.left, r.width, p.width) &&
         FitsWithin(r.top, r.height, p.height);
}

Status CheckParam(const ImgMotionSurveilParam& p) {
  if (!InRange(p.width, 1, kMaxWidth) || !IsMultipleOf(p.width, 8))
    return ERR_IMG_MOTIONSURVEIL_SELF_WIDTH_ILLEGAL;
  if (!InRange(p.height, 1, kMaxHeight)) return ERR_IMG_MOTIONSURVEIL_SELF_HEIGHT_ILLEGAL;
  if (p.yuvType != IMG_YUV_I420) return ERR_IMG_MOTIONSURVEIL_SELF_YUVTYPE_ILLEGAL;
  if (!IsImageType(p.imageType)) return ERR_IMG_MOTIONSURVEIL_SELF_INTERLACE_ILLEGAL;
  // Has to come before the loop, which walks as many regions as the count says.
  if (!InRange(p.regionCount, 0, IMG_MOTION_MAX_REGIONS)) return ERR_IMG_MOTIONSURVEIL_SELF_SURVEIL_NUM;
  for (const ImgMotionSurveilRegion& region : Regions(p)) {
    if (!IsInside(region, p)) return ERR_IMG_MOTIONSURVEIL_SELF_SURVEIL_AREA;
  }
  if (!InRange(p.sensitivity, 1, kMaxSensitivity)) return ERR_IMG_MOTIONSURVEIL_SELF_SURVEIL_SENSITIVE;
  if (!InRange(p.fineTune, -kMaxFineTune, kMaxFineTune)) return ERR_IMG_MOTIONSURVEIL_SELF_SURVEIL_FINE_TUNE;
  return kOk;
}

// The yuv type does not count.
bool IsUnchanged(const ImgMotionSurveilParam& p, const ImgMotionSurveilParam& inForce) {
  // The new record has not been checked yet at this point. Equal counts are established before the
  // regions are compared, and the length comes from the record in force, so an absurd count never
  // reaches memcmp.
  return p.width == inForce.width && p.height == inForce.height && p.imageType == inForce.imageType &&
         p.sensitivity == inForce.sensitivity && p.fineTune == inForce.fineTune &&
         p.regionCount == inForce.regionCount &&
         std::memcmp(p.regions, inForce.regions, Regions(inForce).size_bytes()) == 0;
}

Status Commit(ImgMotionSurveilHandle& handle, const ImgMotionSurveilParam& p) {
  CopyParam(p, &handle.param);
  // Sensitivity 5 is row 0 and 1 is row 4; fine tune -10 is column 0 and 10 is column 20.
  // CheckParam's ranges keep both inside the tables.
  const int32_t row = kMaxSensitivity - p.sensitivity, column = p.fineTune + kMaxFineTune;
  // Both sides must be within the limit: 352 by 480 still counts as large.
  const bool atMostCif = p.width <= 352 && p.height <= 288;
  handle.pixelThreshold = ImgMotionSurveilPixelThresholdTable[row][column];
  // For a small picture the area threshold shrinks to a quarter, for example from 24 to 6.
  handle.areaThreshold = ImgMotionSurveilAreaThresholdTable[row][column] >> (atMostCif ? 2 : 0);
  // The stored picture may have another size or field layout, so it cannot serve as a reference
  // for the new parameters.
  handle.hasReference = false;
  return kOk;
}

bool Detect(ImgMotionSurveilHandle& handle, ConstPlane picture, const MotionMemory& memory,
            const MotionSettings& settings) {
  // The memory passed in may be the half-size arrangement, but the flag is the handle's own. That
  // works because the choice of path depends on the size, and a new size clears the flag through
  // Commit.
  if (handle.hasReference) return ImgMotionSurveilDetectAreas(picture, memory, settings);
  ImgMotionSurveilStoreReference(picture, memory);
  handle.hasReference = true;
  return false;
}

// Works on the first field at half width. The store then holds that picture and, behind it, the one before.
bool DetectAtHalfSize(ImgMotionSurveilHandle& handle, ConstPlane picture, const MotionSettings& settings) {
  // A local copy, so the shifted pointer below does not move the handle's own buffer.
  MotionMemory memory = handle.memory;
  // At 720 by 576 the small picture is 360 by 288, or 103680 bytes, and the reference starts right
  // behind it. Together they take half of the store that open sized for the full picture.
  const Plane half{memory.previous, picture.width / 2, picture.width / 2, picture.height / 2};
  memory.previous = half.Row(half.height);
  // One field already has half the rows, so the scaler reduces the width alone.
  ImgResizerScalePlane(settings.stackedFields ? picture.StackedField(0) : picture.Field(0), half);

  ImgMotionSurveilRegion regions[IMG_MOTION_MAX_REGIONS];
  std::transform(settings.regions.begin(), settings.regions.end(), regions, [](ImgMotionSurveilRegion r) {
    // Regions are given in full-picture samples and are halved to match, rounding down: a left
    // edge of 75 becomes 37. The lambda changes its own copy, so the handle's regions stay whole.
    for (int16_t* field : {&r.top, &r.left, &r.width, &r.height}) *field >>= 1;
    return r;
  });
  // Half of each side leaves a quarter of the area, hence the shift: 24 becomes 6. The small
  // picture is a single field, so it is never passed on as stacked fields.
  return Detect(
      handle, half, memory,
      {false, settings.pixelThreshold, settings.areaThreshold >> 2, {regions, settings.regions.size()}});
}

}  // namespace

Status ImgMotionSurveilOpen(ImgMotionSurveilHandle** out, const ImgMotionSurveilParam* param,
                            VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_MOTINOSURVEIL_SELF_INIT_POINTER;
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgMotionSurveilHandle& handle) {
    MotionMemory& memory = handle.memory;
    // Each of the three buffers has its own error code, so the host can tell which allocation
    // failed.
    memory.previous = TakeArray<uint8_t>(mem, PlaneBytes(*param), kAlignment);
    if (!memory.previous) return ERR_IMG_MOTINOSURVEIL_SELF_STORE_PIC_MEM_MALLOC;
    memory.changes = TakeArray<int8_t>(mem, PlaneBytes(*param), kAlignment);
    if (!memory.changes) return ERR_IMG_MOTIONSURVEIL_SELF_TEMPLATE_IMG_MEM_MALLOC;
    memory.marks = TakeArray<uint8_t>(mem, MarkBytes(*param), kAlignment);
    if (!memory.marks) return ERR_IMG_MOTIONSURVEIL_SELF_FILTER_MEM_MALLOC;
    handle.openWidth = param->width;
    handle.openHeight = param->height;
    return Commit(handle, *param);
  });
}

Status ImgMotionSurveilProcess(ImgMotionSurveilHandle* handle, const ImgMotionSurveilInput* input,
                               const void* unused) {
  if (!handle || !input || !unused) return ERR_IMG_MOTIONSURVEIL_SELF_INPUT_POINTER;
  if (!input->picture) return ERR_IMG_MOTIONSURVEIL_SELF_INPUT_DATA_POINTER;
  if (!input->result) return ERR_IMG_MOTIONSURVEIL_SELF_OUTPUT_DATA_POINTER;

  const ImgMotionSurveilParam& p = handle->param;
  const ConstPlane picture{input->picture, p.width, p.width, p.height};
  // The regions are viewed in the handle's parameters and not copied, which holds because nothing
  // here changes them during the call.
  const MotionSettings settings{p.imageType == IMG_IMAGE_FIELD_PAIR, handle->pixelThreshold,
                                handle->areaThreshold, Regions(p)};
  // These sizes are above the small-picture limit in Commit, so their area threshold is not
  // quartered twice.
  const bool palD1 = IsOneOf(p.width, 720, 704) && p.height == 576;
  *input->result = palD1 ? DetectAtHalfSize(*handle, picture, settings)
                         : Detect(*handle, picture, handle->memory, settings);
  return kOk;
}

Status ImgMotionSurveilClose(ImgMotionSurveilHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgMotionSurveilSetParam(ImgMotionSurveilHandle* handle, const ImgMotionSurveilParam* param) {
  if (!handle || !param) return ERR_IMG_MOTINOSURVEIL_SELF_SETPARAM_POINTER;
  // Repeating the parameters in force keeps the reference and any thresholds set by the debug
  // command. The test comes before the check, so a record that differs in its yuv type alone is
  // accepted without effect.
  if (IsUnchanged(*param, handle->param)) return kOk;
  ORMIX_TRY(CheckParam(*param));
  // Width and height are limited separately, so a narrower but taller picture is refused even if
  // its area would fit.
  if (param->width > handle->openWidth || param->height > handle->openHeight)
    return ERR_IMG_MOTIONSURVEIL_SELF_WIDTH_HEIGHT_OVER_INIT;
  return Commit(*handle, *param);
}

Status ImgMotionSurveilGetStatus(const ImgMotionSurveilHandle* handle, ImgMotionSurveilParam* status) {
  if (!handle || !status) return ERR_IMG_MOTINOSURVEIL_SELF_STATUS_POINTER;
  CopyParam(handle->param, status);
  return kOk;
}

Status ImgMotionSurveilDebug(ImgMotionSurveilHandle* handle, const char* command) {
  if (!handle || !command) return ERR_IMG_MOTINOSURVEIL_SELF_HANDLE_DEBUG;
  if (!std::strstr(command, "h=vid/enc/motionsurveil")) return ERR_IMG_MOTINOSURVEIL_DEBUG_MODULE;
  // Either setting may be missing, and one command can carry both. The reference is kept, so the
  // new value applies from the next picture.
  if (const auto value = DebugSetting(command, "pixelth="))
    handle->pixelThreshold = static_cast<int16_t>(*value);
  if (const auto value = DebugSetting(command, "areath="))
    handle->areaThreshold = static_cast<int16_t>(*value);
  return kOk;
}

Status ImgMotionSurveilGetMemSize(const ImgMotionSurveilParam* param, uint32_t* bytes) {
  if (!param) return ERR_IMG_MOTIONSURVEIL_SELF_GETMEMSIZE_PARAM_POINTER;
  // A bad record is refused here with its own code and `bytes` is left unwritten. The doubled term
  // below stands for the previous picture and the changes, which have equal sizes.
  ORMIX_TRY(CheckParam(*param));
  *bytes = kRules.PoolBytes() + 2 * PoolCost(PlaneBytes(*param), kAlignment) +
           PoolCost(MarkBytes(*param), kAlignment);
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgMotionSurveilOpen, ImgMotionSurveilProcess, ImgMotionSurveilClose,
                  ImgMotionSurveilSetParam, ImgMotionSurveilGetStatus, ImgMotionSurveilGetMemSize,
                  ImgMotionSurveilDebug>();

// Ties the module's identifier and name to its operations, debug command included.
extern constinit const ImgModuleRecord kImgMotionDetectRecord{IMG_MOTION_DETECT, &kOps, "IMG_MOTION_DETECT"};

}  // namespace ormix
