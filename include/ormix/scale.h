/* Scaling, cropping, padding and converting between yuv types and image types.
 *
 * Here the stride of a packed picture counts pixels: a line takes 2 * yStride bytes. Scaled samples may
 * differ by a little between processors with and without SSSE3. */
#ifndef ORMIX_SCALE_H
#define ORMIX_SCALE_H

#include "ormix/ormix.h"
#include "ormix/picture.h"

/* IMG_RESIZER cuts a rectangle out of the source, scales and converts it, and places it in the destination.
 * From the outside in, a destination has margins, which are never touched, fills, which are painted, and the
 * picture.
 *
 *   open, setparam, getstatus   ImgResizerParam
 *   process                     the source's ImgPicture; the destination's ImgPicture
 *
 * Process completes contiguous pictures. Each yStride is at least the whole width; the pictures do not
 * overlap. Chroma pointers and a uvStride that the caller gives are not checked, except that from YUYV to
 * NV12 a uvStride below dstWidth counts as yStride.
 *
 * What can be converted, with (source, destination) image types. "Same size" compares the cut source with the
 * picture inside the fills; "bare" is the same size without cuts, margins or fills. With W the width of the
 * cut source and R that of the destination inside its margins, a budget (a, b) asks for a*W + b*R <= 98304.
 *
 *   from  to          same size               scaled                   budget
 *   I420  I420        all                     all                      (4, 2); scaled (16, 4)
 *   I420  UYVY        (1,1) (3,3)                                      (6, 8)
 *                     (2,1)                                            (12, 16)
 *                                             (1,1) (2,1) (3,3)        (16, 6)
 *   I420  I422        (1,1) (3,1) (any,3)     (1,1) (3,1) (3,3)        (16, 4)
 *   I422  I420, I422  all                     (1,1) (3,1)              (16, 4)
 *   UYVY  I420        (1 or 3, any)           (1,1) (1,2) (3,1) (3,3)  (8, 6)
 *   UYVY  UYVY        (1 or 3, 1 or 3)        (1 or 3, 1 or 3)         (8, 6)
 *   YUYV  YUYV        (1,1)                   (1,1)                    (8, 6)
 *   YUYV  NV12        (1,1)                   (1,1)
 *   NV12  NV12        (1,1)                   (1,1)
 *   YV12  YV12        (1,1)
 *   YUYV  I420        bare, all                                        (8, 6)
 *   I420  YUYV        bare, all                                        (6, 8)
 *   I420  NV12, NV21  bare, (1,1)
 *   NV12  I420        bare, (1,1) (1,2); the same from NV21
 *   NV12  NV21        bare, (1,1); the same from NV21 to NV12
 *
 * Scaling (3,1) uses the first field alone, and so does (3,1) to or from I422 at any size. YUYV to YUYV or
 * NV12, and NV12 to NV12, resample even at the same size. Where nothing is resampled, chroma lines are
 * dropped or repeated, never averaged; and from I422, from YUYV and to YUYV the lines keep their order
 * whatever the image types, so a field pair stays stacked.
 *
 * Some sizes are treated apart:
 *
 *   - An I420 field pair 352, 704 or 720 wide to an I420 frame of at most 352 x 288 uses the first field
 *     alone, and of 720 pixels the central 704.
 *   - So does UYVY 720 wide, without fills, to I420 352 wide (all image types but (2,2); a field-pair
 *     destination gets both fields) and to an I420 frame 96, 112 or 176 wide.
 *   - UYVY to I420 (2,2) exists at 720 x 576 without fills.
 *   - UYVY to I420 at the same size, 720 wide, without fills and not from a field pair, compares the mean
 *     colour with the previous picture's, and writes 1 or 0 into the destination's sceneFlag.
 */

enum { IMG_RESIZER_EXT_MAGIC = 0xAAAA, IMG_RESIZER_MODE_NEAREST = 0x5555 };

/* Asks for the nearest sample instead of interpolation. Only I420 to I420, which must then be (1,1), and I422
 * to I422 (1,1) heed it. It is read during open and setparam. */
typedef struct ImgResizerExt {
  uint32_t magic; /* IMG_RESIZER_EXT_MAGIC, or the record is ignored */
  uint32_t mode;  /* IMG_RESIZER_MODE_NEAREST; any other value means bilinear */
} ImgResizerExt;
ORMIX_ASSERT_SIZE(ImgResizerExt, 8);

/* Sizes are positive and even; cuts, margins and fills are even, not negative, and leave some picture. The
 * height of a field pair is a multiple of 4, and so are an I420 field pair's cuts, margins and fills at top
 * and bottom. With (3,3) into I420, so are dstHeight, fillTop and fillBottom. A field pair's fields each take
 * half of the cuts and fills at top and bottom. */
