/* Converting between formats and television standards: PAL and NTSC, 16:9, the D1 split, YUV and RGB. */
#ifndef ORMIX_CONVERT_H
#define ORMIX_CONVERT_H

#include "ormix/ormix.h"
#include "ormix/picture.h"

/* Tv formats. */
enum {
  IMG_TV_NTSC = 'N', /* 480 lines */
  IMG_TV_PAL = 'P'   /* 576 lines */
};

/* IMG_PN_CHANGE turns a D1 picture of 480 lines into one of 576 by adding 48 black lines (Y 16) above and
 * below, or the other way by dropping them. Nothing is scaled. UYVY pictures go both ways, in one buffer or
 * two. I420 pictures go from 480 to 576 lines only in two buffers, and from 576 to 480 only in one.
 *
 *   open, setparam, getstatus   ImgPnChangeParam
 *   process                     ImgPnChangeBuffers; any non-null pointer
 */

enum { IMG_PN_TWO_BUFFERS = 0, IMG_PN_ONE_BUFFER = 1 };

/* Both pictures are contiguous and have no padding, and the output has the structure of the input. */
typedef struct ImgPnChangeParam {
  int32_t srcWidth;      /* pixels; 720 or 704 */
  int32_t srcHeight;     /* the lines of srcTvFormat */
  int32_t srcYStride;    /* pixels; I420: srcWidth; UYVY: at least srcWidth, and not used */
  int32_t srcUvStride;   /* I420: srcYStride / 2; UYVY: not read */
  uint32_t srcYuvType;   /* IMG_YUV_I420 or IMG_YUV_UYVY */
  uint32_t srcImageType; /* IMG_IMAGE_FRAME; for I420 also IMG_IMAGE_FIELD_PAIR */
  uint8_t srcTvFormat;   /* IMG_TV_NTSC or IMG_TV_PAL */
  int32_t dstWidth;      /* srcWidth */
  int32_t dstHeight;     /* the lines of dstTvFormat */
  int32_t dstYStride;  /* pixels; I420 in two buffers: dstWidth; otherwise at least dstWidth, and not used */
  int32_t dstUvStride; /* I420: dstYStride / 2; UYVY: not read */
  uint32_t dstYuvType; /* srcYuvType */
  uint32_t dstImageType; /* checked as srcImageType is, and not used */
  uint8_t dstTvFormat;   /* the other tv format */
  uint8_t bufferUse;     /* IMG_PN_TWO_BUFFERS, or IMG_PN_ONE_BUFFER: the output may overwrite the input */
} ImgPnChangeParam;
ORMIX_ASSERT_SIZE(ImgPnChangeParam, 56);
ORMIX_ASSERT_OFFSET(ImgPnChangeParam, dstWidth, 28);
ORMIX_ASSERT_OFFSET(ImgPnChangeParam, bufferUse, 53);

typedef ImgBufferPair ImgPnChangeBuffers;

