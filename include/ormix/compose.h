/* Composing pictures: layouts, scaled layouts, paste and pixelation. */
#ifndef ORMIX_COMPOSE_H
#define ORMIX_COMPOSE_H

#include "ormix/ormix.h"
#include "ormix/picture.h"

/* IMG_ADD_IMAGE pastes a window of one contiguous picture, the foreground, into another, the background.
 * Lines are copied in pairs. Where either picture is a field pair, so are the chroma lines of I420.
 *
 *   open, setparam, getstatus   ImgAddImageParam
 *   process                     ImgBufferPair (foreground, background); any non-null pointer
 */

/* Positions and cuts are even and at least 0, and count pixels and frame lines. The cuts must leave a window,
 * and it must fit into the background. */
typedef struct ImgAddImageParam {
  int32_t bgWidth;      /* pixels; a positive multiple of 8 */
  int32_t bgHeight;     /* frame lines; a positive multiple of 8 */
  uint32_t bgImageType; /* any of the three; IMG_IMAGE_INTERLEAVED is treated as a frame */
  uint32_t bgYuvType;   /* IMG_YUV_I420 or IMG_YUV_UYVY */
  int32_t fgWidth;      /* as bgWidth */
  int32_t fgHeight;     /* as bgHeight */
  uint32_t fgImageType; /* as bgImageType; the two may differ */
  uint32_t fgYuvType;   /* bgYuvType */
  int32_t top;          /* where the window lands */
  int32_t left;
  int32_t cutTop; /* what is dropped from the foreground */
  int32_t cutBottom;
  int32_t cutLeft;
  int32_t cutRight;
} ImgAddImageParam;
ORMIX_ASSERT_SIZE(ImgAddImageParam, 56);

#define ORMIX_ADD_IMAGE_STATUS(X)                             \
  X(ERR_IMG_ADD_IMAGE_OPEN_INPUT_POINTER, 0xC3C00001)         \
  X(ERR_IMG_ADD_IMAGE_OPEN_MALLOC, 0xC3C00002)                \
  X(ERR_IMG_ADD_IMAGE_SETPARAM_INPUT_POINTER, 0xC3C00003)     \
  X(ERR_IMG_ADD_IMAGE_PROCESS_INPUT_POINTER, 0xC3C00004)      \
  X(ERR_IMG_ADD_IMAGE_PROCESS_INPUT_POINTER_YUV, 0xC3C00005)  \
  X(ERR_IMG_ADD_IMAGE_PROCESS_OUTPUT_POINTER_YUV, 0xC3C00006) \
  X(ERR_IMG_ADD_IMAGE_CLOSE_INPUT_POINTER, 0xC3C00007)        \
  X(ERR_IMG_ADD_IMAGE_CLOSE_MEMHANDLE_POINTER, 0xC3C00008)    \
  X(ERR_IMG_ADD_IMAGE_CLOSE_FREE, 0xC3C00009)                 \
  X(ERR_IMG_ADD_IMAGE_VERSION_INPUT_POINTER, 0xC3C0000A)      \
  X(ERR_IMG_ADD_IMAGE_VERSION_LEN, 0xC3C0000B)                \
  X(ERR_IMG_ADD_IMAGE_CHECK_INPUT, 0xC3C0000C)                \
  X(ERR_IMG_ADD_IMAGE_CHECK_BG_SIZE, 0xC3C0000D)              \
  X(ERR_IMG_ADD_IMAGE_CHECK_FG_SIZE, 0xC3C0000E)              \
  X(ERR_IMG_ADD_IMAGE_CHECK_YUV_TYPE_EQUALITY, 0xC3C0000F)    \
  X(ERR_IMG_ADD_IMAGE_CHECK_YUV_TYPE, 0xC3C00010)             \
  X(ERR_IMG_ADD_IMAGE_CHECK_TOP_SIZE, 0xC3C00011)             \
  X(ERR_IMG_ADD_IMAGE_CHECK_LEFT_SIZE, 0xC3C00012)            \
  X(ERR_IMG_ADD_IMAGE_CHECK_TOP_CUT_SIZE, 0xC3C00013)         \
  X(ERR_IMG_ADD_IMAGE_CHECK_BOTTOM_CUT_SIZE, 0xC3C00014)      \
  X(ERR_IMG_ADD_IMAGE_CHECK_LEFT_CUT_SIZE, 0xC3C00015)        \
  X(ERR_IMG_ADD_IMAGE_CHECK_RIGHT_CUT_SIZE, 0xC3C00016)       \
  X(ERR_IMG_ADD_IMAGE_CHECK_FG_WIDTH_OVER, 0xC3C00017)        \
  X(ERR_IMG_ADDIMAGE_CHECK_FG_HEIGHT_OVER, 0xC3C00018)        \
  X(ERR_IMG_ADD_IMAGE_STATUS_INPUT_POINTE, 0xC3C00019)        \
  X(ERR_IMG_ADD_IMAGE_GET_DMA_HANDLE, 0xC3C0001A)             \
  X(ERR_IMG_ADD_IMAGE_ANALYZE_ERROR_CODE_HANDLE, 0xC3C0001B)  \
  X(ERR_IMG_ADD_IMAGE_END, 0xC3C0001C)