typedef struct ImgResizerParam {
  int32_t srcWidth;      /* pixels; once cut, at most 12288 (49152 for I420 to I420 or equal sizes) */
  int32_t srcHeight;     /* frame lines; at most 32766 */
  uint32_t srcYuvType;   /* IMG_YUV_... */
  uint32_t srcImageType; /* IMG_IMAGE_... */
  int32_t cutTop;        /* source lines left out */
  int32_t cutBottom;
  int32_t cutLeft; /* source pixels left out */
  int32_t cutRight;
  uint32_t reserved1[2]; /* neither read nor written */
  int32_t dstWidth;      /* pixels; inside the margins, limited like srcWidth */
  int32_t dstHeight;     /* frame lines */
  uint32_t dstYuvType;   /* IMG_YUV_... */
  uint32_t dstImageType; /* IMG_IMAGE_... */
  int32_t marginTop;     /* destination lines left alone; both fields of a pair lie between them */
  int32_t marginBottom;
  int32_t marginLeft; /* destination pixels left alone */
  int32_t marginRight;
  int32_t fillTop; /* destination lines painted in the fill colour */
  int32_t fillBottom;
  int32_t fillLeft; /* destination pixels painted in the fill colour */
  int32_t fillRight;
  int32_t fillY; /* the fill colour; each 0 to 255 */
  int32_t fillU;
  int32_t fillV;
  uint32_t reserved2[5];    /* neither read nor written */
  const ImgResizerExt* ext; /* or NULL */
} ImgResizerParam;
ORMIX_ASSERT_SIZE(ImgResizerParam, 128);
ORMIX_ASSERT_OFFSET(ImgResizerParam, ext, 120);