#define ORMIX_PNCHANGE_STATUS(X)                                            \
  X(ERR_IMG_PNCHANGE_SELF_INIT_POINTER, 0xC2A00001)                         \
  X(ERR_IMG_PNCHANGE_SELF_HANDLE_MEM_MALLOC, 0xC2A00002)                    \
  X(ERR_IMG_PNCHANGE_SELF_SRCWIDTH_UNEQUAL_TO_D1_WIDTH, 0xC2A00003)         \
  X(ERR_IMG_PNCHANGE_SELF_DSTWIDTH_UNEQUAL_TO_D1_WIDTH, 0xC2A00004)         \
  X(ERR_IMG_PNCHANGE_SELF_SRCHEIGHT_UNEQUAL_TO_D1_HEIGHT, 0xC2A00005)       \
  X(ERR_IMG_PNCHANGE_SELF_DSTHEIGHT_UNEQUAL_TO_D1_HEIGHT, 0xC2A00006)       \
  X(ERR_IMG_PNCHANGE_SELF_SRCYSTRIDE_ILLEGAL, 0xC2A00007)                   \
  X(ERR_IMG_PNCHANGE_SELF_SRCUVSTRIDE_ILLEGAL, 0xC2A00008)                  \
  X(ERR_IMG_PNCHANGE_SELF_DSTYSTRIDE_ILLEGAL, 0xC2A00009)                   \
  X(ERR_IMG_PNCHANGE_SELF_DSTUVSTRIDE_ILLEGAL, 0xC2A0000A)                  \
  X(ERR_IMG_PNCHANGE_SELF_SRCYUVTYPE_UNEQUAL_TO_DSTYUVTYPE, 0xC2A0000B)     \
  X(ERR_IMG_PNCHANGE_SELF_SRCYUVTYPE_ILLEGAL, 0xC2A0000C)                   \
  X(ERR_IMG_PNCHANGE_SELF_DSTYUVTYPE_ILLEGAL, 0xC2A0000D)                   \
  X(ERR_IMG_PNCHANGE_SELF_SRCIMAGETYPE_UNEQUAL_TO_FIELD_FORMAT, 0xC2A0000E) \
  X(ERR_IMG_PNCHANGE_SELF_DSTIMAGETYPE_UNEQUAL_TO_FIELD_FORMAT, 0xC2A0000F) \
  X(ERR_IMG_PNCHANGE_SELF_SRCTVFORMAT_EQUAL_TO_DSTTVFORMAT, 0xC2A00010)     \
  X(ERR_IMG_PNCHANGE_SELF_SRCTVFORMAT_ILLEGAL, 0xC2A00011)                  \
  X(ERR_IMG_PNCHANGE_SELF_DSTTVFORMAT_ILLEGAL, 0xC2A00012)                  \
  X(ERR_IMG_PNCHANGE_SELF_BUFFER_USE_ILLEGAL, 0xC2A00013)                   \
  X(ERR_IMG_PNCHANGE_SELF_YUV422_ONE_BUFFER_P_TO_N_UNREALIZED, 0xC2A00014)  \
  X(ERR_IMG_PNCHANGE_SELF_YUV420_ONE_BUFFER_N_TO_P_UNREALIZED, 0xC2A00015)  \
  X(ERR_IMG_PNCHANGE_SELF_YUV420_TWO_BUFFER_P_TO_N_UNREALIZED, 0xC2A00016)  \
  X(ERR_IMG_PNCHANGE_SELF_INPUT_POINTER, 0xC2A00017)                        \
  X(ERR_IMG_PNCHANGE_SELF_INPUT_DATA_POINTER, 0xC2A00018)                   \
  X(ERR_IMG_PNCHANGE_SELF_OUTPUT_DATA_POINTER, 0xC2A00019)                  \
  X(ERR_IMG_PNCHANGE_SELF_CLOSE_POINTER, 0xC2A0001A)                        \
  X(ERR_IMG_PNCHANGE_SELF_CLOSE_MEM_POINTER, 0xC2A0001B)                    \
  X(ERR_IMG_PNCHANGE_SELF_SETPARAM_POINTER, 0xC2A0001C)                     \
  X(ERR_IMG_PNCHANGE_SELF_GET_VERSION_POINTER, 0xC2A0001D)                  \
  X(ERR_IMG_PNCHANGE_SELF_GET_VERSION_VERLEN_POINTER, 0xC2A0001E)           \
  X(ERR_IMG_PNCHANGE_SELF_VERSION_BUFLEN_TOO_SHORT, 0xC2A0001F)             \
  X(ERR_IMG_PNCHANGE_SELF_STATUS_POINTER, 0xC2A00020)                       \
  X(ERR_IMG_PNCHANGE_SELF_MALLOC_FAST_SCRATCH, 0xC2A00021)                  \
  X(ERR_IMG_PNCHANGE_SELF_GET_DMA_HANDLE, 0xC2A00022)                       \
  X(ERR_IMG_PNCHANGE_SELF_ANALYZE_ERROR_CODE_HANDLE, 0xC2A00023)
ORMIX_PNCHANGE_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_ADAPT_16vs9 changes the aspect of a D1 picture in place. A UYVY frame has its middle three quarters
 * stretched over the full height. An I420 field pair is squeezed to three quarters of its width, between
 * black bars (Y 1).
 *
 *   open, setparam, getstatus   ImgAdapt16vs9Param
 *   process                     ImgAdapt16vs9Buffers; any non-null pointer
 */