ORMIX_ADD_IMAGE_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_MERGE pastes up to 64 pictures, the windows, into the cells of a fixed layout. It does not scale: each
 * window has the size of its cell. Colours are R, G, B and are drawn in full range.
 *
 *   open, setparam, getstatus   ImgMergeParam
 *   process                     ImgMergeBuffers; any non-null pointer
 *
 * The record is checked while the memory is sized (see ImageUnitOpen); setparam names the bad field.
 *
 * The styles and their cell sizes; where there are two, the first is that of the large cells. "-" marks a
 * background on which the style has no layout: it is accepted, but all windows land in the top left corner.
 *
 *   style cells  352x288   704x576   704x480   720x576   720x480   768x768   1024x768  1024x800
 *       1     1  352x288   704x576   704x480   720x576   720x480   768x768   1024x768  1024x800
 *       2     2  176x144   352x288   352x240   352x288   352x240   384x384   512x384   512x400
 *       3     2  352x288   704x576   704x480   720x576   720x480   768x768   1024x768  1024x800
 *                112x96    234x192   234x160   240x192   240x160   256x256   340x256   340x266
 *       4     3  176x144   352x288   352x240   352x288   352x240   384x384   512x384   512x400
 *       5     4  176x144   352x288   352x240   352x288   352x240   384x384   512x384   512x400
 *       6     4  240x192   470x384   470x320   480x384   480x320   512x512   684x512   684x534
 *                112x96    234x192   234x160   240x192   240x160   256x256   340x256   340x266
 *       7     6  240x192   468x384   468x320   480x384   480x320   512x512   680x512   680x532
 *                112x96    234x192   234x160   240x192   240x160   256x256   340x256   340x266
 *                120x96    (cells 4 and 5)
 *       8     7  -         352x288   352x240   352x288   352x240   384x384   512x384   512x400
 *                          176x144   176x120   176x144   176x120   192x192   256x192   256x200
 *       9     8  -         528x432   528x360   528x432   528x360   576x576   768x576   768x600
 *                          176x144   176x120   176x144   176x120   192x192   256x192   256x200
 *      10     9  112x96    234x192   234x160   240x192   240x160   256x256   340x256   340x266
 *      11    10  -         352x288   352x240   352x288   352x240   384x384   512x384   512x400
 *                          176x144   176x120   176x144   176x120   192x192   256x192   256x200
 *      12    10  176x144   352x288   -         352x288   -         -         -         -
 *                88x72     176x144             176x144
 *      13    10  -         560x456   560x384   576x456   -         614x608   819x608   819x636
 *                          140x114   140x96    144x114             153x152   204x152   204x159
 *      14    12  -         580x480   580x400   600x480   -         640x640   853x640   853x666
 *                          116x96    116x80    120x96              128x128   170x128   170x133
 *      15    13  -         352x288   352x240   352x288   352x240   384x384   512x384   512x400
 *                          176x144   176x120   176x144   176x120   192x192   256x192   256x200
 *      16    14  -         600x492   600x408   612x492   -         654x654   876x654   876x684
 *                          100x82    100x68    102x82              109x109   146x109   146x114
 *      17    16  88x72     176x144   176x120   176x144   176x120   192x192   256x192   256x200
 *      18    16  -         616x504   616x420   630x504   -         672x672   896x672   896x700
 *                          88x72     88x60     90x72               88x96     128x96    128x100
 *      19    25  -         140x114   140x96    144x114   -         153x153   204x153   204x160
 *      20    36  -         116x96    116x80    120x96    -         128x128   170x128   170x133
 *      21    49  -         100x82    100x68    102x82    -         109x109   146x109   146x114
 *      22    64  44x36     88x72     88x60     90x72     90x60     96x96     128x96    128x100
 *
 * Styles 5, 10, 17 and 19 to 22 are grids, numbered row by row. In the others, A is cell 1, B cell 2, and so
 * on:
 *
 *   2     3    4     6    7    8     9     11    12    15    13     14, 16 and 18
 *   ....  AAA  .AA.  ..B  AAB  AABB  AAAB  AABC  AABB  AABC  AAAAB  are like 13, with
 *   AABB  AAA  .AA.  AAB  AAC  AABB  AAAC  AADE  AABB  AADE  AAAAC  6, 7 and 8 cells
 *   AABB  AAB  BBCC  AAC  DEF  CCDE  AAAD  FFGH  CDEF  FGHI  AAAAD  in the last row
 *   ....       BBCC  AAC       CCFG  EFGH  FFIJ  GHIJ  JKLM  AAAAE
 *                    AAD                                     FGHIJ
 *                    ..D
 */