#define ORMIX_RESIZER_STATUS(X)                                  \
  X(ERR_IMG_RESIZER_SELF_INIT_POINTER, 0xC6A00001)               \
  X(ERR_IMG_RESIZER_SELF_SETPARAM_POINTER, 0xC6A00002)           \
  X(ERR_IMG_RESIZER_SELF_HANDLE_MEM_MALLOC, 0xC6A00003)          \
  X(ERR_IMG_RESIZER_SELF_SRCWIDTH_ILLEGAL, 0xC6A00004)           \
  X(ERR_IMG_RESIZER_SELF_SRCHEIGHT_ILLEGAL, 0xC6A00005)          \
  X(ERR_IMG_RESIZER_SELF_SRCSTRIDE_ILLEGAL, 0xC6A00006)          \
  X(ERR_IMG_RESIZER_SELF_SRCYUVTYPE_ILLEGAL, 0xC6A00007)         \
  X(ERR_IMG_RESIZER_SELF_SRCIMAGETYPE_ILLEGAL, 0xC6A00008)       \
  X(ERR_IMG_RESIZER_SELF_DSTWIDTH_ILLEGAL, 0xC6A00009)           \
  X(ERR_IMG_RESIZER_SELF_DSTHEIGHT_ILLEGAL, 0xC6A0000A)          \
  X(ERR_IMG_RESIZER_SELF_DSTSTRIDE_ILLEGAL, 0xC6A0000B)          \
  X(ERR_IMG_RESIZER_SELF_DSTYUVTYPE_ILLEGAL, 0xC6A0000C)         \
  X(ERR_IMG_RESIZER_SELF_DSTIMAGETYPE_ILLEGAL, 0xC6A0000D)       \
  X(ERR_IMG_RESIZER_SELF_INPUT_POINTER, 0xC6A0000E)              \
  X(ERR_IMG_RESIZER_SELF_INPUT_DATA_POINTER, 0xC6A0000F)         \
  X(ERR_IMG_RESIZER_SELF_OUTPUT_DATA_POINTER, 0xC6A00010)        \
  X(ERR_IMG_RESIZER_SELF_INPUT_OUTPUT_POINTER_SAME, 0xC6A00011)  \
  X(ERR_IMG_RESIZER_SELF_VERSION_BUFLEN_TOO_SHORT, 0xC6A00012)   \
  X(ERR_IMG_RESIZER_SELF_CLOSE_POINTER, 0xC6A00013)              \
  X(ERR_IMG_RESIZER_SELF_CLOSE_MEM_POINTER, 0xC6A00014)          \
  X(ERR_IMG_RESIZER_SELF_GET_VERSION_POINTER, 0xC6A00015)        \
  X(ERR_IMG_RESIZER_SELF_GET_VERSION_VERLEN_POINTER, 0xC6A00016) \
  X(ERR_IMG_RESIZER_SELF_STATUS_POINTER, 0xC6A00017)             \
  X(ERR_IMG_RESIZER_GETMEMSIZE_INPUT_POINTER, 0xC6A00018)        \
  X(ERR_IMG_RESIZER_FAST_SCRATCH_MEM_MALLOC, 0xC6A00019)         \
  X(ERR_IMG_RESIZER_FILLLINE_ILLEGAL, 0xC6A0001A)                \
  X(ERR_IMG_RESIZER_FILLPOINT_ILLEGAL, 0xC6A0001B)               \
  X(ERR_IMG_RESIZER_CUTLINE_ILLEGAL, 0xC6A0001C)                 \
  X(ERR_IMG_RESIZER_CUTPOINT_ILLEGAL, 0xC6A0001D)                \
  X(ERR_IMG_RESIZER_YCOLOR_ILLEGAL, 0xC6A0001E)                  \
  X(ERR_IMG_RESIZER_UCOLOR_ILLEGAL, 0xC6A0001F)                  \
  X(ERR_IMG_RESIZER_VCOLOR_ILLEGAL, 0xC6A00020)                  \
  X(ERR_IMG_RESIZER_420TO420_YUVTYPE_ILLEGAL, 0xC6A00021)        \
  X(ERR_IMG_RESIZER_420TO422_YUVTYPE_ILLEGAL, 0xC6A00022)        \
  X(ERR_IMG_RESIZER_422TO420_YUVTYPE_ILLEGAL, 0xC6A00023)        \
  X(ERR_IMG_RESIZER_422TO422_YUVTYPE_ILLEGAL, 0xC6A00024)        \
  X(ERR_IMG_RESIZER_420TO422P_YUVTYPE_ILLEGAL, 0xC6A00025)       \
  X(ERR_IMG_RESIZER_422PTO420_YUVTYPE_ILLEGAL, 0xC6A00026)       \
  X(ERR_IMG_RESIZER_422PTO422P_YUVTYPE_ILLEGAL, 0xC6A00027)      \
  X(ERR_IMG_RESIZER_YUYVTO420_YUVTYPE_ILLEGAL, 0xC6A00028)       \
  X(ERR_IMG_RESIZER_420TOYUYV_YUVTYPE_ILLEGAL, 0xC6A00029)       \
  X(ERR_IMG_RESIZER_NV12TO420_YUVTYPE_ILLEGAL, 0xC6A0002A)       \
  X(ERR_IMG_RESIZER_420TONV12_YUVTYPE_ILLEGAL, 0xC6A0002B)       \
  X(ERR_IMG_RESIZER_YUVTYPE_ILLEGAL, 0xC6A0002C)                 \
  X(ERR_IMG_RESIZER_GET_DMA_HANDLE, 0xC6A0002D)                  \
  X(ERR_IMG_RESIZER_SELF_ANALYZE_ERROR_CODE_HANDLE, 0xC6A0002E)  \
  X(ERR_IMG_RESIZER_C674X_SELF_SRCWIDTH_ILLEGAL, 0xC6A0002F)     \
  X(ERR_IMG_RESIZER_C674X_SELF_DSTWIDTH_ILLEGAL, 0xC6A00030)     \
  X(ERR_IMG_RESIZER_NV12TONV12_YUVTYPE_ILLEGAL, 0xC6A00031)      \
  X(ERR_IMG_RESIZER_YUYVTOYUYV_YUVTYPE_ILLEGAL, 0xC6A00032)      \
  X(ERR_IMG_RESIZER_YUYVTONV12_YUVTYPE_ILLEGAL, 0xC6A00033)      \
  X(ERR_IMG_RESIZER_NV21TO420_YUVTYPE_ILLEGAL, 0xC6A00034)       \
  X(ERR_IMG_RESIZER_420TONV21_YUVTYPE_ILLEGAL, 0xC6A00035)       \
  X(ERR_IMG_RESIZER_NV12TONV21_YUVTYPE_ILLEGAL, 0xC6A00036)      \
  X(ERR_IMG_RESIZER_NV21TONV12_YUVTYPE_ILLEGAL, 0xC6A00037)      \
  X(ERR_IMG_RESIZER_END, 0xC6A00038)
ORMIX_RESIZER_STATUS(ORMIX_STATUS_CONSTANT)

/* The five modules below are IMG_RESIZER behind shorter records and contiguous buffers. What it refuses, they
 * refuse with its codes. Their black is Y 1, U 128, V 128. */

/* IMG_ZOOM scales I420 to I420.
 *
 *   open, setparam, getstatus   ImgZoomParam
 *   process                     ImgBufferPair; any non-null pointer
 */

typedef struct ImgZoomParam {
  int32_t srcWidth;      /* pixels; even, 2 to 12288 */
  int32_t srcHeight;     /* frame lines; even, from 2 */
  int32_t srcYStride;    /* bytes; at least srcWidth */
  int32_t srcUvStride;   /* srcYStride / 2 */
  uint32_t srcYuvType;   /* IMG_YUV_I420 */
  uint32_t srcImageType; /* IMG_IMAGE_... */
  int32_t dstWidth;      /* pixels; even, 2 to 12288 */
  int32_t dstHeight;     /* frame lines; even, from 2 */
  int32_t dstYStride;    /* bytes; at least dstWidth */
  int32_t dstUvStride;   /* dstYStride / 2 */
  uint32_t dstYuvType;   /* IMG_YUV_I420 */
  uint32_t dstImageType; /* IMG_IMAGE_... */
  uint32_t zoomType;     /* 0 to 2, all alike; getstatus does not write it */
} ImgZoomParam;
ORMIX_ASSERT_SIZE(ImgZoomParam, 52);