typedef struct ImgAdapt16vs9Param {
  int32_t width;      /* pixels; 720 */
  int32_t height;     /* 576 or 480; for I420, the lines of tvFormat */
  uint32_t imageType; /* UYVY: IMG_IMAGE_FRAME; I420: IMG_IMAGE_FIELD_PAIR */
  uint32_t yuvType;   /* IMG_YUV_I420 or IMG_YUV_UYVY */
  uint8_t tvFormat;   /* IMG_TV_NTSC or IMG_TV_PAL */
} ImgAdapt16vs9Param;
ORMIX_ASSERT_SIZE(ImgAdapt16vs9Param, 20);

typedef struct ImgAdapt16vs9Buffers {
  uint8_t* picture; /* contiguous, without padding */
} ImgAdapt16vs9Buffers;
ORMIX_ASSERT_SIZE(ImgAdapt16vs9Buffers, 8);

#define ORMIX_ADAPT_16VS9_STATUS(X)                                   \
  X(ERR_IMG_ADAPT_16VS9_SELF_INIT_POINTER, 0xC4200001)                \
  X(ERR_IMG_ADAPT_16VS9_SELF_WIDTH_ILLEGAL, 0xC4200002)               \
  X(ERR_IMG_ADAPT_16VS9_SELF_HEIGHT_ILLEGAL, 0xC4200003)              \
  X(ERR_IMG_ADAPT_16VS9_SELF_YUVTYPE_ILLEGAL, 0xC4200004)             \
  X(ERR_IMG_ADAPT_16VS9_SELF_IMAGETYPE_ILLEGAL, 0xC4200005)           \
  X(ERR_IMG_ADAPT_16VS9_SELF_YUV422_MISMATCH_FRAMEFORMAT, 0xC4200006) \
  X(ERR_IMG_ADAPT_16VS9_SELF_YUV420_MISMATCH_FIELDFORMAT, 0xC4200007) \
  X(ERR_IMG_ADAPT_16VS9_SELF_TVFORMAT_ILLEGAL, 0xC4200008)            \
  X(ERR_IMG_ADAPT_16VS9_SELF_HANDLE_MEM_MALLOC, 0xC4200009)           \
  X(ERR_IMG_ADAPT_16VS9_SELF_INPUT_POINTER, 0xC420000A)               \
  X(ERR_IMG_ADAPT_16VS9_SELF_INPUT_DATA_POINTER, 0xC420000B)          \
  X(ERR_IMG_ADAPT_16VS9_SELF_CLOSE_POINTER, 0xC420000C)               \
  X(ERR_IMG_ADAPT_16VS9_SELF_CLOSE_MEM_POINTER, 0xC420000D)           \
  X(ERR_IMG_ADAPT_16VS9_SELF_SETPARAM_POINTER, 0xC420000E)            \
  X(ERR_IMG_ADAPT_16VS9_SELF_GET_VERSION_POINTER, 0xC420000F)         \
  X(ERR_IMG_ADAPT_16VS9_SELF_GET_VERSION_VERLEN_POINTER, 0xC4200010)  \
  X(ERR_IMG_ADAPT_16VS9_SELF_VERSION_BUFLEN_TOO_SHORT, 0xC4200011)    \
  X(ERR_IMG_ADAPT_16VS9_SELF_STATUS_POINTER, 0xC4200012)              \
  X(ERR_IMG_ADAPT_16VS9_MALLOC_FAST_SCRATCH, 0xC4200013)              \
  X(ERR_IMG_ADAPT_16VS9_GET_DMA_HANDLE, 0xC4200014)                   \
  X(ERR_IMG_ADAPT_16VS9_ANALYZE_ERROR_CODE_HANDLE, 0xC4200015)
ORMIX_ADAPT_16VS9_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_YUV422_SPLIT cuts a UYVY D1 frame into four I420 CIF pictures: columns 8 to 359 and 360 to 711 of the
 * first field, then the same of the second. A pair of lines takes the chroma of its first line.
 *
 *   open, setparam, getstatus   ImgD1SplitParam
 *   process                     ImgD1SplitBuffers; any non-null pointer
 */

enum { IMG_D1_SPLIT_OUTPUTS = 4 };

typedef struct ImgD1SplitSize {
  uint32_t width;  /* pixels; 352 */
  uint32_t height; /* 288 or 240, and at most half the input's; 240 of 288 lines are the upper ones */
} ImgD1SplitSize;
ORMIX_ASSERT_SIZE(ImgD1SplitSize, 8);