enum { IMG_MERGE_STYLES = 23, IMG_MERGE_MAX_WINDOWS = 64 };

typedef struct ImgMergeWindow {
  int32_t width;         /* pixels; that of the cell */
  int32_t height;        /* frame lines; that of the cell */
  uint32_t imageType;    /* IMG_IMAGE_FRAME or IMG_IMAGE_FIELD_PAIR; any other is not pasted */
  uint32_t yuvType;      /* IMG_YUV_I420 */
  uint8_t highlightFlag; /* 1: framed, if the record's highlightFlag is 1 too */
  uint8_t highlightColour[3];
  uint8_t position;  /* the cell, from 1; where cells overlap, later records cover earlier ones */
  uint8_t emptyFlag; /* 1: no picture, and no other field is used. Record k then stands for cell k */
} ImgMergeWindow;
ORMIX_ASSERT_SIZE(ImgMergeWindow, 24);

typedef struct ImgMergeParam {
  uint16_t style;        /* 0 to 22; style 0 has no windows, and the boundaries of style 22 */
  int32_t bgWidth;       /* pixels; with bgHeight, one of the eight backgrounds above */
  int32_t bgHeight;      /* frame lines */
  uint32_t bgImageType;  /* any of the three; nothing is pasted into IMG_IMAGE_INTERLEAVED */
  uint32_t bgYuvType;    /* IMG_YUV_I420; if all windows are empty, also NV12, UYVY or YUYV */
  uint8_t fillColour[3]; /* for empty windows, and for what styles 2, 4 and 6 leave uncovered */
  uint8_t boundaryColour[3];
  uint8_t boundaryWidth; /* pixels, for highlights too; even, at most 24; 0 gives 2 or 4, by the background */
  uint8_t fillFlag;      /* 1: empty windows are filled */
  uint8_t boundaryFlag;  /* 1: the boundaries are drawn */
  uint8_t highlightFlag; /* 1: the windows' highlight flags count */
  ImgMergeWindow windows[IMG_MERGE_MAX_WINDOWS]; /* as many are used as the style has cells */
} ImgMergeParam;
ORMIX_ASSERT_SIZE(ImgMergeParam, 1568);
ORMIX_ASSERT_OFFSET(ImgMergeParam, bgWidth, 4);
ORMIX_ASSERT_OFFSET(ImgMergeParam, windows, 32);

/* No picture has padding. */
typedef struct ImgMergeBuffers {
  const uint8_t* windowY[IMG_MERGE_MAX_WINDOWS]; /* a contiguous picture for each record that is not empty */
  const uint8_t* windowU[IMG_MERGE_MAX_WINDOWS]; /* not read */
  const uint8_t* windowV[IMG_MERGE_MAX_WINDOWS]; /* not read */
  uint8_t* outputY;
  uint8_t* outputU; /* I420 only; if this or outputV is null, the output is contiguous */
  uint8_t* outputV;
} ImgMergeBuffers;
ORMIX_ASSERT_SIZE(ImgMergeBuffers, 1560);