#define ORMIX_ZOOM_STATUS(X)                                  \
  X(ERR_IMG_ZOOM_SELF_INIT_POINTER, 0xC0E00001)               \
  X(ERR_IMG_ZOOM_SELF_SETPARAM_POINTER, 0xC0E00002)           \
  X(ERR_IMG_ZOOM_SELF_HANDLE_MEM_MALLOC, 0xC0E00003)          \
  X(ERR_IMG_ZOOM_SELF_SRCWIDTH_ILLEGAL, 0xC0E00004)           \
  X(ERR_IMG_ZOOM_SELF_SRCHEIGHT_ILLEGAL, 0xC0E00005)          \
  X(ERR_IMG_ZOOM_SELF_SRCYSTRIDE_ILLEGAL, 0xC0E00006)         \
  X(ERR_IMG_ZOOM_SELF_SRCUVSTRIDE_ILLEGAL, 0xC0E00007)        \
  X(ERR_IMG_ZOOM_SELF_SRCYUVTYPE_ILLEGAL, 0xC0E00008)         \
  X(ERR_IMG_ZOOM_SELF_SRCIMAGETYPE_ILLEGAL, 0xC0E00009)       \
  X(ERR_IMG_ZOOM_SELF_DSTWIDTH_ILLEGAL, 0xC0E0000A)           \
  X(ERR_IMG_ZOOM_SELF_DSTHEIGHT_ILLEGAL, 0xC0E0000B)          \
  X(ERR_IMG_ZOOM_SELF_DSTYSTRIDE_ILLEGAL, 0xC0E0000C)         \
  X(ERR_IMG_ZOOM_SELF_DSTUVSTRIDE_ILLEGAL, 0xC0E0000D)        \
  X(ERR_IMG_ZOOM_SELF_DSTYUVTYPE_ILLEGAL, 0xC0E0000E)         \
  X(ERR_IMG_ZOOM_SELF_DSTIMAGETYPE_ILLEGAL, 0xC0E0000F)       \
  X(ERR_IMG_ZOOM_SELF_ZOOMTYPE_ILLEGAL, 0xC0E00010)           \
  X(ERR_IMG_ZOOM_SELF_INPUT_POINTER, 0xC0E00011)              \
  X(ERR_IMG_ZOOM_SELF_INPUT_DATA_POINTER, 0xC0E00012)         \
  X(ERR_IMG_ZOOM_SELF_OUTPUT_DATA_POINTER, 0xC0E00013)        \
  X(ERR_IMG_ZOOM_SELF_INPUT_OUTPUT_POINTER_SAME, 0xC0E00014)  \
  X(ERR_IMG_ZOOM_SELF_VERSION_BUFLEN_TOO_SHORT, 0xC0E00015)   \
  X(ERR_IMG_ZOOM_SELF_CLOSE_POINTER, 0xC0E00016)              \
  X(ERR_IMG_ZOOM_SELF_CLOSE_MEM_POINTER, 0xC0E00017)          \
  X(ERR_IMG_ZOOM_SELF_GET_VERSION_POINTER, 0xC0E00018)        \
  X(ERR_IMG_ZOOM_SELF_GET_VERSION_VERLEN_POINTER, 0xC0E00019) \
  X(ERR_IMG_ZOOM_SELF_STATUS_POINTER, 0xC0E0001A)             \
  X(ERR_IMG_ZOOM_GETMEMSIZE_INPUT_POINTER, 0xC0E0001B)        \
  X(ERR_IMG_ZOOM_FAST_SCRATCH_MEM_MALLOC, 0xC0E0001C)         \
  X(ERR_IMG_ZOOM_GET_DMA_HANDLE, 0xC0E0001D)                  \
  X(ERR_IMG_ZOOM_SELF_ANDTF_ANALYZECODE_HANDLE, 0xC0E0001E)   \
  X(ERR_IMG_ZOOM_SELF_GETMEMSIZE_PARAM_POINTER, 0xC0E0001F)
ORMIX_ZOOM_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_YUV422_ZOOM scales UYVY to UYVY, between black bands.
 *
 *   open, setparam, getstatus   ImgZoomUyvyParam
 *   process                     ImgBufferPair; any non-null pointer
 */

typedef struct ImgZoomUyvyParam {
  int32_t srcWidth;      /* pixels; even, 2 to 12288 */
  int32_t srcHeight;     /* frame lines; even, 2 to 6144 */
  int32_t srcStride;     /* pixels; at least srcWidth */
  uint32_t srcImageType; /* IMG_IMAGE_FRAME or IMG_IMAGE_INTERLEAVED */
  int32_t dstWidth;      /* pixels, with the bands; even, 2 to 12288 */
  int32_t dstHeight;     /* frame lines, with the bands; even, 2 to 6144 */
  int32_t dstStride;     /* pixels; at least dstWidth */
  uint32_t dstImageType; /* IMG_IMAGE_FRAME or IMG_IMAGE_INTERLEAVED */
  int32_t topBlack;      /* lines; even, from 0 */
  int32_t bottomBlack;
  int32_t leftBlack; /* pixels; even, from 0 */
  int32_t rightBlack;
  int32_t reserved; /* any value; getstatus gives it back */
} ImgZoomUyvyParam;
ORMIX_ASSERT_SIZE(ImgZoomUyvyParam, 52);

