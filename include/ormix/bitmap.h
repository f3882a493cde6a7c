/* Bitmaps: turning them into overlays, and filtering on-screen displays. */
#ifndef ORMIX_BITMAP_H
#define ORMIX_BITMAP_H

#include "ormix/ormix.h"
#include "ormix/picture.h"

/* IMG_BMPTOYUVALPHA turns a bitmap with a key colour into an overlay for IMG_LOGO or a watermark module.
 * IMG_BMPTOYUVALPHA_WM does the same for 32-bit bitmaps, with a level that fades the whole overlay.
 *
 *   open, setparam, getstatus   ImgBmpToYuvAlphaParam
 *   process                     ImgBmpToYuvAlphaIo; ImgBmpToYuvAlphaInfo, which is filled
 *
 * THE BITMAP BUFFER IS NOT A PLAIN BMP FILE. Two bytes of padding follow the "BM", so the byte at file
 * offset f lies at f + 2; the offsets stored in the header stay those of the file.
 * NO LENGTH IS PASSED. The module trusts the header, so a host that did not make the bitmap itself must check
 * that the buffer holds every row, and every palette entry that a pixel can name.
 *
 * Accepted are uncompressed bottom-up bitmaps with a 40-byte info header: 1, 4 or 8 bits with a palette (1
 * and 4 not to YUYV), 16 bits as 5:6:5 bit fields, 24 bits, and 32 bits without bit fields.
 *
 * An overlay (ImgAlphaImage) of w x h pixels is three buffers without padding: a picture, and its weight and
 * the background's in 255ths, which add up to 255 everywhere.
 *
 *   yuv type     picture    each weight plane
 *   I420, NV12   3wh/2      5wh/4: one weight a luma sample, then one for each 2 x 2 block's U and V together
 *   I422         2wh        2wh, laid out as the picture
 *   UYVY, YUYV   2wh        2wh, laid out as the picture
 *
 * Of an odd size, the planar types drop the top line and the right column. The packed types keep the odd size
 * and leave the last line and each line's last pixel unwritten. */

typedef struct ImgBmpToYuvAlphaParam {
  uint32_t yuvType; /* IMG_YUV_I420 or NV12; IMG_BMPTOYUVALPHA also I422, UYVY or YUYV */
  uint8_t keyRed;   /* the key colour; 16-bit pixels are compared with their low bits zero */
  uint8_t keyGreen;
  uint8_t keyBlue;
  /* IMG_BMPTOYUVALPHA: the opacity of key pixels, the others being opaque; but at 255 only key pixels show.
   * IMG_BMPTOYUVALPHA_WM: the transparency of the other pixels; key pixels never show. */
  uint8_t level;
} ImgBmpToYuvAlphaParam;
ORMIX_ASSERT_SIZE(ImgBmpToYuvAlphaParam, 8);

typedef struct ImgBmpToYuvAlphaIo {
  const uint8_t* bitmap;
  uint8_t* picture; /* these three receive the overlay */
  uint8_t* fgWeights;
  uint8_t* bgWeights;
} ImgBmpToYuvAlphaIo;
ORMIX_ASSERT_SIZE(ImgBmpToYuvAlphaIo, 32);

typedef struct ImgBmpToYuvAlphaInfo {
  int32_t height;   /* of the overlay, lines; it comes before the width */
  int32_t width;    /* pixels */
  uint32_t yuvType; /* the unit's */
  uint8_t level;    /* the unit's */
} ImgBmpToYuvAlphaInfo;
ORMIX_ASSERT_SIZE(ImgBmpToYuvAlphaInfo, 16);