/* The codes of IMG_BANNER, which draws the rectangles, refuse a background's yuv type and image type. */
#define ORMIX_MERGE_STATUS(X)                             \
  X(ERR_IMG_MERGE_OPEN_INPUT_POINTER, 0xC0800001)         \
  X(ERR_IMG_MERGE_OPEN_MALLOC, 0xC0800002)                \
  X(ERR_IMG_MERGE_SETPARAM_INPUT_POINTER, 0xC0800003)     \
  X(ERR_IMG_MERGE_PROCESS_INPUT_POINTER, 0xC0800004)      \
  X(ERR_IMG_MERGE_PROCESS_OUTPUT_POINTER_YUV, 0xC0800005) \
  X(ERR_IMG_MERGE_PROCESS_INPUT_POINTER_YUV, 0xC0800006)  \
  X(ERR_IMG_MERGE_CLOSE_INPUT_POINTER, 0xC0800007)        \
  X(ERR_IMG_MERGE_CLOSE_MEMHANDLE_POINTER, 0xC0800008)    \
  X(ERR_IMG_MERGE_CLOSE_FREE, 0xC0800009)                 \
  X(ERR_IMG_MERGE_VERSION_INPUT_POINTER, 0xC080000A)      \
  X(ERR_IMG_MERGE_VERSION_LEN, 0xC080000B)                \
  X(ERR_IMG_MERGE_CHECK_INPUT, 0xC080000C)                \
  X(ERR_IMG_MERGE_CHECK_MERGE_STYLE, 0xC080000D)          \
  X(ERR_IMG_MERGE_CHECK_BG_SIZE, 0xC080000E)              \
  X(ERR_IMG_MERGE_CHECK_BOUNDARYWIDTH, 0xC080000F)        \
  X(ERR_IMG_MERGE_CHECK_PARAM_FG, 0xC0800010)             \
  X(ERR_IMG_MERGE_CHECK_FG_SIZE, 0xC0800011)              \
  X(ERR_IMG_MERGE_STATUS_INPUT_POINTER, 0xC0800012)       \
  X(ERR_IMG_MERGE_MALLOC_FAST_SCRATCH, 0xC0800013)        \
  X(ERR_IMG_MERGE_GET_DMA_HANDLE, 0xC0800014)             \
  X(ERR_IMG_MERGE_BG_STYLE, 0xC0800015)                   \
  X(ERR_IMG_MERGE_ANALYZE_ERROR_CODE_HANDLE, 0xC0800016)  \
  X(ERR_IMG_MERGE_GETMEMSIZE_PARAM_POINTER, 0xC0800017)   \
  X(ERR_IMG_MERGE_END, 0xC0800018)
ORMIX_MERGE_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_MERGE_ZOOM scales up to 25 pictures of any size into the cells of one of 99 layouts, which
 * docs/merge-zoom-layouts.png shows. A layout's id divided by 100, modulo 100, is its number of cells.
 * Colours are 0xRRGGBB and are drawn in full range. Of a flag, only the low byte counts.
 *
 *   open, setparam, getstatus   ImgMergeZoomParam
 *   process                     ImgMergeZoomIo; any non-null pointer
 *
 * A picture that IMG_RESIZER cannot scale into its cell makes process fail with that module's code, and the
 * cells before it stay composed. An output whose yStride is below bgWidth is refused before anything is
 * drawn.
 */

enum { IMG_MERGE_ZOOM_MAX_INPUTS = 64, IMG_MERGE_ZOOM_ABSENT = 2 };

/* Zoom styles. Bars are black (Y 1). */
enum {
  IMG_MERGE_ZOOM_STRETCH = 1, /* fills the cell, whatever the aspect */
  IMG_MERGE_ZOOM_FIT = 2,     /* keeps the aspect, between bars */
  IMG_MERGE_ZOOM_CUT = 3,     /* keeps the aspect and fills the cell, losing two edges */
  IMG_MERGE_ZOOM_NATIVE = 4,  /* not scaled: centred, and cut or surrounded by bars */
  IMG_MERGE_ZOOM_AUTO = 5 /* NATIVE if the picture fits, else FIT with its own aspect; getstatus says which */
};