#define ORMIX_ZOOM_UYVY_STATUS(X)                                    \
  X(ERR_IMG_ZOOM_UYVY_INIT_POINTER, 0xC5200001)                      \
  X(ERR_IMG_ZOOM_UYVY_INIT_HANDLE_MEM_MALLOC, 0xC5200002)            \
  X(ERR_IMG_ZOOM_UYVY_INIT_SRCWIDTH_ILLEGAL, 0xC5200003)             \
  X(ERR_IMG_ZOOM_UYVY_INIT_DSTWIDTH_ILLEGAL, 0xC5200004)             \
  X(ERR_IMG_ZOOM_UYVY_INIT_SRCHEIGHT_ILLEGAL, 0xC5200005)            \
  X(ERR_IMG_ZOOM_UYVY_INIT_DSTHEIGHT_ILLEGAL, 0xC5200006)            \
  X(ERR_IMG_ZOOM_UYVY_INIT_SRC_STRIDE_ILLEGAL, 0xC5200007)           \
  X(ERR_IMG_ZOOM_UYVY_INIT_DST_STRIDE_ILLEGAL, 0xC5200008)           \
  X(ERR_IMG_ZOOM_UYVY_INIT_SRC_YUVTYPE_ILLEGAL, 0xC5200009)          \
  X(ERR_IMG_ZOOM_UYVY_INIT_DST_YUVTYPE_ILLEGAL, 0xC520000A)          \
  X(ERR_IMG_ZOOM_UYVY_INIT_SRC_IMAGETYPE_ILLEGAL, 0xC520000B)        \
  X(ERR_IMG_ZOOM_UYVY_INIT_DST_IMAGETYPE_ILLEGAL, 0xC520000C)        \
  X(ERR_IMG_ZOOM_UYVY_PROCESS_INPUT_POINTER, 0xC520000D)             \
  X(ERR_IMG_ZOOM_UYVY_PROCESS_INPUT_DATA_POINTER, 0xC520000E)        \
  X(ERR_IMG_ZOOM_UYVY_PROCESS_OUTPUT_DATA_POINTER, 0xC520000F)       \
  X(ERR_IMG_ZOOM_UYVY_PROCESS_INPUT_OUTPUT_POINTER_SAME, 0xC5200010) \
  X(ERR_IMG_ZOOM_UYVY_CLOSE_POINTER, 0xC5200011)                     \
  X(ERR_IMG_ZOOM_UYVY_CLOSE_MEM_POINTER, 0xC5200012)                 \
  X(ERR_IMG_ZOOM_UYVY_SETPARAM_POINTER, 0xC5200013)                  \
  X(ERR_IMG_ZOOM_UYVY_GET_VERSION_POINTER, 0xC5200014)               \
  X(ERR_IMG_ZOOM_UYVY_GET_VERSION_VERLEN_POINTER, 0xC5200015)        \
  X(ERR_IMG_ZOOM_UYVY_VERSION_BUFLEN_TOO_SHORT, 0xC5200016)          \
  X(ERR_IMG_ZOOM_UYVY_STATUS_POINTER, 0xC5200017)                    \
  X(ERR_IMG_ZOOM_UYVY_TOP_BLACK, 0xC5200018)                         \
  X(ERR_IMG_ZOOM_UYVY_BOTTOM_BLACK, 0xC5200019)                      \
  X(ERR_IMG_ZOOM_UYVY_LEFT_BLACK, 0xC520001A)                        \
  X(ERR_IMG_ZOOM_UYVY_RIGHT_BLACK, 0xC520001B)                       \
  X(ERR_IMG_ZOOM_UYVY_MALLOC_FAST_SCRATCH, 0xC520001C)               \
  X(ERR_IMG_ZOOM_UYVY_GET_DMA_HANDLE, 0xC520001D)                    \
  X(ERR_IMG_ZOOM_UYVY_ANDTF_ANALYZECODE_HANDLE, 0xC520001E)          \
  X(ERR_IMG_ZOOM_UYVY_GETMEMSIZE_PARAM_POINTER, 0xC520001F)
ORMIX_ZOOM_UYVY_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_APT_ZOOM_MOD scales I420 or UYVY to I420 or UYVY, between black bands.
 *
 *   open, setparam, getstatus   ImgAptZoomParam
 *   process                     ImgBufferPair; any non-null pointer
 */

