/* Composing pictures: layouts, scaled layouts, paste and pixelation. */
#ifndef ORMIX_COMPOSE_H
#define ORMIX_COMPOSE_H

#include "ormix/ormix.h"
#include "ormix/picture.h"

/* IMG_MOSAIC pixelates windows of a picture: each block takes the luma of its top-left pixel.
 *
 *   open, setparam, getstatus   ImgMosaicParam
 *   process                     ImgBufferPair (both may be one buffer); any non-null pointer
 */

enum { IMG_MOSAIC_MAX_WINDOWS = 32 };

typedef struct ImgMosaicWindow {
  int32_t x;           /* left column, from 0 */
  int32_t y;           /* top frame line, from 0 */
  int32_t width;       /* pixels; x + width is at most yStride */
  int32_t height;      /* frame lines; y + height is at most the picture's height */
  int32_t granularity; /* side of a block, from 1 to the smaller of width and height */
} ImgMosaicWindow;
ORMIX_ASSERT_SIZE(ImgMosaicWindow, 20);

typedef struct ImgMosaicParam {
  int32_t width;                                   /* pixels; even, 2 to 12288 */
  int32_t height;                                  /* frame lines; even, 2 to 6144 */
  int32_t yStride;                                 /* pixels; at least width */
  int32_t uvStride;                                /* yStride / 2, for either yuv type */
  uint32_t yuvType;                                /* IMG_YUV_I420 or IMG_YUV_UYVY */
  uint32_t imageType;                              /* IMG_IMAGE_FRAME or IMG_IMAGE_FIELD_PAIR */
  int32_t windowCount;                             /* 0 to 32; the record may end after that many windows */
  ImgMosaicWindow windows[IMG_MOSAIC_MAX_WINDOWS]; /* pixelated in this order; they may overlap */
} ImgMosaicParam;
ORMIX_ASSERT_SIZE(ImgMosaicParam, 668);

#define ORMIX_MOSAIC_STATUS(X)                                                        \
  X(ERR_IMG_MOSAIC_SELF_INIT_POINTER, 0xC2200001)                                     \
  X(ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_LEFT_MINUS_ZERO, 0xC2200002)                     \
  X(ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_WIDTH_MINUS_ZERO, 0xC2200003)                    \
  X(ERR_IMG_MOSAIC_SELF_INIT_GRANULARITY_EXCESS_WINDOWS_WIDTH, 0xC2200004)            \
  X(ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_WIDTH_PLUS_LEFT_EXCESS_Y_STRIDE, 0xC2200005)     \
  X(ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_TOP_MINUS_ZERO, 0xC2200006)                      \
  X(ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_HEIGHT_MINUS_ZERO, 0xC2200007)                   \
  X(ERR_IMG_MOSAIC_SELF_INIT_GRANULARITY_EXCESS_WINDOWS_HEIGHT, 0xC2200008)           \
  X(ERR_IMG_MOSAIC_SELF_INIT_WINDOWS_TOP_PLUS_HEIGHT_EXCESS_IMAGE_HEIGHT, 0xC2200009) \
  X(ERR_IMG_MOSAIC_SELF_INIT_IMAGE_WIDTH_ILLEGAL, 0xC220000A)                         \
  X(ERR_IMG_MOSAIC_SELF_INIT_IMAGE_HEIGHT_ILLEGAL, 0xC220000B)                        \
  X(ERR_IMG_MOSAIC_SELF_INIT_YSTRIDE_ILLEGAL, 0xC220000C)                             \
  X(ERR_IMG_MOSAIC_SELF_INIT_UVSTRIDE_ILLEGAL, 0xC220000D)                            \
  X(ERR_IMG_MOSAIC_SELF_INIT_YUVTYPE_ILLEGAL, 0xC220000E)                             \
  X(ERR_IMG_MOSAIC_SELF_INIT_HANDLE_MEM_MALLOC_ERROR, 0xC220000F)                     \
  X(ERR_IMG_MOSAIC_SELF_INIT_IMAGETYPE_ILLEGAL, 0xC2200010)                           \
  X(ERR_IMG_MOSAIC_SELF_INIT_MOSAIC_NUM_ILLEGAL, 0xC2200011)                          \
  X(ERR_IMG_MOSAIC_SELF_SETPARAM_POINTER, 0xC2200012)                                 \
  X(ERR_IMG_MOSAIC_SELF_CLOSE_POINTER, 0xC2200013)                                    \
  X(ERR_IMG_MOSAIC_SELF_CLOSE_MEM_POINTER, 0xC2200014)                                \
  X(ERR_IMG_MOSAIC_SELF_GET_VERSION_POINTER, 0xC2200015)                              \
  X(ERR_IMG_MOSAIC_SELF_GET_VERSION_VERLEN_POINTER, 0xC2200016)                       \
  X(ERR_IMG_MOSAIC_SELF_VERSION_BUFLEN_TOO_SHORT, 0xC2200017)                         \
  X(ERR_IMG_MOSAIC_SELF_INPUT_POINTER, 0xC2200018)                                    \
  X(ERR_IMG_MOSAIC_SELF_INPUT_DATA_POINTER, 0xC2200019)                               \
  X(ERR_IMG_MOSAIC_SELF_OUTPUT_DATA_POINTER, 0xC220001A)                              \
  X(ERR_IMG_MOSAIC_SELF_STATUS_POINTER, 0xC220001B)                                   \
  X(ERR_IMG_MOSAIC_MALLOC_FAST_SCRATCH, 0xC220001C)                                   \
  X(ERR_IMG_MOSAIC_GET_DMA_HANDLE, 0xC220001D)                                        \
  X(ERR_IMG_MOSAIC_SELF_ANALYZE_ERROR_CODE_HANDLE, 0xC220001E)
ORMIX_MOSAIC_STATUS(ORMIX_STATUS_CONSTANT)

#endif