typedef struct ImgD1SplitParam {
  uint32_t inputWidth;  /* pixels; 720 */
  uint32_t inputHeight; /* 576 or 480 */
  ImgD1SplitSize outputs[IMG_D1_SPLIT_OUTPUTS];
} ImgD1SplitParam;
ORMIX_ASSERT_SIZE(ImgD1SplitParam, 40);

/* All five pictures are contiguous and have no padding. */
typedef struct ImgD1SplitBuffers {
  const uint8_t* input;
  uint8_t* outputs[IMG_D1_SPLIT_OUTPUTS];
} ImgD1SplitBuffers;
ORMIX_ASSERT_SIZE(ImgD1SplitBuffers, 40);

#define ORMIX_D1_SPLIT_STATUS(X)                             \
  X(ERR_IMG_D1_SPLIT_OPEN_INPUT_HANDLE, 0xC1000047)          \
  X(ERR_IMG_D1_SPLIT_OPEN_INPUT_PARAM, 0xC1000048)           \
  X(ERR_IMG_D1_SPLIT_OPEN_INPUT_MEMHANDLE, 0xC1000049)       \
  X(ERR_IMG_D1_SPLIT_OPEN_INPUT_IMG_SIZE, 0xC100004A)        \
  X(ERR_IMG_D1_SPLIT_OPEN_OUTPUT_IMG_WIDTH, 0xC100004B)      \
  X(ERR_IMG_D1_SPLIT_OPEN_OUTPUT_IMG_HEIGHT, 0xC100004C)     \
  X(ERR_IMG_D1_SPLIT_OPEN_MALLOC, 0xC100004D)                \
  X(ERR_IMG_D1_SPLIT_SETPARAM_INPUT_HANDLE, 0xC100004E)      \
  X(ERR_IMG_D1_SPLIT_SETPARAM_INPUT_PARAM, 0xC100004F)       \
  X(ERR_IMG_D1_SPLIT_SETPARAM_INPUT_IMG_SIZE, 0xC1000050)    \
  X(ERR_IMG_D1_SPLIT_SETPARAM_OUTPUT_IMG_WIDTH, 0xC1000051)  \
  X(ERR_IMG_D1_SPLIT_SETPARAM_OUTPUT_IMG_HEIGHT, 0xC1000052) \
  X(ERR_IMG_D1_SPLIT_PROCESS_INPUT_HANDLE, 0xC1000053)       \
  X(ERR_IMG_D1_SPLIT_PROCESS_INPUT_PARAM, 0xC1000054)        \
  X(ERR_IMG_D1_SPLIT_PROCESS_OUTPUT_PARAM, 0xC1000055)       \
  X(ERR_IMG_D1_SPLIT_PROCESS_INPUT_BUFF, 0xC1000056)         \
  X(ERR_IMG_D1_SPLIT_PROCESS_OUTPUT_BUFF, 0xC1000057)        \
  X(ERR_IMG_D1_SPLIT_GETVERSION_INPUT_BUFFER, 0xC1000058)    \
  X(ERR_IMG_D1_SPLIT_GETVERSION_BUFFERLEN, 0xC1000059)       \
  X(ERR_IMG_D1_SPLIT_CLOSE_INPUT_HANDLE, 0xC100005A)         \
  X(ERR_IMG_D1_SPLIT_CLOSE_INPUT_MEMHANDLE, 0xC100005B)      \
  X(ERR_IMG_D1_SPLIT_CLOSE_FREE, 0xC100005C)                 \
  X(ERR_IMG_D1_SPLIT_GETSTATUS_INPUT_HANDLE, 0xC100005D)     \
  X(ERR_IMG_D1_SPLIT_GETSTATUS_INPUT_PARAM, 0xC100005E)      \
  X(ERR_IMG_D1_SPLIT_FAST_SCRATCH_MEM_MALLOC, 0xC100005F)    \
  X(ERR_IMG_D1_SPLIT_GET_DMA_HANDLE, 0xC1000060)             \
  X(ERR_IMG_D1_SPLIT_ANDTF_ANALYZECODE_HANDLE, 0xC1000061)   \
  X(ERR_IMG_D1_SPLIT_END, 0xC1000062)