/* The offsets are bands of the destination, but two opposite ones must also be smaller than the source. */
typedef struct ImgAptZoomParam {
  int32_t srcWidth;      /* pixels; even, from 2 */
  int32_t srcHeight;     /* frame lines; even, from 2; a multiple of 4 for a field pair */
  int32_t srcYStride;    /* pixels; at least srcWidth */
  int32_t srcUvStride;   /* srcYStride / 2, for either yuv type */
  uint32_t srcYuvType;   /* IMG_YUV_I420 or IMG_YUV_UYVY */
  int32_t dstWidth;      /* pixels, with the bands; even, from 2 */
  int32_t dstHeight;     /* frame lines, with the bands; even, from 2 */
  int32_t dstYStride;    /* pixels; at least dstWidth; the chroma stride is half of it */
  uint32_t dstYuvType;   /* IMG_YUV_I420 or IMG_YUV_UYVY */
  uint32_t srcImageType; /* IMG_IMAGE_FRAME or IMG_IMAGE_FIELD_PAIR */
  uint32_t dstImageType; /* IMG_IMAGE_FRAME or IMG_IMAGE_FIELD_PAIR */
  int32_t leftOffset;    /* pixels; a multiple of 4, from 0 */
  int32_t rightOffset;
  int32_t topOffset; /* lines; a multiple of 4, from 0 */
  int32_t bottomOffset;
  int32_t reserved; /* any value; getstatus gives it back */
} ImgAptZoomParam;
ORMIX_ASSERT_SIZE(ImgAptZoomParam, 64);

#define ORMIX_APT_ZOOM_STATUS(X)                                          \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_POINTER, 0xC4E00001)                       \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_LEFT_OFFSET_ILLEGAL, 0xC4E00002)           \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_RIGHT_OFFSET_ILLEGAL, 0xC4E00003)          \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_HORIZON_OFFSET_ILLEGAL, 0xC4E00004)        \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_TOP_OFFSET_ILLEGAL, 0xC4E00005)            \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_BOTTOM_OFFSET_ILLEGAL, 0xC4E00006)         \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_VERTICAL_OFFSET_ILLEGAL, 0xC4E00007)       \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_IMAGE_WIDTH_ILLEGAL, 0xC4E00008)           \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_IMAGE_HEIGHT_ILLEGAL, 0xC4E00009)          \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_YSTRIDE_ILLEGAL, 0xC4E0000A)               \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_UVSTRIDE_ILLEGAL, 0xC4E0000B)              \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_OUT_IMAGE_WIDTH_ILLEGAL, 0xC4E0000C)       \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_OUT_IMAGE_HEIGHT_ILLEGAL, 0xC4E0000D)      \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_OUT_YSTRIDE_ILLEGAL, 0xC4E0000E)           \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_SRC_YUVTYPE_ILLEGAL, 0xC4E0000F)           \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_DST_YUVTYPE_ILLEGAL, 0xC4E00010)           \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_HANDLE_MEM_MALLOC_ERROR, 0xC4E00011)       \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_SRC_IMAGETYPE_ILLEGAL, 0xC4E00012)         \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_DST_IMAGETYPE_ILLEGAL, 0xC4E00013)         \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_APT_ZOOM_NUM_ILLEGAL, 0xC4E00014)          \
  X(ERR_IMG_APT_ZOOM_SELF_INIT_UNSUPPORT_YUV420TOYUV422_TYPE, 0xC4E00015) \
  X(ERR_IMG_APT_ZOOM_SELF_SETPARAM_POINTER, 0xC4E00016)                   \
  X(ERR_IMG_APT_ZOOM_SELF_CLOSE_POINTER, 0xC4E00017)                      \
  X(ERR_IMG_APT_ZOOM_SELF_CLOSE_MEM_POINTER, 0xC4E00018)                  \
  X(ERR_IMG_APT_ZOOM_SELF_GET_VERSION_POINTER, 0xC4E00019)                \
  X(ERR_IMG_APT_ZOOM_SELF_GET_VERSION_VERLEN_POINTER, 0xC4E0001A)         \
  X(ERR_IMG_APT_ZOOM_SELF_VERSION_BUFLEN_TOO_SHORT, 0xC4E0001B)           \
  X(ERR_IMG_APT_ZOOM_SELF_INPUT_POINTER, 0xC4E0001C)                      \
  X(ERR_IMG_APT_ZOOM_SELF_INPUT_DATA_POINTER, 0xC4E0001D)                 \
  X(ERR_IMG_APT_ZOOM_SELF_OUTPUT_DATA_POINTER, 0xC4E0001E)                \
  X(ERR_IMG_APT_ZOOM_SELF_STATUS_POINTER, 0xC4E0001F)                     \
  X(ERR_IMG_APT_ZOOM_FAST_SCRATCH_MEM_MALLOC, 0xC4E00020)                 \
  X(ERR_IMG_APT_ZOOM_GET_DMA_HANDLE, 0xC4E00021)                          \
  X(ERR_IMG_APT_ZOOM_ANALYZE_ERROR_CODE_HANDLE, 0xC4E00022)               \
  X(ERR_IMG_APT_ZOOM_GET_MEMSIZE_ZOOM_PARAM, 0xC4E00023)
