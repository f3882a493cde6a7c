/* Drawing over pictures: banners, logos and watermarks. */
#ifndef ORMIX_OVERLAY_H
#define ORMIX_OVERLAY_H

#include "ormix/ormix.h"
#include "ormix/picture.h"

/* IMG_BANNER draws one rectangle of one colour, opaque or blended, in full range.
 *
 *   open, setparam, getstatus   ImgBannerParam
 *   process                     ImgBannerPicture; any non-null pointer
 */

/* The rectangle counts in a reference frame. Where that is larger than the background, the rectangle is
 * divided by the whole part of their ratio. It is then cut at the background's edges and rounded down to even
 * numbers. */
typedef struct ImgBannerParam {
  int32_t fgWidth;     /* at least 1 */
  int32_t fgHeight;    /* at least 1 */
  int32_t fgTop;       /* 0 to bgHeight - 1, before it is divided */
  int32_t fgLeft;      /* 0 to bgWidth - 1, before it is divided */
  int32_t fgRefWidth;  /* of the reference frame; at least 1 */
  int32_t fgRefHeight; /* at least 1 */
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t alpha;          /* 0 draws nothing, 255 is opaque, and values between blend */
  int32_t bgWidth;        /* pixels; at least 1 */
  int32_t bgHeight;       /* frame lines; at least 1 */
  uint32_t imageType;     /* any of the three */
  uint32_t interlaceMode; /* neither read nor written */
  uint32_t yuvType;       /* IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_UYVY or IMG_YUV_YUYV */
} ImgBannerParam;
ORMIX_ASSERT_SIZE(ImgBannerParam, 48);

typedef struct ImgBannerPicture {
  uint8_t* picture; /* contiguous, without padding */
} ImgBannerPicture;
ORMIX_ASSERT_SIZE(ImgBannerPicture, 8);

#define ORMIX_BANNER_STATUS(X)                            \
  X(ERR_IMG_BANNER_OPEN_POINTER, 0xC1400023)              \
  X(ERR_IMG_BANNER_PROCESS_POINTER, 0xC1400024)           \
  X(ERR_IMG_BANNER_PROCESS_PRIVATE_POINTER, 0xC1400025)   \
  X(ERR_IMG_BANNER_CLOSE_HANDLE, 0xC1400026)              \
  X(ERR_IMG_BANNER_CLOSE_MEMHANDLE, 0xC1400027)           \
  X(ERR_IMG_BANNER_SETPARAM_POINTER, 0xC1400028)          \
  X(ERR_IMG_BANNER_VER_POINTER, 0xC1400029)               \
  X(ERR_IMG_BANNER_DATA_POINTER, 0xC140002A)              \
  X(ERR_IMG_BANNER_BG_WIDTH, 0xC140002B)                  \
  X(ERR_IMG_BANNER_BG_HEIGHT, 0xC140002C)                 \
  X(ERR_IMG_BANNER_YUVTYPE, 0xC140002D)                   \
  X(ERR_IMG_BANNER_IMAGETYPE, 0xC140002E)                 \
  X(ERR_IMG_BANNER_FG_WIDTH_HEIGHT, 0xC140002F)           \
  X(ERR_IMG_BANNER_FG_REFHEIGHT, 0xC1400030)              \
  X(ERR_IMG_BANNER_FG_REFWIDTH, 0xC1400031)               \
  X(ERR_IMG_BANNER_FG_TOP, 0xC1400032)                    \
  X(ERR_IMG_BANNER_FG_LEFT, 0xC1400033)                   \
  X(ERR_IMG_BANNER_BUFFERLEN, 0xC1400034)                 \
  X(ERR_IMG_BANNER_MALLOC_MEMORY, 0xC1400035)             \
  X(ERR_IMG_BANNER_FREE_MEMORY, 0xC1400036)               \
  X(ERR_IMG_BANNER_STATUS_INPUT_POINTER, 0xC1400037)      \
  X(ERR_IMG_BANNER_MALLOC_FAST_SCRATCH, 0xC1400038)       \
  X(ERR_IMG_BANNER_GET_DMA_HANDLE, 0xC1400039)            \
  X(ERR_IMG_BANNER_ANALYZE_ERROR_CODE_HANDLE, 0xC140003A) \
  X(ERR_IMG_BANNER_END, 0xC140003B)
ORMIX_BANNER_STATUS(ORMIX_STATUS_CONSTANT)

#endif
