// IMG_WATERMARKING: draws one logo or one block of text through both of its weight planes.
#include "imagelib/overlay/img_watermarking.h"

#include "imagelib/overlay/img_logo.h"

namespace ormix {
namespace {

// Presents the single-logo functions as a watermark module. Open hands them
// OverlayKind::kWatermark, the kind for which MainCanvas mixes with two weights unless the level
// is IMG_LOGO_LEVEL_COPY. The later calls pass their handle and arguments on, and WatermarkStatus
// turns each result into this module's codes.
#define ORMIX_ALIAS_TEXT(name, text, code) {code, #text},
// The list takes two macros, one of them for aliases. That one drops the name, and # turns the
// text argument into a string as it is spelled, without expanding it.
constexpr StatusText kTexts[] = {ORMIX_WATERMARKING_STATUS(ORMIX_STATUS_TEXT, ORMIX_ALIAS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("Logo Version: imagelib_v300.watermarking.003"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_WATERMARKING_VER_POINTER,
    .versionTooShort = ERR_IMG_WATERMARKING_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_WATERMARKING_ANALYZE_ERROR_CODE_HANDLE,
};

Status ImgWatermarkingOpen(ImgLogoHandle** out, const ImgLogoParam* param, VideoManageHandle* mem) {
  return WatermarkStatus(ImgLogoOpenAs(OverlayKind::kWatermark, out, param, mem));
}

Status ImgWatermarkingProcess(ImgLogoHandle* handle, const ImgWatermarkingPlanes* in, const void* unused) {
  return WatermarkStatus(ImgLogoProcess(handle, in, unused));
}

Status ImgWatermarkingClose(ImgLogoHandle* handle) { return WatermarkStatus(ImgLogoClose(handle)); }

Status ImgWatermarkingSetParam(ImgLogoHandle* handle, const ImgLogoParam* param) {
  return WatermarkStatus(ImgLogoSetParam(handle, param));
}

Status ImgWatermarkingGetStatus(const ImgLogoHandle* handle, ImgLogoParam* status) {
  return WatermarkStatus(ImgLogoGetStatus(handle, status));
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgWatermarkingOpen, ImgWatermarkingProcess, ImgWatermarkingClose,
                  ImgWatermarkingSetParam, ImgWatermarkingGetStatus, FixedMemSize<kLogoMemSize>>();

}  // namespace

// kInfo is local to this source file, so this function is how IMG_LOGO_WATERMARKING reaches these
// texts.
Status ImgWatermarkingAnalyzeErrorCode(Status code, int32_t length, char* buffer) {
  return ModuleAnalyzeErrorCode(kInfo, code, length, buffer);
}

extern constinit const ImgModuleRecord kImgWatermarkingRecord{IMG_WATERMARKING, &kOps, "IMG_WATERMARKING"};

}  // namespace ormix