ORMIX_APT_ZOOM_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_YUV422_TO_YUV420 converts UYVY to I420 and IMG_YUV420_TO_YUV422 converts back, scaling if the sizes
 * differ. Strides equal widths.
 *
 *   open, setparam, getstatus   ImgYuv422ToYuv420Param or ImgYuv420ToYuv422Param
 *   process                     ImgBufferPair; ImgYuv422ToYuv420Output, or towards UYVY a uint32_t
 *
 * The uint32_t receives dstImageType. Either result is written even if IMG_RESIZER refuses the pictures.
 */

typedef struct ImgYuv422ToYuv420Param {
  int32_t srcWidth;     /* pixels; all six as in ImgResizerParam */
  int32_t srcHeight;    /* frame lines */
  int32_t srcImageType; /* IMG_IMAGE_... */
  int32_t dstWidth;     /* pixels */
  int32_t dstHeight;    /* frame lines */
  int32_t dstImageType; /* IMG_IMAGE_...; a UYVY destination cannot be a field pair */
} ImgYuv422ToYuv420Param, ImgYuv420ToYuv422Param;
ORMIX_ASSERT_SIZE(ImgYuv422ToYuv420Param, 24);

typedef struct ImgYuv422ToYuv420Output {
  uint32_t dstImageType;
  uint32_t sceneFlag; /* 1 after a scene change, where IMG_RESIZER looks for them; else 0 */
} ImgYuv422ToYuv420Output;
ORMIX_ASSERT_SIZE(ImgYuv422ToYuv420Output, 8);

#define ORMIX_422TO420_STATUS(X)                                \
  X(ERR_IMG_422TO420_OPEN_INPUT_HANDLE, 0xC1000001)             \
  X(ERR_IMG_422TO420_OPEN_INPUT_PARAM, 0xC1000002)              \
  X(ERR_IMG_422TO420_OPEN_INPUT_MEMHANDLE, 0xC1000003)          \
  X(ERR_IMG_422TO420_OPEN_INPUT_IMG_INTERLACE, 0xC1000004)      \
  X(ERR_IMG_422TO420_OPEN_OUTPUT_IMG_INTERLACE, 0xC1000005)     \
  X(ERR_IMG_422TO420_OPEN_INPUT_IMG_SIZE, 0xC1000006)           \
  X(ERR_IMG_422TO420_OPEN_OUTPUT_IMG_WIDTH, 0xC1000007)         \
  X(ERR_IMG_422TO420_OPEN_OUTPUT_IMG_HEIGHT, 0xC1000008)        \
  X(ERR_IMG_422TO420_OPEN_UNSUPPORTTYPE, 0xC1000009)            \
  X(ERR_IMG_422TO420_OPEN_MALLOC, 0xC100000A)                   \
  X(ERR_IMG_422TO420_SETPARAM_INPUT_HANDLE, 0xC100000B)         \
  X(ERR_IMG_422TO420_SETPARAM_INPUT_PARAM, 0xC100000C)          \
  X(ERR_IMG_422TO420_SETPARAM_INPUT_IMG_INTERLACE, 0xC100000D)  \
  X(ERR_IMG_422TO420_SETPARAM_OUTPUT_IMG_INTERLACE, 0xC100000E) \
  X(ERR_IMG_422TO420_SETPARAM_INPUT_IMG_SIZE, 0xC100000F)       \
  X(ERR_IMG_422TO420_SETPARAM_OUTPUT_IMG_WIDTH, 0xC1000010)     \
  X(ERR_IMG_422TO420_SETPARAM_OUTPUT_IMG_HEIGHT, 0xC1000011)    \
  X(ERR_IMG_422TO420_SETPARAM_UNSUPPORTTYPE, 0xC1000012)        \
  X(ERR_IMG_422TO420_PROCESS_INPUT_HANDLE, 0xC1000013)          \
  X(ERR_IMG_422TO420_PROCESS_INPUT_PARAM, 0xC1000014)           \
  X(ERR_IMG_422TO420_PROCESS_OUTPUT_PARAM, 0xC1000015)          \
  X(ERR_IMG_422TO420_PROCESS_INPUT_BUFF, 0xC1000016)            \
  X(ERR_IMG_422TO420_PROCESS_OUTPUT_BUFF, 0xC1000017)           \
  X(ERR_IMG_422TO420_GETVERSION_INPUT_BUFFER, 0xC1000018)       \
  X(ERR_IMG_422TO420_GETVERSION_BUFFERLEN, 0xC1000019)          \
  X(ERR_IMG_422TO420_CLOSE_INPUT_HANDLE, 0xC100001A)            \
  X(ERR_IMG_422TO420_CLOSE_INPUT_MEMHANDLE, 0xC100001B)         \
  X(ERR_IMG_422TO420_CLOSE_FREE, 0xC100001C)                    \
  X(ERR_IMG_422TO420_GETSTATUS_INPUT_HANDLE, 0xC100001D)        \
  X(ERR_IMG_422TO420_GETSTATUS_INPUT_PARAM, 0xC100001E)         \
  X(ERR_IMG_422TO420_MALLOC_FAST_SCRATCH, 0xC100001F)           \
  X(ERR_IMG_422TO420_GET_DMA_HANDLE, 0xC1000020)                \
  X(ERR_IMG_422TO420_ANDTF_ANALYZECODE_HANDLE, 0xC1000021)      \
  X(ERR_IMG_422TO420_GETMEMSIZE_POINTER_PARAM, 0xC1000022)      \
  X(ERR_IMG_422TO420_END, 0xC1000023)
