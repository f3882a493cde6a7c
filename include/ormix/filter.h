/* Video filters: deinterlacing, motion detection and two noise filters. All take planar 4:2:0 pictures. */
#ifndef ORMIX_FILTER_H
#define ORMIX_FILTER_H

#include "ormix/ormix.h"
#include "ormix/picture.h"

/* IMG_DEINTERLACE rebuilds the second field of a picture in place. A field pair stays stacked.
 *
 *   open, setparam, getstatus   ImgDeinterlaceParam
 *   process                     ImgDeinterlacePlanes; any non-null pointer
 *
 * With the motion-adaptive methods, setparam accepts no more than the width and the area of the open.
 */

enum {
  IMG_DEINTERLACE_COMB_AVERAGE = 0,    /* combed runs of 8 samples become the mean of the lines around them */
  IMG_DEINTERLACE_LINE_DOUBLE = 1,     /* the second field becomes a copy of the first */
  IMG_DEINTERLACE_MOTION_ADAPTIVE = 2, /* luma is interpolated where it moves; chroma takes a median */
  IMG_DEINTERLACE_PREVIOUS_FIELD = 3 /* the same, also using the picture before and following sloped edges */
};

typedef struct ImgDeinterlaceParam {
  int32_t width;      /* pixels; a positive multiple of 8 */
  int32_t height;     /* frame lines; a positive multiple of 8; the unit's memory must stay below 2 GiB */
  int32_t yStride;    /* bytes; at least width */
  int32_t uvStride;   /* bytes; at least width / 2, or 0 for yStride / 2 */
  int32_t method;     /* IMG_DEINTERLACE_* */
  uint32_t frameType; /* IMG_IMAGE_*; no field pairs with IMG_DEINTERLACE_COMB_AVERAGE */
} ImgDeinterlaceParam;
ORMIX_ASSERT_SIZE(ImgDeinterlaceParam, 24);

/* If u or v is null, U follows the last luma line and V the last U line. */
typedef struct ImgDeinterlacePlanes {
  uint8_t* y;
  uint8_t* u;
  uint8_t* v;
} ImgDeinterlacePlanes;
ORMIX_ASSERT_SIZE(ImgDeinterlacePlanes, 24);

#define ORMIX_DEINTERLACE_STATUS(X)                            \
  X(ERR_IMG_DEINTERLACE_OPEN_HANDLE, 0xC7400001)               \
  X(ERR_IMG_DEINTERLACE_OPEN_MALLOC, 0xC7400002)               \
  X(ERR_IMG_DEINTERLACE_OPEN_MALLOC_TEMP_BUF, 0xC7400003)      \
  X(ERR_IMG_DEINTERLACE_OPEN_MALLOC_PRE_FIELD_BUF, 0xC7400004) \
  X(ERR_IMG_DEINTERLACE_PARAM_WIDTH, 0xC7400005)               \
  X(ERR_IMG_DEINTERLACE_PARAM_HEIGHT, 0xC7400006)              \
  X(ERR_IMG_DEINTERLACE_PARAM_STRIDE, 0xC7400007)              \
  X(ERR_IMG_DEINTERLACE_PROCESS_HANDLE, 0xC7400008)            \
  X(ERR_IMG_DEINTERLACE_PROCESS_INPUT_POINTER, 0xC7400009)     \
  X(ERR_IMG_DEINTERLACE_PROCESS_OUTPUT_POINTER, 0xC740000A)    \
  X(ERR_IMG_DEINTERLACE_CLOSE_HANDLE, 0xC740000B)              \
  X(ERR_IMG_DEINTERLACE_CLOSE_FREE, 0xC740000C)                \
  X(ERR_IMG_DEINTERLACE_SET_PARAM_HANDLE, 0xC740000D)          \
  X(ERR_IMG_DEINTERLACE_GETVERSION_HANDLE, 0xC740000E)         \
  X(ERR_IMG_DEINTERLACE_GETVERSION_POINTER, 0xC740000F)        \
  X(ERR_IMG_DEINTERLACE_GETVERSION_LENGTH, 0xC7400010)         \
  X(ERR_IMG_DEINTERLACE_GETSTATUS_HANDLE, 0xC7400011)          \
  X(ERR_IMG_DEINTERLACE_ANALYZE_ERROR_CODE_HANDLE, 0xC7400012) \
  X(ERR_IMG_DEINTERLACE_MALLOC_FAST_SCRATCH, 0xC7400013)       \
  X(ERR_IMG_DEINTERLACE_GET_DMA_HANDLE, 0xC7400014)            \
  X(ERR_IMG_DEINTERLACE_PARAM_MODE, 0xC7400015)                \
  X(ERR_IMG_DEINTERLACE_FRAME_TYPE, 0xC7400016)                \
  X(ERR_IMG_DEINTERLACE_SELF_GETMEMSIZE_PARAM_POINTER, 0xC7400017)
