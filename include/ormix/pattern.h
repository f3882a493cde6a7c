/* Test patterns. */
#ifndef ORMIX_PATTERN_H
#define ORMIX_PATTERN_H

#include "ormix/ormix.h"
#include "ormix/picture.h"

enum {
  IMG_PATTERN_TEST_CARD = 1, /* 720 x 576 I420 only; a field pair without padding, whatever the strides */
  IMG_PATTERN_BARS = 2,      /* white, yellow, blue, green, maroon, red, magenta, black */
  IMG_PATTERN_SOLID = 3,
  IMG_PATTERN_BARS_2 = 4 /* white, yellow, cyan, green, magenta, red, blue, black */
};

/* IMG_RENOVATION draws a pattern over a whole picture.
 *
 *   open, setparam, getstatus   ImgRenovationParam
 *   process                     ImgPicture; any non-null pointer
 *
 * The picture's yStride counts pixels, also for UYVY. An I420 picture is completed, in the caller's record;
 * with u and v given, a uvStride of 0 means width / 2. */

typedef struct ImgRenovationParam {
  uint32_t pattern;   /* IMG_PATTERN_* */
  uint32_t width;     /* pixels; even, 2 to 12288; for bars a multiple of 16 */
  uint32_t height;    /* lines; even, 2 to 12288 */
  uint32_t yuvType;   /* IMG_YUV_I420 or IMG_YUV_UYVY */
  uint32_t interlace; /* 1 or 2; no pattern depends on it */
  uint32_t red;       /* the solid colour; 0 to 255 each */
  uint32_t green;
  uint32_t blue;
  uint32_t reserved; /* kept for getstatus */
} ImgRenovationParam;
ORMIX_ASSERT_SIZE(ImgRenovationParam, 36);

#define ORMIX_RENOVATION_STATUS(X)                           \
  X(ERR_IMG_RENOVATION_OPEN_INPUT_HANDLE, 0xC8000001)        \
  X(ERR_IMG_RENOVATION_OPEN_INPUT_PARAM, 0xC8000002)         \
  X(ERR_IMG_RENOVATION_OPEN_INPUT_MEMHANDLE, 0xC8000003)     \
  X(ERR_IMG_RENOVATION_OPEN_MALLOC, 0xC8000004)              \
  X(ERR_IMG_RENOVATION_OPEN_MALLOC_FAST_SCRATCH, 0xC8000005) \
  X(ERR_IMG_RENOVATION_OPEN_GET_DMA_HANDLE, 0xC8000006)      \
  X(ERR_IMG_RENOVATION_WIDTH, 0xC8000007)                    \
  X(ERR_IMG_RENOVATION_HEIGHT, 0xC8000008)                   \
  X(ERR_IMG_RENOVATION_PATTERNTYPE, 0xC8000009)              \
  X(ERR_IMG_RENOVATION_SRCTYPE, 0xC800000A)                  \
  X(ERR_IMG_RENOVATION_INTERLACE, 0xC800000B)                \
  X(ERR_IMG_RENOVATION_RGBVALUE, 0xC800000C)                 \
  X(ERR_IMG_RENOVATION_WIDTH_HEIGHT_GLOBOSITY, 0xC800000D)   \
  X(ERR_IMG_RENOVATION_SETPARAM_INPUT_HANDLE, 0xC800000E)    \
  X(ERR_IMG_RENOVATION_SETPARAM_INPUT_PARAM, 0xC800000F)     \
  X(ERR_IMG_RENOVATION_PROCESS_INPUT_HANDLE, 0xC8000010)     \
  X(ERR_IMG_RENOVATION_PROCESS_INPUT_PARAM, 0xC8000011)      \
  X(ERR_IMG_RENOVATION_PROCESS_OUTPUT_PARAM, 0xC8000012)     \
  X(ERR_IMG_RENOVATION_PROCESS_INPUT_BUFF, 0xC8000013)       \
  X(ERR_IMG_RENOVATION_PROCESS_OUTPUT_BUFF, 0xC8000014)      \
  X(ERR_IMG_RENOVATION_PROCESS_SRC_STRIDE, 0xC8000015)       \
  X(ERR_IMG_RENOVATION_PROCESS_DST_STRIDE, 0xC8000016)       \
  X(ERR_IMG_RENOVATION_GETVERSION_INPUT_BUFFER, 0xC8000017)  \
  X(ERR_IMG_RENOVATION_GETVERSION_BUFFERLEN, 0xC8000018)     \
  X(ERR_IMG_RENOVATION_CLOSE_INPUT_HANDLE, 0xC8000019)       \
  X(ERR_IMG_RENOVATION_CLOSE_INPUT_MEMHANDLE, 0xC800001A)    \
  X(ERR_IMG_RENOVATION_CLOSE_FREE, 0xC800001B)               \
  X(ERR_IMG_RENOVATION_GETSTATUS_INPUT_HANDLE, 0xC800001C)   \
  X(ERR_IMG_RENOVATION_GETSTATUS_INPUT_PARAM, 0xC800001D)    \
  X(ERR_IMG_RENOVATION_ANDTF_ANALYZECODE_HANDLE, 0xC800001E) \
  X(ERR_IMG_RENOVATION_END, 0xC800001F)