ORMIX_422TO420_STATUS(ORMIX_STATUS_CONSTANT)

#define ORMIX_420TO422_STATUS(X)                                \
  X(ERR_IMG_420TO422_OPEN_INPUT_HANDLE, 0xC1000024)             \
  X(ERR_IMG_420TO422_OPEN_INPUT_PARAM, 0xC1000025)              \
  X(ERR_IMG_420TO422_OPEN_INPUT_MEMHANDLE, 0xC1000026)          \
  X(ERR_IMG_420TO422_OPEN_INPUT_IMG_INTERLACE, 0xC1000027)      \
  X(ERR_IMG_420TO422_OPEN_OUTPUT_IMG_INTERLACE, 0xC1000028)     \
  X(ERR_IMG_420TO422_OPEN_OUTPUT_IMG_SIZE, 0xC1000029)          \
  X(ERR_IMG_420TO422_OPEN_INPUT_IMG_WIDTH, 0xC100002A)          \
  X(ERR_IMG_420TO422_OPEN_INPUT_IMG_HEIGHT, 0xC100002B)         \
  X(ERR_IMG_420TO422_OPEN_UNSUPPORTTYPE, 0xC100002C)            \
  X(ERR_IMG_420TO422_OPEN_MALLOC, 0xC100002D)                   \
  X(ERR_IMG_420TO422_SETPARAM_INPUT_HANDLE, 0xC100002E)         \
  X(ERR_IMG_420TO422_SETPARAM_INPUT_PARAM, 0xC100002F)          \
  X(ERR_IMG_420TO422_SETPARAM_INPUT_IMG_INTERLACE, 0xC1000030)  \
  X(ERR_IMG_420TO422_SETPARAM_OUTPUT_IMG_INTERLACE, 0xC1000031) \
  X(ERR_IMG_420TO422_SETPARAM_OUTPUT_IMG_SIZE, 0xC1000032)      \
  X(ERR_IMG_420TO422_SETPARAM_INPUT_IMG_WIDTH, 0xC1000033)      \
  X(ERR_IMG_420TO422_SETPARAM_INPUT_IMG_HEIGHT, 0xC1000034)     \
  X(ERR_IMG_420TO422_SETPARAM_UNSUPPORTTYPE, 0xC1000035)        \
  X(ERR_IMG_420TO422_PROCESS_INPUT_HANDLE, 0xC1000036)          \
  X(ERR_IMG_420TO422_PROCESS_INPUT_PARAM, 0xC1000037)           \
  X(ERR_IMG_420TO422_PROCESS_OUTPUT_PARAM, 0xC1000038)          \
  X(ERR_IMG_420TO422_PROCESS_INPUT_BUFF, 0xC1000039)            \
  X(ERR_IMG_420TO422_PROCESS_OUTPUT_BUFF, 0xC100003A)           \
  X(ERR_IMG_420TO422_GETVERSION_INPUT_BUFFER, 0xC100003B)       \
  X(ERR_IMG_420TO422_GETVERSION_BUFFERLEN, 0xC100003C)          \
  X(ERR_IMG_420TO422_CLOSE_INPUT_HANDLE, 0xC100003D)            \
  X(ERR_IMG_420TO422_CLOSE_INPUT_MEMHANDLE, 0xC100003E)         \
  X(ERR_IMG_420TO422_CLOSE_FREE, 0xC100003F)                    \
  X(ERR_IMG_420TO422_GETSTATUS_INPUT_HANDLE, 0xC1000040)        \
  X(ERR_IMG_420TO422_GETSTATUS_INPUT_PARAM, 0xC1000041)         \
  X(ERR_IMG_420TO422_MALLOC_FAST_SCRATCH, 0xC1000042)           \
  X(ERR_IMG_420TO422_GET_DMA_HANDLE, 0xC1000043)                \
  X(ERR_IMG_420TO422_GETMEMSIZE_PARAM_POINTER, 0xC1000044)      \
  X(ERR_IMG_420TO422_ANDTF_ANALYZECODE_HANDLE, 0xC1000045)      \
  X(ERR_IMG_420TO422_END, 0xC1000046)
ORMIX_420TO422_STATUS(ORMIX_STATUS_CONSTANT)

#endif