ORMIX_DEINTERLACE_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_MOTION_DETECT tells whether any of up to 16 regions moved since the picture before. The first picture
 * after open, or after a setparam that changes something, reports no motion.
 *
 *   open, setparam, getstatus   ImgMotionSurveilParam
 *   process                     ImgMotionSurveilInput; any non-null pointer
 *   debug                       "h=vid/enc/motionsurveil" with "pixelth=N" or "areath=N"
 *
 * A sample counts when it changes by more than pixelth, and a region moves with more than areath such
 * samples. Pictures of 720 or 704 by 576 are watched on their first field, at half width.
 *
 * Open answers any bad field with ERR_IMG_SELF_GET_IMG_MEMSIZE; setparam names it.
 */

enum { IMG_MOTION_MAX_REGIONS = 16 };

/* Lies within the picture; no field is negative. */
typedef struct ImgMotionSurveilRegion {
  int16_t top;    /* frame line */
  int16_t left;   /* column */
  int16_t width;  /* pixels */
  int16_t height; /* frame lines */
} ImgMotionSurveilRegion;
ORMIX_ASSERT_SIZE(ImgMotionSurveilRegion, 8);

typedef struct ImgMotionSurveilParam {
  int32_t width;       /* pixels; a multiple of 8, 8 to 12288; at setparam at most the open's */
  int32_t height;      /* frame lines; 1 to 6144; at setparam at most the open's */
  uint32_t yuvType;    /* IMG_YUV_I420 */
  uint32_t imageType;  /* IMG_IMAGE_* */
  int32_t fineTune;    /* -10 to 10; higher is more sensitive */
  int16_t sensitivity; /* 1 to 5; higher is LESS sensitive */
  int16_t regionCount; /* 0 to 16; the record may end after that many regions */
  ImgMotionSurveilRegion regions[IMG_MOTION_MAX_REGIONS];
} ImgMotionSurveilParam;
ORMIX_ASSERT_SIZE(ImgMotionSurveilParam, 152);
ORMIX_ASSERT_OFFSET(ImgMotionSurveilParam, regions, 24);

typedef struct ImgMotionSurveilInput {
  const uint8_t* picture; /* the luma plane, without padding */
  uint8_t* result;        /* one byte: 1 if a region moved, else 0 */
} ImgMotionSurveilInput;
ORMIX_ASSERT_SIZE(ImgMotionSurveilInput, 16);