typedef struct ImgMergeZoomInput {
  uint32_t flag;        /* IMG_MERGE_ZOOM_ABSENT: no picture, and only position is checked */
  uint32_t zoomStyle;   /* 1 to 5 */
  int32_t aspectWidth;  /* as shown: 4:3, 16:9, 64:45 or 32:27, or 0 in either field for width:height */
  int32_t aspectHeight; /* getstatus writes neither */
  int32_t position;     /* the cell, from 1; process fails at a cell that no record names */
  int32_t width;        /* pixels; even, at least 2 */
  int32_t height;       /* frame lines, at least 1; even for a frame, a multiple of 4 for a field pair */
  uint32_t imageType;   /* any of the three; of a field pair, a frame background shows the first field */
  uint32_t yuvType;     /* IMG_YUV_I420 or IMG_YUV_I422 */
  uint32_t focusFlag;   /* 1: framed, if boundaryFlag is 1 */
  uint32_t focusColour;
  uint32_t userByte; /* the low byte is kept for getstatus */
  uint32_t reserved; /* not read */
} ImgMergeZoomInput;
ORMIX_ASSERT_SIZE(ImgMergeZoomInput, 52);

typedef struct ImgMergeZoomParam {
  int32_t maxInputs;     /* from the layout's number of cells to 64; in setparam, at most that of open */
  int32_t layoutId;      /* 10200 to 22501; see the picture */
  int32_t bgWidth;       /* pixels; even, 64 to 32766 */
  int32_t bgHeight;      /* frame lines; the same, and a multiple of 4 for a field pair */
  uint32_t bgImageType;  /* IMG_IMAGE_FRAME or IMG_IMAGE_FIELD_PAIR */
  uint32_t bgYuvType;    /* IMG_YUV_I420 or IMG_YUV_I422 */
  uint32_t boundaryFlag; /* 1: boundaries and focus frames are drawn */
  uint32_t boundaryColour;
  int32_t boundaryWidth; /* pixels; even, from 0, below a quarter of the shortest cell side; the low byte is
                            kept */
  uint32_t fillFlag;     /* 1: the cells of absent inputs are filled */
  uint32_t fillColour;   /* also, whatever fillFlag is, for what the layout leaves uncovered */
  uint32_t reserved;     /* not read */
  ImgMergeZoomInput* inputs; /* one for each cell; getstatus writes through this pointer */
} ImgMergeZoomParam;
ORMIX_ASSERT_SIZE(ImgMergeZoomParam, 56);
ORMIX_ASSERT_OFFSET(ImgMergeZoomParam, inputs, 48);

/* Pictures are completed (see ImgPicture), in private copies. */
typedef struct ImgMergeZoomIo {
  const ImgPicture* inputs; /* one for each input record, in their order */
  ImgPicture output;
} ImgMergeZoomIo;
ORMIX_ASSERT_SIZE(ImgMergeZoomIo, 48);