ORMIX_D1_SPLIT_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_YUV420_TO_RGB converts a window of a studio-range BT.601 I420 picture into the same place of an RGB
 * picture of the same size. Results are rounded down, so Y 235 gives 254. The RGB lines have no padding, and
 * the last comes first unless an option says otherwise.
 *
 *   open, setparam, getstatus   ImgYuv420ToRgbParam
 *   process                     ImgYuv420ToRgbBuffers; ImgYuv420ToRgbOptions
 */

/* Blocks of 2 by 2 pixels share their chroma, counted from the window's corner. A picture of odd size has
 * chroma planes of width / 2 by height / 2 samples, with V width * height / 4 bytes after U. */
typedef struct ImgYuv420ToRgbParam {
  int32_t width;         /* pixels; at least 1 */
  int32_t height;        /* lines; at least 1 */
  int32_t windowTop;     /* 0 to height - 1 */
  int32_t windowLeft;    /* 0 to width - 1 */
  int32_t windowWidth;   /* 1 to width - windowLeft */
  int32_t windowHeight;  /* 1 to height - windowTop */
  uint32_t bitsPerPixel; /* 16: RGB565, dithered along each line; 24: B, G, R; 32: B, G, R, 0 */
} ImgYuv420ToRgbParam;
ORMIX_ASSERT_SIZE(ImgYuv420ToRgbParam, 28);

typedef ImgBufferPair ImgYuv420ToRgbBuffers;

enum { IMG_RGB_OPTION_TOP_DOWN = 1 };

typedef struct ImgYuv420ToRgbOption {
  uint32_t kind;  /* IMG_RGB_OPTION_TOP_DOWN; other kinds are ignored */
  uint32_t value; /* not 0: the picture's first line comes first */
} ImgYuv420ToRgbOption;
ORMIX_ASSERT_SIZE(ImgYuv420ToRgbOption, 8);

typedef struct ImgYuv420ToRgbOptions {
  uint64_t reserved;                  /* not read */
  const ImgYuv420ToRgbOption* option; /* for this call only; may be null */
} ImgYuv420ToRgbOptions;
ORMIX_ASSERT_SIZE(ImgYuv420ToRgbOptions, 16);

#define ORMIX_420TORGB_STATUS(X)                           \
  X(ERR_IMG_420TORGB_OPEN_INPUT_HANDLE, 0xC1000063)        \
  X(ERR_IMG_420TORGB_OPEN_INPUT_PARAM, 0xC1000064)         \
  X(ERR_IMG_420TORGB_OPEN_INPUT_MEMHANDLE, 0xC1000065)     \
  X(ERR_IMG_420TORGB_OPEN_INPUT_IMG_SIZE, 0xC1000066)      \
  X(ERR_IMG_420TORGB_OPEN_RGB_Y_POSITION, 0xC1000067)      \
  X(ERR_IMG_420TORGB_OPEN_RGB_X_POSITION, 0xC1000068)      \
  X(ERR_IMG_420TORGB_OPEN_WINDOW_HEIGHT, 0xC1000069)       \
  X(ERR_IMG_420TORGB_OPEN_WINDOW_WIDTH, 0xC100006A)        \
  X(ERR_IMG_420TORGB_OPEN_UNSUPPORTTYPE, 0xC100006B)       \
  X(ERR_IMG_420TORGB_OPEN_MALLOC, 0xC100006C)              \
  X(ERR_IMG_420TORGB_OPEN_MALLOC_FAST_SCRATCH, 0xC100006D) \
  X(ERR_IMG_420TORGB_OPEN_GET_DMA_HANDLE, 0xC100006E)      \
  X(ERR_IMG_420TORGB_SETPARAM_INPUT_HANDLE, 0xC100006F)    \
  X(ERR_IMG_420TORGB_SETPARAM_INPUT_PARAM, 0xC1000070)     \
  X(ERR_IMG_420TORGB_SETPARAM_INPUT_IMG_SIZE, 0xC1000071)  \
  X(ERR_IMG_420TORGB_SETPARAM_RGB_Y_POSITION, 0xC1000072)  \
  X(ERR_IMG_420TORGB_SETPARAM_RGB_X_POSITION, 0xC1000073)  \
  X(ERR_IMG_420TORGB_SETPARAM_WINDOW_HEIGHT, 0xC1000074)   \
  X(ERR_IMG_420TORGB_SETPARAM_WINDOW_WIDTH, 0xC1000075)    \
  X(ERR_IMG_420TORGB_SETPARAM_UNSUPPORTTYPE, 0xC1000076)   \
  X(ERR_IMG_420TORGB_PROCESS_INPUT_HANDLE, 0xC1000077)     \
  X(ERR_IMG_420TORGB_PROCESS_INPUT_PARAM, 0xC1000078)      \
  X(ERR_IMG_420TORGB_PROCESS_OUTPUT_PARAM, 0xC1000079)     \
  X(ERR_IMG_420TORGB_PROCESS_INPUT_BUFF, 0xC100007A)       \
  X(ERR_IMG_420TORGB_PROCESS_OUTPUT_BUFF, 0xC100007B)      \
  X(ERR_IMG_420TORGB_GETVERSION_INPUT_BUFFER, 0xC100007C)  \
  X(ERR_IMG_420TORGB_GETVERSION_BUFFERLEN, 0xC100007D)     \
  X(ERR_IMG_420TORGB_CLOSE_INPUT_HANDLE, 0xC100007E)       \
  X(ERR_IMG_420TORGB_CLOSE_INPUT_MEMHANDLE, 0xC100007F)    \
  X(ERR_IMG_420TORGB_CLOSE_FREE, 0xC1000080)               \
  X(ERR_IMG_420TORGB_GETSTATUS_INPUT_HANDLE, 0xC1000081)   \
  X(ERR_IMG_420TORGB_GETSTATUS_INPUT_PARAM, 0xC1000082)    \
  X(ERR_IMG_420TORGB_ANDTF_ANALYZECODE_HANDLE, 0xC1000083) \
  X(ERR_IMG_420TORGB_END, 0xC1000084)