#define ORMIX_MOTION_DETECT_STATUS(X)                                  \
  X(ERR_IMG_MOTINOSURVEIL_SELF_INIT_POINTER, 0xC1E00001)               \
  X(ERR_IMG_MOTINOSURVEIL_SELF_HANDLE_MEM_MALLOC, 0xC1E00002)          \
  X(ERR_IMG_MOTINOSURVEIL_SELF_STORE_PIC_MEM_MALLOC, 0xC1E00003)       \
  X(ERR_IMG_MOTIONSURVEIL_SELF_WIDTH_ILLEGAL, 0xC1E00004)              \
  X(ERR_IMG_MOTIONSURVEIL_SELF_HEIGHT_ILLEGAL, 0xC1E00005)             \
  X(ERR_IMG_MOTIONSURVEIL_SELF_YUVTYPE_ILLEGAL, 0xC1E00006)            \
  X(ERR_IMG_MOTIONSURVEIL_SELF_SURVEIL_NUM, 0xC1E00007)                \
  X(ERR_IMG_MOTIONSURVEIL_SELF_SURVEIL_AREA, 0xC1E00008)               \
  X(ERR_IMG_MOTIONSURVEIL_SELF_SURVEIL_SENSITIVE, 0xC1E00009)          \
  X(ERR_IMG_MOTIONSURVEIL_SELF_SURVEIL_FINE_TUNE, 0xC1E0000A)          \
  X(ERR_IMG_MOTIONSURVEIL_SELF_INPUT_POINTER, 0xC1E0000B)              \
  X(ERR_IMG_MOTIONSURVEIL_SELF_INPUT_DATA_POINTER, 0xC1E0000C)         \
  X(ERR_IMG_MOTIONSURVEIL_SELF_OUTPUT_DATA_POINTER, 0xC1E0000D)        \
  X(ERR_IMG_MOTIONSURVEIL_SELF_CLOSE_POINTER, 0xC1E0000E)              \
  X(ERR_IMG_MOTIONSURVEIL_SELF_CLOSE_MEM_POINTER, 0xC1E0000F)          \
  X(ERR_IMG_MOTINOSURVEIL_SELF_SETPARAM_POINTER, 0xC1E00010)           \
  X(ERR_IMG_MOTIONSURVEIL_SELF_GET_VERSION_POINTER, 0xC1E00011)        \
  X(ERR_IMG_MOTIONSURVEIL_SELF_GET_VERSION_VERLEN_POINTER, 0xC1E00012) \
  X(ERR_IMG_MOTIONSURVEIL_SELF_VERSION_BUFLEN_TOO_SHORT, 0xC1E00013)   \
  X(ERR_IMG_MOTINOSURVEIL_SELF_STATUS_POINTER, 0xC1E00014)             \
  X(ERR_IMG_MOTINOSURVEIL_SELF_MALLOC_FAST_SCRATCH, 0xC1E00015)        \
  X(ERR_IMG_MOTINOSURVEIL_SELF_GET_DMA_HANDLE, 0xC1E00016)             \
  X(ERR_IMG_MOTINOSURVEIL_SELF_ANALYZE_ERROR_CODE_HANDLE, 0xC1E00017)  \
  X(ERR_IMG_MOTIONSURVEIL_SELF_INTERLACE_ILLEGAL, 0xC1E00018)          \
  X(ERR_IMG_MOTIONSURVEIL_SELF_GETMEMSIZE_PARAM_POINTER, 0xC1E00019)   \
  X(ERR_IMG_MOTIONSURVEIL_SELF_TEMPLATE_IMG_MEM_MALLOC, 0xC1E0001A)    \
  X(ERR_IMG_MOTIONSURVEIL_SELF_FILTER_MEM_MALLOC, 0xC1E0001B)          \
  X(ERR_IMG_MOTINOSURVEIL_SELF_HANDLE_DEBUG, 0xC1E0001C)               \
  X(ERR_IMG_MOTINOSURVEIL_DEBUG_MODULE, 0xC1E0001D)                    \
  X(ERR_IMG_MOTIONSURVEIL_SELF_WIDTH_HEIGHT_OVER_INIT, 0xC1E0001E)
ORMIX_MOTION_DETECT_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_TEMPORAL_FILTER blends a picture in place with the filtered picture before it, the more the less its
 * surroundings changed. It estimates each plane's noise level itself. The first picture is blended with
 * zeros.
 *
 *   open, setparam, getstatus   ImgTemporalFilterParam
 *   process                     ImgTemporalFilterInput; any non-null pointer
 *   debug                       "h=vid/enc/temfilter" with "addnoise=N", which sets strengthStep
 *
 * Setparam accepts no more than the width and the area of the open.
 */