#define ORMIX_BMPTOYUV_STATUS(X)                                          \
  X(ERR_IMG_BMPTOYUV_ALPHA_OPEN_HANDLE, 0xC3000001)                       \
  X(ERR_IMG_BMPTOYUV_ALPHA_OPEN_YUVTYPE, 0xC3000002)                      \
  X(ERR_IMG_BMPTOYUV_ALPHA_OPEN_MALLOC, 0xC3000003)                       \
  X(ERR_IMG_BMPTOYUV_ALPHA_PROCESS_HANDLE, 0xC3000004)                    \
  X(ERR_IMG_BMPTOYUV_ALPHA_PROCESS_INPUT_POINTER, 0xC3000005)             \
  X(ERR_IMG_BMPTOYUV_ALPHA_PROCESS_OUTPUT_POINTER, 0xC3000006)            \
  X(ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE, 0xC3000007)                      \
  X(ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE_DEFINED_32BMP, 0xC3000008)        \
  X(ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE_DEFINED_16BMP_BI_RGB, 0xC3000009) \
  X(ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE_TO_YUYV, 0xC300000A)              \
  X(ERR_IMG_BMPTOYUV_UNSUPPORT_BMP_TYPE_DEFINED_16BMP_555, 0xC300000B)    \
  X(ERR_IMG_BMPTOYUV_ALPHA_CLOSE_HANDLE, 0xC300000C)                      \
  X(ERR_IMG_BMPTOYUV_ALPHA_CLOSE_FREE, 0xC300000D)                        \
  X(ERR_IMG_BMPTOYUV_ALPHA_SETPARAM_HANDLE, 0xC300000E)                   \
  X(ERR_IMG_BMPTOYUV_ALPHA_SETPARAM_YUVTYPE, 0xC300000F)                  \
  X(ERR_IMG_BMPTOYUV_ALPHA_GETVERSION_HANDLE, 0xC3000010)                 \
  X(ERR_IMG_BMPTOYUV_ALPHA_GETVERSION_POINTER, 0xC3000011)                \
  X(ERR_IMG_BMPTOYUV_ALPHA_GETVERSION_LENGTH, 0xC3000012)                 \
  X(ERR_IMG_BMPTOYUV_ALPHA_GETSTATUS_HANDLE, 0xC3000013)                  \
  X(ERR_IMG_BMPTOYUV_ALPHA_ANALYZE_ERROR_CODE_HANDLE, 0xC3000014)         \
  X(ERR_IMG_BMPTOYUV_MALLOC_FAST_SCRATCH, 0xC3000015)                     \
  X(ERR_IMG_BMPTOYUV_GET_DMA_HANDLE, 0xC3000016)                          \
  X(ERR_IMG_BMPTOYUV_PALETTE_BMPCOLORNUM, 0xC3000017)
ORMIX_BMPTOYUV_STATUS(ORMIX_STATUS_CONSTANT)

#define ORMIX_BMPTOYUV_WM_STATUS(X)                                             \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_OPEN_HANDLE, 0xCA400001)                       \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_OPEN_YUVTYPE, 0xCA400002)                      \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_OPEN_MALLOC, 0xCA400003)                       \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_PROCESS_HANDLE, 0xCA400004)                    \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_PROCESS_INPUT_POINTER, 0xCA400005)             \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_PROCESS_OUTPUT_POINTER, 0xCA400006)            \
  X(ERR_IMG_BMPTOYUV_WM_WM_UNSUPPORT_BMP_TYPE, 0xCA400007)                      \
  X(ERR_IMG_BMPTOYUV_WM_WM_UNSUPPORT_BMP_TYPE_DEFINED_32BMP, 0xCA400008)        \
  X(ERR_IMG_BMPTOYUV_WM_WM_UNSUPPORT_BMP_TYPE_DEFINED_16BMP_BI_RGB, 0xCA400009) \
  X(ERR_IMG_BMPTOYUV_WM_WM_UNSUPPORT_BMP_TYPE_TO_YUYV, 0xCA40000A)              \
  X(ERR_IMG_BMPTOYUV_WM_WM_UNSUPPORT_BMP_TYPE_DEFINED_16BMP_555, 0xCA40000B)    \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_CLOSE_HANDLE, 0xCA40000C)                      \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_CLOSE_FREE, 0xCA40000D)                        \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_SETPARAM_HANDLE, 0xCA40000E)                   \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_SETPARAM_YUVTYPE, 0xCA40000F)                  \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_GETVERSION_HANDLE, 0xCA400010)                 \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_GETVERSION_POINTER, 0xCA400011)                \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_GETVERSION_LENGTH, 0xCA400012)                 \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_GETSTATUS_HANDLE, 0xCA400013)                  \
  X(ERR_IMG_BMPTOYUV_WM_WM_ALPHA_ANALYZE_ERROR_CODE_HANDLE, 0xCA400014)         \
  X(ERR_IMG_BMPTOYUV_WM_WM_MALLOC_FAST_SCRATCH, 0xCA400015)                     \
  X(ERR_IMG_BMPTOYUV_WM_WM_GET_DMA_HANDLE, 0xCA400016)                          \
  X(ERR_IMG_BMPTOYUV_WM_WM_PALETTE_BMPCOLORNUM, 0xCA400017)