ORMIX_RENOVATION_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_GENERATE_IMAGE draws the test card or bars into one contiguous I420 buffer. It passes on the codes of
 * IMG_RENOVATION, and checks the size while it sizes its memory (see ImageUnitOpen).
 *
 *   open, setparam, getstatus   ImgGenerateImageParam
 *   process                     the address of the buffer's pointer; any non-null pointer
 */

typedef struct ImgGenerateImageParam {
  uint32_t pattern; /* IMG_PATTERN_*, but not IMG_PATTERN_SOLID */
  uint32_t width;   /* as in ImgRenovationParam */
  uint32_t height;
} ImgGenerateImageParam;
ORMIX_ASSERT_SIZE(ImgGenerateImageParam, 12);

#define ORMIX_GENERATE_IMAGE_STATUS(X)                                   \
  X(ERR_IMG_GENERATE_IMAGE_OPEN_PARAM_POINTER, 0xC3400001)               \
  X(ERR_IMG_GENERATE_IMAGE_OPEN_WIDTH_HEIGHT_GLOBOSITY, 0xC3400002)      \
  X(ERR_IMG_GENERATE_IMAGE_OPEN_WIDTH_HEIGHT_RAINBOW, 0xC3400003)        \
  X(ERR_IMG_GENERATE_IMAGE_OPEN_PATTER_TYPE, 0xC3400004)                 \
  X(ERR_IMG_GENERATE_IMAGE_OPEN_MALLOC, 0xC3400005)                      \
  X(ERR_IMG_GENERATE_IMAGE_PROCESS_HANDLE, 0xC3400006)                   \
  X(ERR_IMG_GENERATE_IMAGE_PROCESS_IN_OUT_HANDLE, 0xC3400007)            \
  X(ERR_IMG_GENERATE_IMAGE_PROCESS_INPUT_POINTER, 0xC3400008)            \
  X(ERR_IMG_GENERATE_IMAGE_CLOSE_HANDLE, 0xC3400009)                     \
  X(ERR_IMG_GENERATE_IMAGE_CLOSE_FREE, 0xC340000A)                       \
  X(ERR_IMG_GENERATE_IMAGE_SET_PARAM_HANDLE, 0xC340000B)                 \
  X(ERR_IMG_GENERATE_IMAGE_SET_PARAM_WIDTH_HEIGHT_GLOBOSITY, 0xC340000C) \
  X(ERR_IMG_GENERATE_IMAGE_SET_PARAM_WIDTH_HEIGHT_RAINBOW, 0xC340000D)   \
  X(ERR_IMG_GENERATE_IMAGE_SET_PARAM_PATTER_TYPE, 0xC340000E)            \
  X(ERR_IMG_GENERATE_IMAGE_GET_STATUS_HANDLE, 0xC340000F)                \
  X(ERR_IMG_GENERATE_IMAGE_GETVERSION_HANDLE, 0xC3400010)                \
  X(ERR_IMG_GENERATE_IMAGE_GETVERSION_POINTER, 0xC3400011)               \
  X(ERR_IMG_GENERATE_IMAGE_GETVERSION_LENGTH, 0xC3400012)                \
  X(ERR_IMG_GENERATE_IMAGE_ANALYZECODE_HANDLE, 0xC3400013)               \
  X(ERR_IMG_GENERATE_IMAGE_FAST_SCRATCH, 0xC3400014)                     \
  X(ERR_IMG_GENERATE_IMAGE_DMA_HANDLE, 0xC3400015)                       \
  X(ERR_IMG_GENERATE_IMAGE_GETMEMSIZE_PARAM_POINTER, 0xC3400016)         \
  X(ERR_IMG_GENERATE_IMAGE_GETMEMSIZE_PATTER_TYPE, 0xC3400017)           \
  X(ERR_IMG_GENERATE_IMAGE_GETMEMSIZE_WIDTH, 0xC3400018)                 \
  X(ERR_IMG_GENERATE_IMAGE_GETMEMSIZE_HEIGHT, 0xC3400019)
ORMIX_GENERATE_IMAGE_STATUS(ORMIX_STATUS_CONSTANT)

#endif