typedef struct ImgTemporalFilterParam {
  uint32_t width;        /* pixels; a positive multiple of 8 */
  uint32_t height;       /* lines; a positive multiple of 8; the unit's memory must stay below 2 GiB */
  uint32_t yStride;      /* at least width; checked but not used */
  uint32_t uvStride;     /* at least width / 2; checked but not used */
  uint32_t strengthStep; /* read as signed, and added to the noise levels (0 to 29) before every picture */
} ImgTemporalFilterParam;
ORMIX_ASSERT_SIZE(ImgTemporalFilterParam, 20);

typedef struct ImgTemporalFilterInput {
  uint8_t* picture; /* contiguous I420 without padding */
} ImgTemporalFilterInput;
ORMIX_ASSERT_SIZE(ImgTemporalFilterInput, 8);

#define ORMIX_TEMPORAL_FILTER_STATUS(X)                           \
  X(ERR_IMG_TEMPORALFILTER_OPEN_HANDLE, 0xC6400001)               \
  X(ERR_IMG_TEMPORALFILTER_OPEN_MALLOC_HANDLE, 0xC6400002)        \
  X(ERR_IMG_TEMPORALFILTER_OPEN_MALLOC_PREFRAME, 0xC6400003)      \
  X(ERR_IMG_TEMPORALFILTER_OPEN_MALLOC_FAST_SCRATCH, 0xC6400004)  \
  X(ERR_IMG_TEMPORALFILTER_OPEN_MALLOC_TEMP_BUF, 0xC6400005)      \
  X(ERR_IMG_TEMPORALFILTER_PARAM_WIDTH, 0xC6400006)               \
  X(ERR_IMG_TEMPORALFILTER_PARAM_HEIGHT, 0xC6400007)              \
  X(ERR_IMG_TEMPORALFILTER_PARAM_STRIDE, 0xC6400008)              \
  X(ERR_IMG_TEMPORALFILTER_PROCESS_HANDLE, 0xC6400009)            \
  X(ERR_IMG_TEMPORALFILTER_PROCESS_INPUT_POINTER, 0xC640000A)     \
  X(ERR_IMG_TEMPORALFILTER_PROCESS_OUTPUT_POINTER, 0xC640000B)    \
  X(ERR_IMG_TEMPORALFILTER_CLOSE_HANDLE, 0xC640000C)              \
  X(ERR_IMG_TEMPORALFILTER_CLOSE_FREE, 0xC640000D)                \
  X(ERR_IMG_TEMPORALFILTER_SET_PARAM_HANDLE, 0xC640000E)          \
  X(ERR_IMG_TEMPORALFILTER_GETVERSION_HANDLE, 0xC640000F)         \
  X(ERR_IMG_TEMPORALFILTER_GETVERSION_POINTER, 0xC6400010)        \
  X(ERR_IMG_TEMPORALFILTER_GETVERSION_LENGTH, 0xC6400011)         \
  X(ERR_IMG_TEMPORALFILTER_GETSTATUS_HANDLE, 0xC6400012)          \
  X(ERR_IMG_TEMPORALFILTER_ANALYZE_ERROR_CODE_HANDLE, 0xC6400013) \
  X(ERR_IMG_TEMPORALFILTER_GETMEMSIZE_PARAM_POINTER, 0xC6400014)  \
  X(ERR_IMG_TEMPORALFILTER_DEBUG_HANDLE, 0xC6400015)              \
  X(ERR_IMG_TEMPORALFILTER_DEBUG_MODULE, 0xC6400016)
