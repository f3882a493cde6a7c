// The registries: the only file that knows every module. Each record is defined in its module's own file.
#include "frame/registry.h"

namespace ormix {

// Gathers the addresses of the module records into three constant tables, for image modules, video
// decoders and video encoders, and wraps them in registries. The records are only declared here
// and get their definitions elsewhere, so a missing one shows up at link time. Callers look a
// module up by its type, as the video unit does with FindModule on the decoder registry, and then
// work through the operations in the record.
extern const ImgModuleRecord kImgAdapt16vs9Record;
extern const ImgModuleRecord kImgAddImageRecord;
extern const ImgModuleRecord kImgAptZoomRecord;
extern const ImgModuleRecord kImgBannerRecord;
extern const ImgModuleRecord kImgBannerLogoRecord;
extern const ImgModuleRecord kImgBmpToYuvAlphaRecord;
extern const ImgModuleRecord kImgFilterOsdRecord;
extern const ImgModuleRecord kImgGenerateImageRecord;
extern const ImgModuleRecord kImgLogoRecord;
extern const ImgModuleRecord kImgMergeRecord;
extern const ImgModuleRecord kImgMergeZoomRecord;
extern const ImgModuleRecord kImgMosaicRecord;
extern const ImgModuleRecord kImgPnChangeRecord;
extern const ImgModuleRecord kImgYuv420ToRgbRecord;
extern const ImgModuleRecord kImgYuv420ToYuv422Record;
extern const ImgModuleRecord kImgYuv422ToYuv420Record;
extern const ImgModuleRecord kImgYuv422SplitRecord;
extern const ImgModuleRecord kImgZoomRecord;
extern const ImgModuleRecord kImgZoomUyvyRecord;
extern const ImgModuleRecord kImgResizerRecord;
extern const ImgModuleRecord kImgMultiDecRecord;
extern const ImgModuleRecord kImgRgbToYuvRecord;
extern const ImgModuleRecord kImgTemporalFilterRecord;
extern const ImgModuleRecord kImgMotionDetectRecord;
extern const ImgModuleRecord kImgHq3dIirFilterRecord;
extern const ImgModuleRecord kImgLogoWatermarkingRecord;
extern const ImgModuleRecord kImgWatermarkingRecord;
extern const ImgModuleRecord kImgBmpToYuvAlphaWmRecord;
extern const ImgModuleRecord kImgRenovationRecord;
extern const ImgModuleRecord kImgDeinterlaceRecord;

extern const VidDecRecord kH264DecRecord;
extern const VidDecRecord kMpeg4DecRecord;
extern const VidDecRecord kJpegDecRecord;

namespace {

// The markers carry type 0 and no operations, so nothing may be called through them.
constexpr ImgModuleRecord kImgBegin{0, nullptr, "IMG_PROC_BEGIN"};
constexpr ImgModuleRecord kImgEnd{0, nullptr, "IMG_PROC_END"};
constexpr VidDecRecord kVidDecBegin{0, nullptr, "VID_DEC_BEGIN"};
constexpr VidDecRecord kVidDecEnd{0, nullptr, "VID_DEC_END"};
constexpr VidDecRecord kVidEncBegin{0, nullptr, "VID_ENC_BEGIN"};
constexpr VidDecRecord kVidEncEnd{0, nullptr, "VID_ENC_END"};

// A new image module needs both its extern declaration above and a slot here, between the two
// markers. Thirty modules and two markers make 32 slots.
constexpr const ImgModuleRecord* kImgSlots[] = {
    &kImgBegin,
    &kImgAdapt16vs9Record,
    &kImgAddImageRecord,
    &kImgAptZoomRecord,
    &kImgBannerRecord,
    &kImgBannerLogoRecord,
    &kImgBmpToYuvAlphaRecord,
    &kImgFilterOsdRecord,
    &kImgGenerateImageRecord,
    &kImgLogoRecord,
    &kImgMergeRecord,
    &kImgMergeZoomRecord,
    &kImgMosaicRecord,
    &kImgPnChangeRecord,
    &kImgYuv420ToRgbRecord,
    &kImgYuv420ToYuv422Record,
    &kImgYuv422ToYuv420Record,
    &kImgYuv422SplitRecord,
    &kImgZoomRecord,
    &kImgZoomUyvyRecord,
    &kImgResizerRecord,
    &kImgMultiDecRecord,
    &kImgRgbToYuvRecord,
    &kImgTemporalFilterRecord,
    &kImgMotionDetectRecord,
    &kImgHq3dIirFilterRecord,
    &kImgLogoWatermarkingRecord,
    &kImgWatermarkingRecord,
    &kImgBmpToYuvAlphaWmRecord,
    &kImgRenovationRecord,
    &kImgDeinterlaceRecord,
    &kImgEnd,
};

// A type that has no slot here cannot be opened by a video unit, which finds its decoder through
// this table.
constexpr const VidDecRecord* kVidDecSlots[] = {
    &kVidDecBegin, &kH264DecRecord, &kMpeg4DecRecord, &kJpegDecRecord, &kVidDecEnd,
};

// No encoder is registered: the table holds just its two markers, which borrow the decoder record
// type.
constexpr const VidDecRecord* kVidEncSlots[] = {&kVidEncBegin, &kVidEncEnd};

}  // namespace

// With constinit the compiler rejects a registry that would need code at startup, so lookups work
// even from the constructors of other static objects.
constinit const Registry<ImgModuleOps> kImgRegistry{kImgSlots};
constinit const Registry<VidDecOps> kVidDecRegistry{kVidDecSlots};
constinit const Registry<VidDecOps> kVidEncRegistry{kVidEncSlots};

}  // namespace ormix