ORMIX_420TORGB_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_RGBTOYUV converts an RGB picture into I420. 24 and 32 bits give studio-range BT.601, with the chroma of
 * each block of 2 by 2 pixels averaged. 16 bits give full range (white is Y 249), with the chroma of each
 * block's top-left pixel.
 *
 *   open, setparam, getstatus   ImgRgbToYuvParam
 *   process                     ImgRgbToYuvInput; ImgRgbToYuvOutput
 */

typedef struct ImgRgbToYuvParam {
  int32_t srcWidth;      /* pixels; even, at least 2; setparam accepts at most 12288 */
  int32_t srcHeight;     /* lines; even, at least 2 */
  int32_t srcStride;     /* pixels; at least srcWidth. A line is then padded to a multiple of 4 bytes */
  uint32_t bitsPerPixel; /* 16: RGB565; 24: B, G, R; 32: B, G, R and a byte that is ignored */
  int32_t dstWidth;      /* srcWidth */
  int32_t dstHeight;     /* srcHeight */
  int32_t dstStride;     /* bytes a luma line; at least dstWidth. Chroma lines are half as far apart */
  uint32_t dstYuvType;   /* IMG_YUV_I420 */
  uint32_t bottomUp;     /* not 0: the source's last line comes first in memory */
  uint32_t reserved;     /* kept for getstatus */
} ImgRgbToYuvParam;
ORMIX_ASSERT_SIZE(ImgRgbToYuvParam, 40);

typedef struct ImgRgbToYuvInput {
  const uint8_t* picture;
} ImgRgbToYuvInput;
ORMIX_ASSERT_SIZE(ImgRgbToYuvInput, 8);

/* If u or v is null, the picture is contiguous, and process writes both pointers into this record. */
typedef struct ImgRgbToYuvOutput {
  uint8_t* y;
  uint8_t* u;
  uint8_t* v;
} ImgRgbToYuvOutput;
ORMIX_ASSERT_SIZE(ImgRgbToYuvOutput, 24);