ORMIX_TEMPORAL_FILTER_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_HQ3DIIR_FILTER smooths small differences along rows and columns, and then over time where nothing
 * moves. The first picture after open or setparam passes unchanged.
 *
 *   open, setparam, getstatus   ImgHq3dIirFilterParam
 *   process                     ImgPicture input; ImgPicture output (both may be one picture)
 *
 * Both pictures are contiguous I420 without padding, at y. Their strides are checked (multiples of 8, at
 * least the plane's width) but not used. Process fills in strides of 0, and u and v if either is null.
 * Setparam accepts no more than the width and the area of the open.
 */

typedef struct ImgHq3dIirFilterParam {
  int32_t width;            /* pixels; a positive multiple of 8 */
  int32_t height;           /* lines; a positive multiple of 8; the unit's memory must stay below 2 GiB */
  int32_t lumaStrength;     /* 0 to 50 */
  int32_t chromaStrength;   /* 0 to 50 */
  int32_t temporalStrength; /* 0 to 50 */
} ImgHq3dIirFilterParam;
ORMIX_ASSERT_SIZE(ImgHq3dIirFilterParam, 20);

#define ORMIX_HQ3DIIR_FILTER_STATUS(X)                           \
  X(ERR_IMG_HQ3DIIRFILTER_OPEN_HANDLE, 0xC9400001)               \
  X(ERR_IMG_HQ3DIIRFILTER_OPEN_MALLOC_HANDLE, 0xC9400002)        \
  X(ERR_IMG_HQ3DIIRFILTER_OPEN_MALLOC_PREFRAME, 0xC9400003)      \
  X(ERR_IMG_HQ3DIIRFILTER_OPEN_MALLOC_PRELINE, 0xC9400004)       \
  X(ERR_IMG_HQ3DIIRFILTER_OPEN_MALLOC_COEFS_BUF, 0xC9400005)     \
  X(ERR_IMG_HQ3DIIRFILTER_OPEN_MALLOC_COEFS2_BUF, 0xC9400006)    \
  X(ERR_IMG_HQ3DIIRFILTER_PARAM_WIDTH, 0xC9400007)               \
  X(ERR_IMG_HQ3DIIRFILTER_PARAM_HEIGHT, 0xC9400008)              \
  X(ERR_IMG_HQ3DIIRFILTER_PARAM_FILTER_INTENS, 0xC9400009)       \
  X(ERR_IMG_HQ3DIIRFILTER_PROCESS_HANDLE, 0xC940000A)            \
  X(ERR_IMG_HQ3DIIRFILTER_PROCESS_INPUT_POINTER, 0xC940000B)     \
  X(ERR_IMG_HQ3DIIRFILTER_PROCESS_INPUT_STRIDE, 0xC940000C)      \
  X(ERR_IMG_HQ3DIIRFILTER_PROCESS_OUTPUT_POINTER, 0xC940000D)    \
  X(ERR_IMG_HQ3DIIRFILTER_PROCESS_OUTPUT_STRIDE, 0xC940000E)     \
  X(ERR_IMG_HQ3DIIRFILTER_CLOSE_HANDLE, 0xC940000F)              \
  X(ERR_IMG_HQ3DIIRFILTER_CLOSE_FREE, 0xC9400010)                \
  X(ERR_IMG_HQ3DIIRFILTER_SET_PARAM_HANDLE, 0xC9400011)          \
  X(ERR_IMG_HQ3DIIRFILTER_SET_PARAM_WRONG, 0xC9400012)           \
  X(ERR_IMG_HQ3DIIRFILTER_GETVERSION_HANDLE, 0xC9400013)         \
  X(ERR_IMG_HQ3DIIRFILTER_GETVERSION_POINTER, 0xC9400014)        \
  X(ERR_IMG_HQ3DIIRFILTER_GETVERSION_LENGTH, 0xC9400015)         \
  X(ERR_IMG_HQ3DIIRFILTER_GETSTATUS_HANDLE, 0xC9400016)          \
  X(ERR_IMG_HQ3DIIRFILTER_ANALYZE_ERROR_CODE_HANDLE, 0xC9400017) \
  X(ERR_IMG_HQ3DIIRFILTER_GETMEMSIZE_PARAM_POINTER, 0xC9400018)
ORMIX_HQ3DIIR_FILTER_STATUS(ORMIX_STATUS_CONSTANT)

/* The deblocking filter and the cross filter run only inside a video decoder unit, which passes their codes
 * on. ImageUnitAnalyzeErrorCode has no texts for these. */

#define ORMIX_DEBLOCK_STATUS(X)                         \
  X(ERR_IMG_DEBLOCK_OPEN_HANDLE, 0xC2400001)            \
  X(ERR_IMG_DEBLOCK_OPEN_MALLOC, 0xC2400002)            \
  X(ERR_IMG_DEBLOCK_PARAM_WIDTH, 0xC2400003)            \
  X(ERR_IMG_DEBLOCK_PARAM_HEIGHT, 0xC2400004)           \
  X(ERR_IMG_DEBLOCK_PARAM_WIDTH_HEIGHT, 0xC2400005)     \
  X(ERR_IMG_DEBLOCK_PARAM_SRC_STRIDE, 0xC2400006)       \
  X(ERR_IMG_DEBLOCK_PARAM_DST_STRIDE, 0xC2400007)       \
  X(ERR_IMG_DEBLOCK_PROCESS_HANDLE, 0xC2400008)         \
  X(ERR_IMG_DEBLOCK_PROCESS_INPUT_POINTER, 0xC2400009)  \
  X(ERR_IMG_DEBLOCK_PROCESS_OUTPUT_POINTER, 0xC240000A) \
  X(ERR_IMG_DEBLOCK_CLOSE_HANDLE, 0xC240000B)           \
  X(ERR_IMG_DEBLOCK_CLOSE_FREE, 0xC240000C)             \
  X(ERR_IMG_DEBLOCK_SET_PARAM_HANDLE, 0xC240000D)       \
  X(ERR_IMG_DEBLOCK_MALLOC_FAST_SCRATCH, 0xC2400013)    \
  X(ERR_IMG_DEBLOCK_GET_DMA_HANDLE, 0xC2400014)
ORMIX_DEBLOCK_STATUS(ORMIX_STATUS_CONSTANT)

#define ORMIX_CROSS_FILTER_STATUS(X)                         \
  X(ERR_IMG_CROSS_FILTER_OPEN_HANDLE, 0xC3800001)            \
  X(ERR_IMG_CROSS_FILTER_PARAM_WIDTH_HEIGHT, 0xC3800002)     \
  X(ERR_IMG_CROSS_FILTER_PARAM_SRC, 0xC3800003)              \
  X(ERR_IMG_CROSS_FILTER_PARAM_DST, 0xC3800004)              \
  X(ERR_IMG_CROSS_FILTER_OPEN_MALLOC, 0xC3800005)            \
  X(ERR_IMG_CROSS_FILTER_PROCESS_HANDLE, 0xC3800006)         \
  X(ERR_IMG_CROSS_FILTER_PROCESS_INPUT_POINTER, 0xC3800007)  \
  X(ERR_IMG_CROSS_FILTER_PROCESS_OUTPUT_POINTER, 0xC3800008) \
  X(ERR_IMG_CROSS_FILTER_CLOSE_HANDLE, 0xC3800009)           \
  X(ERR_IMG_CROSS_FILTER_CLOSE_FREE, 0xC380000A)             \
  X(ERR_IMG_CROSS_FILTER_SETPARAM_HANDLE, 0xC380000B)        \
  X(ERR_IMG_CROSS_FILTER_MALLOC_FAST_SCRATCH, 0xC3800011)    \
  X(ERR_IMG_CROSS_FILTER_GET_DMA_HANDLE, 0xC3800012)
ORMIX_CROSS_FILTER_STATUS(ORMIX_STATUS_CONSTANT)

#endif