ORMIX_BMPTOYUV_WM_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_FILTER_OSD smooths a bitmap of blue, green, red and a fourth byte with a 3 x 3 mean, and passes it
 * through a brightness and contrast curve that pivots on the mean luma of a reference picture. Border pixels
 * are copied as they are; the fourth byte of the other pixels is not written.
 *
 *   open, setparam   ImgFilterOsdParam
 *   process          ImgBufferPair of two separate bitmaps without padding; any non-null pointer
 *   getstatus        always fails
 *
 * Process is refused until a reference picture with a mean luma above 0 has been given. */

typedef struct ImgFilterOsdParam {
  uint8_t centreWeight; /* of the pixel itself; its eight neighbours weigh 1 each */
  int16_t brightness;   /* added to every value */
  /* Below 0 flattens, by contrast / 128. From 0 the gain is the integer 128 / (128 - contrast), so 0 to 63
   * change nothing; 128 makes a threshold; 129 to 256 invert, and more gives the mean everywhere. */
  int16_t contrast;
  uint32_t width;            /* pixels of the bitmap and of the reference */
  uint32_t height;           /* lines */
  const uint32_t* reference; /* a bitmap, read during this call only, and only with useReference */
  uint8_t useReference; /* nonzero: take the mean luma afresh; width and height must then be at least 1 */
} ImgFilterOsdParam;
ORMIX_ASSERT_SIZE(ImgFilterOsdParam, 32);
ORMIX_ASSERT_OFFSET(ImgFilterOsdParam, brightness, 2);
ORMIX_ASSERT_OFFSET(ImgFilterOsdParam, width, 8);
ORMIX_ASSERT_OFFSET(ImgFilterOsdParam, reference, 16);

#define ORMIX_OSD_STATUS(X)                            \
  X(ERR_IMG_OSD_OPEN_POINTER, 0xC4800001)              \
  X(ERR_IMG_OSD_OPEN_MALLOC, 0xC4800002)               \
  X(ERR_IMG_OSD_OPEN_MALLOC_GETBUF, 0xC4800003)        \
  X(ERR_IMG_OSD_OPEN_MALLOC_cTable, 0xC4800004)        \
  X(ERR_IMG_OSD_PROCESS_POINTER, 0xC4800005)           \
  X(ERR_IMG_OSD_CLOSE_HANDLE, 0xC4800006)              \
  X(ERR_IMG_OSD_VER_POINTER, 0xC4800007)               \
  X(ERR_IMG_OSD_BUFFERLEN, 0xC4800008)                 \
  X(ERR_IMG_OSD_STATUS_NOTIMPLEMENT, 0xC4800009)       \
  X(ERR_IMG_OSD_REFERENCE_PICTURE, 0xC480000A)         \
  X(ERR_IMG_OSD_MALLOC_FAST_SCRATCH, 0xC480000B)       \
  X(ERR_IMG_OSD_GET_DMA_HANDLE, 0xC480000C)            \
  X(ERR_IMG_OSD_ANALYZE_ERROR_CODE_HANDLE, 0xC480000D) \
  X(ERR_IMG_OSD_WIDTH, 0xC480000E)                     \
  X(ERR_IMG_OSD_END, 0xC480000F)
ORMIX_OSD_STATUS(ORMIX_STATUS_CONSTANT)

#endif