#define ORMIX_MERGE_ZOOM_STATUS(X)                             \
  X(ERR_IMG_MERGE_ZOOM_OPEN_INPUT_POINTER, 0xC5C00001)         \
  X(ERR_IMG_MERGE_ZOOM_OPEN_MALLOC, 0xC5C00002)                \
  X(ERR_IMG_MERGE_ZOOM_OPEN_MALLOC_FG_INFORMATION, 0xC5C00003) \
  X(ERR_IMG_MERGE_ZOOM_OPEN_MALLOC_FAST_SCRATCH, 0xC5C00004)   \
  X(ERR_IMG_MERGE_ZOOM_OPEN_GET_DMA_HANDLE, 0xC5C00005)        \
  X(ERR_IMG_MERGE_ZOOM_SETPARAM_INPUT_POINTER, 0xC5C00006)     \
  X(ERR_IMG_MERGE_ZOOM_SETPARAM_INPUT_MAXFGNUM, 0xC5C00007)    \
  X(ERR_IMG_MERGE_ZOOM_PROCESS_INPUT_POINTER, 0xC5C00008)      \
  X(ERR_IMG_MERGE_ZOOM_PROCESS_OUTPUT_POINTER_YUV, 0xC5C00009) \
  X(ERR_IMG_MERGE_ZOOM_PROCESS_INPUT_POINTER_YUV, 0xC5C0000A)  \
  X(ERR_IMG_MERGE_ZOOM_PROCESS_INPUT_POSITION, 0xC5C0000B)     \
  X(ERR_IMG_MERGE_ZOOM_CLOSE_INPUT_POINTER, 0xC5C0000C)        \
  X(ERR_IMG_MERGE_ZOOM_CLOSE_MEMHANDLE_POINTER, 0xC5C0000D)    \
  X(ERR_IMG_MERGE_ZOOM_CLOSE_RESIZER_CLOSE, 0xC5C0000E)        \
  X(ERR_IMG_MERGE_ZOOM_CLOSE_FREE, 0xC5C0000F)                 \
  X(ERR_IMG_MERGE_ZOOM_VERSION_INPUT_POINTER, 0xC5C00010)      \
  X(ERR_IMG_MERGE_ZOOM_VERSION_LEN, 0xC5C00011)                \
  X(ERR_IMG_MERGE_ZOOM_CHECK_BG_INPUT, 0xC5C00012)             \
  X(ERR_IMG_MERGE_ZOOM_CHECK_BG_MAXFGNUM, 0xC5C00013)          \
  X(ERR_IMG_MERGE_ZOOM_CHECK_BG_MERGE_STYLE, 0xC5C00014)       \
  X(ERR_IMG_MERGE_ZOOM_CHECK_BG_STYLE_MAP_FGNUM, 0xC5C00015)   \
  X(ERR_IMG_MERGE_ZOOM_CHECK_BG_FRAMEFIELDFORMAT, 0xC5C00016)  \
  X(ERR_IMG_MERGE_ZOOM_CHECK_BG_PICSIZE, 0xC5C00017)           \
  X(ERR_IMG_MERGE_ZOOM_CHECK_BG_YUVTYPE, 0xC5C00018)           \
  X(ERR_IMG_MERGE_ZOOM_CHECK_BG_BOUNDARYWIDTH, 0xC5C00019)     \
  X(ERR_IMG_MERGE_ZOOM_CHECK_FG_ZOOM_STYLE, 0xC5C0001A)        \
  X(ERR_IMG_MERGE_ZOOM_CHECK_FG_POSITION, 0xC5C0001B)          \
  X(ERR_IMG_MERGE_ZOOM_CHECK_FG_FRAMEFILEDFORMAT, 0xC5C0001C)  \
  X(ERR_IMG_MERGE_ZOOM_CHECK_FG_PICSIZE, 0xC5C0001D)           \
  X(ERR_IMG_MERGE_ZOOM_CHECK_FG_YUVTYPE, 0xC5C0001E)           \
  X(ERR_IMG_MERGE_ZOOM_CHECK_FG_FOCUSWIDTH, 0xC5C0001F)        \
  X(ERR_IMG_MERGE_ZOOM_CHECK_FG_ZOOM_SCALE, 0xC5C00020)        \
  X(ERR_IMG_MERGE_ZOOM_STATUS_INPUT_POINTER, 0xC5C00021)       \
  X(ERR_IMG_MERGE_ZOOM_GETMEMSIZE_INPUT_POINTER, 0xC5C00022)   \
  X(ERR_IMG_MERGE_ZOOM_ANALYZE_ERROR_CODE_HANDLE, 0xC5C00023)  \
  X(ERR_IMG_MERGE_ZOOM_GETMEMSIZE_PARAM_POINTER, 0xC5C00024)   \
  X(ERR_IMG_MERGE_ZOOM_GETMEMSIZE_MAXFGNUM, 0xC5C00025)        \
  X(ERR_IMG_MERGE_ZOOM_END, 0xC5C00026)
ORMIX_MERGE_ZOOM_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_MOSAIC pixelates windows of a picture: each block takes the luma of its top-left pixel. I420 keeps its
 * chroma; in UYVY, all lines of a block take the chroma of its first. A field pair has blocks of granularity
 * lines in each field.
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