#define ORMIX_RGBTOYUV_STATUS(X)                             \
  X(ERR_IMG_RGBTOYUV_OPEN_INPUT_HANDLE, 0xC8C00001)          \
  X(ERR_IMG_RGBTOYUV_OPEN_INPUT_PARAM, 0xC8C00002)           \
  X(ERR_IMG_RGBTOYUV_OPEN_INPUT_MEMHANDLE, 0xC8C00003)       \
  X(ERR_IMG_RGBTOYUV_OPEN_INPUT_IMG_SIZE, 0xC8C00004)        \
  X(ERR_IMG_RGBTOYUV_OPEN_INPUT_IMG_SRCSTRIDE, 0xC8C00005)   \
  X(ERR_IMG_RGBTOYUV_OPEN_DST_IMG_SIZE, 0xC8C00006)          \
  X(ERR_IMG_RGBTOYUV_OPEN_INPUT_IMG_DSTSTRIDE, 0xC8C00007)   \
  X(ERR_IMG_RGBTOYUV_OPEN_MALLOC, 0xC8C00008)                \
  X(ERR_IMG_RGBTOYUV_OPEN_MALLOC_FAST_SCRATCH, 0xC8C00009)   \
  X(ERR_IMG_RGBTOYUV_OPEN_GET_DMA_HANDLE, 0xC8C0000A)        \
  X(ERR_IMG_RGBTOYUV_OPEN_SRCRGB_TYPE, 0xC8C0000B)           \
  X(ERR_IMG_RGBTOYUV_OPEN_DSTRGB_TYPE, 0xC8C0000C)           \
  X(ERR_IMG_RGBTOYUV_OPEN_FUNC_SELECT, 0xC8C0000D)           \
  X(ERR_IMG_RGBTOYUV_SETPARAM_INPUT_HANDLE, 0xC8C0000E)      \
  X(ERR_IMG_RGBTOYUV_SETPARAM_INPUT_PARAM, 0xC8C0000F)       \
  X(ERR_IMG_RGBTOYUV_SETPARAM_INPUT_IMG_SIZE, 0xC8C00010)    \
  X(ERR_IMG_RGBTOYUV_SETPARAM_INPUT_IMG_STRIDE, 0xC8C00011)  \
  X(ERR_IMG_RGBTOYUV_SETPARAM_OUTPUT_IMG_SIZE, 0xC8C00012)   \
  X(ERR_IMG_RGBTOYUV_SETPARAM_OUTPUT_IMG_STRIDE, 0xC8C00013) \
  X(ERR_IMG_RGBTOYUV_SETPARAM_SRCRGB_TYPE, 0xC8C00014)       \
  X(ERR_IMG_RGBTOYUV_SETPARAM_DSTRGB_TYPE, 0xC8C00015)       \
  X(ERR_IMG_RGBTOYUV_SETPARAM_FUNC_SELECT, 0xC8C00016)       \
  X(ERR_IMG_RGBTOYUV_PROCESS_INPUT_HANDLE, 0xC8C00017)       \
  X(ERR_IMG_RGBTOYUV_PROCESS_INPUT_PARAM, 0xC8C00018)        \
  X(ERR_IMG_RGBTOYUV_PROCESS_OUTPUT_PARAM, 0xC8C00019)       \
  X(ERR_IMG_RGBTOYUV_PROCESS_INPUT_BUFF, 0xC8C0001A)         \
  X(ERR_IMG_RGBTOYUV_PROCESS_OUTPUT_BUFF, 0xC8C0001B)        \
  X(ERR_IMG_RGBTOYUV_PROCESS_SRC_STRIDE, 0xC8C0001C)         \
  X(ERR_IMG_RGBTOYUV_PROCESS_DST_STRIDE, 0xC8C0001D)         \
  X(ERR_IMG_RGBTOYUV_GETVERSION_INPUT_BUFFER, 0xC8C0001E)    \
  X(ERR_IMG_RGBTOYUV_GETVERSION_BUFFERLEN, 0xC8C0001F)       \
  X(ERR_IMG_RGBTOYUV_CLOSE_INPUT_HANDLE, 0xC8C00020)         \
  X(ERR_IMG_RGBTOYUV_CLOSE_INPUT_MEMHANDLE, 0xC8C00021)      \
  X(ERR_IMG_RGBTOYUV_CLOSE_FREE, 0xC8C00022)                 \
  X(ERR_IMG_RGBTOYUV_GETSTATUS_INPUT_HANDLE, 0xC8C00023)     \
  X(ERR_IMG_RGBTOYUV_GETSTATUS_INPUT_PARAM, 0xC8C00024)      \
  X(ERR_IMG_RGBTOYUV_ANDTF_ANALYZECODE_HANDLE, 0xC8C00025)   \
  X(ERR_IMG_RGBTOYUV_FUNC_SELECT, 0xC8C00026)                \
  X(ERR_IMG_RGBTOYUV_END, 0xC8C00027)
ORMIX_RGBTOYUV_STATUS(ORMIX_STATUS_CONSTANT)

#endif
