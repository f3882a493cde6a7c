// IMG_LOGO_WATERMARKING: moves up to 36 watermarks through their windows.
#include "imagelib/overlay/img_bannerlogo.h"
#include "imagelib/overlay/img_watermarking.h"

namespace ormix {
namespace {

// Presents the banner-logo functions as a watermark module. Open hands them
// OverlayKind::kWatermark, and the later calls pass their handle and arguments on unchanged.
// WatermarkStatus shifts each result into the watermark codes and leaves kOk as it is. The
// wrappers, the texts and the memory size are bound into one constant table, which the record at
// the end publishes.
constexpr StatusText kTexts[] = {ORMIX_LOGOWATERMARKING_STATUS(ORMIX_STATUS_TEXT)};

// WatermarkStatus covers the codes of IMG_LOGO as well as those of IMG_BANNER_LOGO, hence the
// other watermark module's lookup beside this one's own texts.
constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("BannerLogo Version: imagelib_v300.LogoWaterMarking.002"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_LOGOWATERMARKING_VER_POINTER,
    .versionTooShort = ERR_IMG_LOGOWATERMARKING_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_LOGOWATERMARKING_ANALYZE_ERROR_CODE_HANDLE,
    .analyzeOthers = ImgWatermarkingAnalyzeErrorCode,
};

Status ImgLogoWatermarkingOpen(ImgBannerLogoHandle** out, ImgBannerLogoParam* param, VideoManageHandle* mem) {
  return WatermarkStatus(ImgBannerLogoOpenAs(OverlayKind::kWatermark, out, param, mem));
}

Status ImgLogoWatermarkingProcess(ImgBannerLogoHandle* handle, const ImgLogoWatermarkingBuffers* in,
                                  const void* unused) {
  return WatermarkStatus(ImgBannerLogoProcess(handle, in, unused));
}

Status ImgLogoWatermarkingClose(ImgBannerLogoHandle* handle) {
  return WatermarkStatus(ImgBannerLogoClose(handle));
}

Status ImgLogoWatermarkingSetParam(ImgBannerLogoHandle* handle, ImgBannerLogoParam* param) {
  return WatermarkStatus(ImgBannerLogoSetParam(handle, param));
}

Status ImgLogoWatermarkingGetStatus(const ImgBannerLogoHandle* handle, ImgBannerLogoParam* status) {
  return WatermarkStatus(ImgBannerLogoGetStatus(handle, status));
}

constexpr ImgModuleOps kOps = MakeModuleOps<kInfo, ImgLogoWatermarkingOpen, ImgLogoWatermarkingProcess,
                                            ImgLogoWatermarkingClose, ImgLogoWatermarkingSetParam,
                                            ImgLogoWatermarkingGetStatus, FixedMemSize<kBannerLogoMemSize>>();

}  // namespace

// Without extern, a const at namespace scope would be local to this source file; constinit rules
// out any dependence on initialization order.
extern constinit const ImgModuleRecord kImgLogoWatermarkingRecord{IMG_LOGO_WATERMARKING, &kOps,
                                                                  "IMG_LOGO_WATERMARKING"};

}  // namespace ormix
