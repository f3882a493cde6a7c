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

/* IMG_LOGO draws one overlay (ImgAlphaImage, see bitmap.h): a logo, or text that it makes light or dark.
 *
 *   open, setparam, getstatus   ImgLogoParam
 *   process                     ImgLogoPlanes; any non-null pointer
 *
 * A sample o with the background weight t turns a sample b into (o (255 - t) + b t) >> 8, unless t is 255.
 * The overlay's buffers are not copied: every process reads them, until a setparam names others.
 *
 * The background's size against the reference size decides how the overlay is read:
 *
 *   background                      logo                              text
 *   the same                        as it is (YUYV: frames only)      as it is (not YUYV)
 *   half, 4:2:0 frame               odd columns of even lines         the same
 *   half as wide, 4:2:0 field pair  odd columns                       the same
 *   a quarter, 4:2:0 frame          every fourth column and line      the same, in the overlay's own luma
 *   any other                       bilinear (packed: frames only)    refused
 *
 * For text, ratios above 2 are rounded down: 2.5 counts as 2, but 1.5 is refused. At the same size, the
 * visible width of text and of 4:2:0 logos is rounded down to a multiple of 4; at a half or a quarter, to an
 * even number. A logo scaled onto a field pair shows whole groups of four lines only.
 *
 * The second field of a logo that setparam moves sideways is drawn half a step ahead: in field pairs, in
 * packed frames of the reference size, and in scaled frames with IMG_INTERLACE_FIELDS. The step is measured
 * between the first two pictures and forgotten at the first picture without a move. A setparam whose position
 * and cuts are all 0 starts the measurement again. */

enum {
  IMG_LOGO_MODE_TEXT = 1,     /* every other mode is a logo */
  IMG_LOGO_LEVEL_COPY = 255,  /* every other level blends alike */
  IMG_LOGO_MAX_GLYPHS = 1000, /* further glyphs of a list are not drawn */
  IMG_INTERLACE_FIELDS = 16   /* a frame's odd lines are a later field; every other interlace mode is none */
};

#pragma pack(push, 4)

/* Text is painted with luma 240 where the mean luma under a glyph's cell is below 129, and with 16 elsewhere.
 * From the second picture after an open or a setparam, it turns dark at 161 and light again below 100. */
typedef struct ImgLogoParam {
  const uint8_t* image;    /* the overlay's picture; not null */
  const uint8_t* fgWeight; /* read by IMG_WATERMARKING only, where it must not be null */
  const uint8_t* bgWeight; /* not null */
  uint8_t level;           /* IMG_LOGO_LEVEL_COPY ignores the weights */
  uint8_t reservedBytes[3];
  int32_t logoWidth;    /* pixels; positive, and even unless text is reduced in this direction */
  int32_t logoHeight;   /* lines; likewise */
  uint32_t logoYuvType; /* equal to bgYuvType */
  int32_t top;          /* where what the cuts leave starts in the background; even, 0 to bgHeight */
  int32_t left;         /* even, 0 to bgWidth */
  /* Cuts count background pixels, but the overlay's own for text at a half and for scaled packed logos. None
   * is negative, and opposite ones together are at most the overlay's size in the background, times 2 or 4
   * where text is reduced by that. Odd cuts are rounded down to even: cutLeft in packed pictures, and both
   * for logos in 4:2:0 field pairs of the reference size or scaled onto NV12 frames. */
  int32_t cutTop;     /* even */
  int32_t cutBottom;  /* even */
  int32_t cutLeft;    /* even or odd */
  int32_t cutRight;   /* even or odd */
  uint32_t reserved;  /* not read; getstatus gives it back */
  int32_t refWidth;   /* of the picture that the overlay was made for; a positive multiple of 8 */
  int32_t refHeight;  /* a positive multiple of 4 */
  uint32_t mode;      /* IMG_LOGO_MODE_TEXT or not */
  int32_t lineHeight; /* text: overlay lines of a text line; not 0; negative draws no glyphs */
  int32_t charCount;  /* text: at most IMG_LOGO_MAX_GLYPHS; not the length of the list */
  /* Text: not null. For each of the logoHeight / lineHeight lines, its glyphs' widths in overlay pixels and
   * then a 0. */
  const uint8_t* glyphWidths;
  int32_t bgWidth;        /* pixels; a positive multiple of 8 */
  int32_t bgHeight;       /* frame lines; a positive multiple of 4 */
  uint32_t imageType;     /* any of the three; IMG_IMAGE_INTERLEAVED is drawn as a frame */
  uint32_t interlaceMode; /* IMG_INTERLACE_FIELDS or not */
  uint32_t bgYuvType;     /* IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_UYVY or IMG_YUV_YUYV */
} ImgLogoParam;
ORMIX_ASSERT_SIZE(ImgLogoParam, 116);
ORMIX_ASSERT_OFFSET(ImgLogoParam, logoWidth, 28);
ORMIX_ASSERT_OFFSET(ImgLogoParam, glyphWidths, 88);

#pragma pack(pop)

/* The head of ImgLogoParam, for records that supply the background themselves. */
typedef struct ImgLogoHead {
  const uint8_t* image;
  const uint8_t* fgWeight;
  const uint8_t* bgWeight;
  uint8_t level;
  uint8_t reservedBytes[3];
  int32_t logoWidth;
  int32_t logoHeight;
  uint32_t logoYuvType;
  int32_t top;
  int32_t left;
  int32_t cutTop;
  int32_t cutBottom;
  int32_t cutLeft;
  int32_t cutRight;
  uint32_t reserved;
  int32_t refWidth;
  int32_t refHeight;
  uint32_t mode;
  int32_t lineHeight;
  int32_t charCount;
  const uint8_t* glyphWidths;
} ImgLogoHead;
ORMIX_ASSERT_SIZE(ImgLogoHead, offsetof(ImgLogoParam, bgWidth));
ORMIX_ASSERT_OFFSET(ImgLogoHead, glyphWidths, 88);

/* The background's planes, without padding. */
typedef struct ImgLogoPlanes {
  uint8_t* y; /* or a whole packed picture */
  uint8_t* u; /* NV12: the plane of pairs */
  uint8_t* v; /* I420 only */
} ImgLogoPlanes;
ORMIX_ASSERT_SIZE(ImgLogoPlanes, 24);

#define ORMIX_LOGO_STATUS(X)                            \
  X(ERR_IMG_LOGO_OPEN_POINTER, 0xC1400001)              \
  X(ERR_IMG_LOGO_PROCESS_POINTER, 0xC1400002)           \
  X(ERR_IMG_LOGO_PROCESS_PRIVATE_POINTER, 0xC1400003)   \
  X(ERR_IMG_LOGO_DATA_POINTER, 0xC1400004)              \
  X(ERR_IMG_LOGO_CLOSE_HANDLE, 0xC1400005)              \
  X(ERR_IMG_LOGO_CLOSE_MEMHANDLE, 0xC1400006)           \
  X(ERR_IMG_LOGO_SETPARAM_POINTER, 0xC1400007)          \
  X(ERR_IMG_LOGO_VER_POINTER, 0xC1400008)               \
  X(ERR_IMG_LOGO_DATA, 0xC1400009)                      \
  X(ERR_IMG_LOGO_YUV_TYPE, 0xC140000A)                  \
  X(ERR_IMG_LOGO_BG_WIDTH, 0xC140000B)                  \
  X(ERR_IMG_LOGO_BG_HEIGHT, 0xC140000C)                 \
  X(ERR_IMG_LOGO_FG_REFWIDTH, 0xC140000D)               \
  X(ERR_IMG_LOGO_FG_REFHEIGHT, 0xC140000E)              \
  X(ERR_IMG_LOGO_DOWN_SIZE, 0xC140000F)                 \
  X(ERR_IMG_LOGO_UP_SIZE, 0xC1400010)                   \
  X(ERR_IMG_LOGO_WIDTH_UNMATCHED, 0xC1400011)           \
  X(ERR_IMG_LOGO_FG_WIDTH, 0xC1400012)                  \
  X(ERR_IMG_LOGO_FG_HEIGHT, 0xC1400013)                 \
  X(ERR_IMG_LOGO_FG_TOP, 0xC1400014)                    \
  X(ERR_IMG_LOGO_FG_LEFT, 0xC1400015)                   \
  X(ERR_IMG_LOGO_FG_H_CUTLINE, 0xC1400016)              \
  X(ERR_IMG_LOGO_FG_V_CUTLINE, 0xC1400017)              \
  X(ERR_IMG_LOGO_BUFFERLEN, 0xC1400018)                 \
  X(ERR_IMG_LOGO_FORMAT_UNSUPPORT, 0xC1400019)          \
  X(ERR_IMG_LOGO_MALLOC_MEMORY, 0xC140001A)             \
  X(ERR_IMG_LOGO_FREE_MEMORY, 0xC140001B)               \
  X(ERR_IMG_LOGO_MALLOC_FONTCOLOR, 0xC140001C)          \
  X(ERR_IMG_LOGO_STATUS_INPUT_POINTER, 0xC140001D)      \
  X(ERR_IMG_LOGO_CHAR_MAX, 0xC140001E)                  \
  X(ERR_IMG_LOGO_MALLOC_FAST_SCRATCH, 0xC140001F)       \
  X(ERR_IMG_LOGO_GET_DMA_HANDLE, 0xC1400020)            \
  X(ERR_IMG_LOGO_ANALYZE_ERROR_CODE_HANDLE, 0xC1400021) \
  X(ERR_IMG_LOGO_END, 0xC1400022)
ORMIX_LOGO_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_BANNER_LOGO draws up to 36 banners and 36 logos, and moves each logo one step with every picture.
 *
 *   open, setparam, getstatus   ImgBannerLogoParam; OPEN AND SETPARAM WRITE TO IT (see hPauseDistance)
 *   process                     ImgBannerPicture; any non-null pointer
 *
 * The order of drawing is banner 0, logo 0, banner 1, and so on. A banner is hidden while the logo of its
 * index is disabled or has finished. What IMG_LOGO or IMG_BANNER would refuse is refused with their codes.
 *
 * Setparam restarts the logos that have changed or finished, and lets the others run on. A new top or left of
 * a moving logo is no change, nor is a new logoYuvType or interlaceMode. An item whose window, step or pause
 * distance had to be rounded or scaled may count as changed every time; an ImgBannerLogoEnableExt avoids
 * that. Getstatus gives current positions, and all sizes but the reference sizes of logos and the pause
 * distances in background pixels, so its record is not one to pass to setparam.
 *
 * Every picture places a logo anew, so text always takes its luma as in a first picture. */

enum { IMG_BANNER_LOGO_MAX_ITEMS = 36, IMG_BANNER_LOGO_ENABLE_TAG = 601, IMG_BANNER_LOGO_NO_PAUSES = -1 };

typedef struct ImgBannerLogoEnableExt {
  uint32_t tag; /* IMG_BANNER_LOGO_ENABLE_TAG, or the record is ignored */
  /* Setparam only. 0 leaves the logo as it is, shown or hidden, and is refused for a shown logo if the
   * background's size, image type or yuv type changes. Any other value takes enable and restarts the logo. */
  uint32_t apply;
  uint32_t enable; /* 0 hides the logo and stops its clock */
} ImgBannerLogoEnableExt;
ORMIX_ASSERT_SIZE(ImgBannerLogoEnableExt, 12);

#pragma pack(push, 4)

/* Lengths count in the reference picture. A field without a comment is that of ImgLogoParam. */
typedef struct ImgBannerLogoItem {
  const uint8_t* image;
  const uint8_t* fgWeight;
  const uint8_t* bgWeight;
  int32_t logoWidth;
  int32_t logoHeight;
  uint32_t logoYuvType;
  uint32_t reserved;
  int32_t refWidth;
  int32_t refHeight;
  uint8_t level;
  uint8_t reservedBytes[3];
  int32_t top;    /* where the logo starts, from the window's top; any value */
  int32_t left;   /* from the window's left */
  int16_t hStep;  /* pixels a picture, to the right */
  int16_t vStep;  /* lines a picture, UPWARDS; 1 becomes 2 in a field pair or with IMG_INTERLACE_FIELDS */
  int32_t repeat; /* passes through the window, or pictures if both steps are 0; 0: none; negative: no end */
  /* The way between two pauses; 0 or IMG_BANNER_LOGO_NO_PAUSES for none. One that is longer than the step and
   * not a multiple of it is overwritten with IMG_BANNER_LOGO_NO_PAUSES in the caller's record. */
  int32_t hPauseDistance;
  int32_t vPauseDistance; /* likewise */
  int32_t pauseFrames;    /* pictures that a pause lasts */
  /* The logo shows inside this window, which must overlap the background. Its corner and the cuts at its
   * edges are rounded down to even, and some vertical ones to a multiple of 4 where there are fields. A
   * scaled packed logo is cut at the edges only roughly. */
  int32_t windowTop;
  int32_t windowLeft;   /* this and the top may be negative */
  int32_t windowWidth;  /* at least one background pixel */
  int32_t windowHeight; /* at least one background line */
  uint32_t mode;
  uint32_t reservedWord; /* not read */
  int32_t lineHeight;
  int32_t charCount;
  const uint8_t* glyphWidths;
  uint64_t reservedLong;                   /* not read */
  const ImgBannerLogoEnableExt* enableExt; /* null enables the logo */
} ImgBannerLogoItem;
ORMIX_ASSERT_SIZE(ImgBannerLogoItem, 136);
ORMIX_ASSERT_OFFSET(ImgBannerLogoItem, top, 52);
ORMIX_ASSERT_OFFSET(ImgBannerLogoItem, glyphWidths, 112);

/* The head of ImgBannerParam. Here the rectangle is scaled in proportion, up or down, before it is checked,
 * and a negative position becomes 0. */
typedef struct ImgBannerItem {
  int32_t fgWidth;
  int32_t fgHeight;
  int32_t fgTop;
  int32_t fgLeft;
  int32_t fgRefWidth;
  int32_t fgRefHeight;
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t alpha;
} ImgBannerItem;
ORMIX_ASSERT_SIZE(ImgBannerItem, 28);

typedef struct ImgBannerLogoParam {
  /* Only the first logoCount and bannerCount are read. */
  ImgBannerLogoItem logos[IMG_BANNER_LOGO_MAX_ITEMS];
  ImgBannerItem banners[IMG_BANNER_LOGO_MAX_ITEMS];
  int32_t bgWidth;        /* pixels; at least 1, and with logos a multiple of 8 */
  int32_t bgHeight;       /* frame lines; at least 1, and with logos a multiple of 4 */
  uint32_t imageType;     /* any of the three, but no field pair in YUYV */
  uint32_t interlaceMode; /* IMG_INTERLACE_FIELDS or not */
  uint32_t yuvType;       /* IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_UYVY or IMG_YUV_YUYV */
  int32_t logoCount;      /* 0 to 36 */
  int32_t bannerCount;    /* 0 to 36; not both 0 */
} ImgBannerLogoParam;
ORMIX_ASSERT_SIZE(ImgBannerLogoParam, 5932);
ORMIX_ASSERT_OFFSET(ImgBannerLogoParam, banners, 4896);
ORMIX_ASSERT_OFFSET(ImgBannerLogoParam, bgWidth, 5904);
ORMIX_ASSERT_OFFSET(ImgBannerLogoParam, logoCount, 5924);

#pragma pack(pop)

#define ORMIX_BANNERLOGO_STATUS(X)                            \
  X(ERR_IMG_BANNERLOGO_OPEN_POINTER, 0xC140003C)              \
  X(ERR_IMG_BANNERLOGO_SETPARAM_POINTER, 0xC140003D)          \
  X(ERR_IMG_BANNERLOGO_SET_ENABLE, 0xC140003E)                \
  X(ERR_IMG_BANNERLOGO_CLOSE_HANDLE, 0xC140003F)              \
  X(ERR_IMG_BANNERLOGO_CLOSE_MEMHANDLE, 0xC1400040)           \
  X(ERR_IMG_BANNERLOGO_PROCESS_POINTER, 0xC1400041)           \
  X(ERR_IMG_BANNERLOGO_PROCESS_PRIVATE_POINTER, 0xC1400042)   \
  X(ERR_IMG_BANNERLOGO_DATA_POINTER, 0xC1400043)              \
  X(ERR_IMG_BANNERLOGO_IMAGE_PARAM, 0xC1400044)               \
  X(ERR_IMG_BANNERLOGO_IMAGE_YUVTYPE, 0xC1400045)             \
  X(ERR_IMG_BANNERLOGO_YUYV_NOT_SUPPORT_FIELD, 0xC1400046)    \
  X(ERR_IMG_BANNERLOGO_IMAGE_IMAGETYPE, 0xC1400047)           \
  X(ERR_IMG_BANNERLOGO_LOGO_NUM, 0xC1400048)                  \
  X(ERR_IMG_BANNERLOGO_LOGO_DATA, 0xC1400049)                 \
  X(ERR_IMG_BANNERLOGO_LOGO_WINDOW, 0xC140004A)               \
  X(ERR_IMG_BANNERLOGO_LOGO_STEP, 0xC140004B)                 \
  X(ERR_IMG_BANNERLOGO_VER_POINTER, 0xC140004C)               \
  X(ERR_IMG_BANNERLOGO_MALLOC_MEMORY, 0xC140004D)             \
  X(ERR_IMG_BANNERLOGO_FREE_MEMORY, 0xC140004E)               \
  X(ERR_IMG_BANNERLOGO_BUFFERLEN, 0xC140004F)                 \
  X(ERR_IMG_BANNERLOGO_STATUS_INPUT_POINTER, 0xC1400050)      \
  X(ERR_IMG_BANNERLOGO_REF_WIDTH, 0xC1400051)                 \
  X(ERR_IMG_BANNERLOGO_REF_HEIGHT, 0xC1400052)                \
  X(ERR_IMG_BANNERLOGO_WINDOW_WIDTH, 0xC1400053)              \
  X(ERR_IMG_BANNERLOGO_WINDOW_HEIGHT, 0xC1400054)             \
  X(ERR_IMG_BANNERLOGO_WINDOW_LEFT, 0xC1400055)               \
  X(ERR_IMG_BANNERLOGO_WINDOW_TOP, 0xC1400056)                \
  X(ERR_IMG_BANNERLOGO_ANALYZE_ERROR_CODE_HANDLE, 0xC1400057) \
  X(ERR_IMG_BANNERLOGO_END, 0xC1400058)
ORMIX_BANNERLOGO_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_WATERMARKING is IMG_LOGO for I420 and NV12 frames, with both weight planes: the foreground weight f
 * takes the place of 255 - t. The blend is not clamped, so f + t must not be above 255.
 *
 *   open, setparam, getstatus   ImgLogoParam
 *   process                     ImgWatermarkingPlanes; any non-null pointer
 */

typedef ImgLogoPlanes ImgWatermarkingPlanes;

/* Two texts are those of IMG_BANNER's constants: ALIAS(name, text, code). */
#define ORMIX_STATUS_ALIAS(name, text, code) ORMIX_STATUS_CONSTANT(name, code)
#define ORMIX_WATERMARKING_STATUS(X, ALIAS)                                                       \
  X(ERR_IMG_WATERMARKING_OPEN_POINTER, 0xCA800001)                                                \
  X(ERR_IMG_WATERMARKING_PROCESS_POINTER, 0xCA800002)                                             \
  X(ERR_IMG_WATERMARKING_PROCESS_PRIVATE_POINTER, 0xCA800003)                                     \
  X(ERR_IMG_WATERMARKING_DATA_POINTER, 0xCA800004)                                                \
  X(ERR_IMG_WATERMARKING_CLOSE_HANDLE, 0xCA800005)                                                \
  X(ERR_IMG_WATERMARKING_CLOSE_MEMHANDLE, 0xCA800006)                                             \
  X(ERR_IMG_WATERMARKING_SETPARAM_POINTER, 0xCA800007)                                            \
  X(ERR_IMG_WATERMARKING_VER_POINTER, 0xCA800008)                                                 \
  X(ERR_IMG_WATERMARKING_DATA, 0xCA800009)                                                        \
  X(ERR_IMG_WATERMARKING_YUV_TYPE, 0xCA80000A)                                                    \
  X(ERR_IMG_WATERMARKING_BG_WIDTH, 0xCA80000B)                                                    \
  X(ERR_IMG_WATERMARKING_BG_HEIGHT, 0xCA80000C)                                                   \
  X(ERR_IMG_WATERMARKING_FG_REFWIDTH, 0xCA80000D)                                                 \
  X(ERR_IMG_WATERMARKING_FG_REFHEIGHT, 0xCA80000E)                                                \
  X(ERR_IMG_WATERMARKING_DOWN_SIZE, 0xCA80000F)                                                   \
  X(ERR_IMG_WATERMARKING_UP_SIZE, 0xCA800010)                                                     \
  X(ERR_IMG_WATERMARKING_WIDTH_UNMATCHED, 0xCA800011)                                             \
  X(ERR_IMG_WATERMARKING_FG_WIDTH, 0xCA800012)                                                    \
  X(ERR_IMG_WATERMARKING_FG_HEIGHT, 0xCA800013)                                                   \
  X(ERR_IMG_WATERMARKING_FG_TOP, 0xCA800014)                                                      \
  X(ERR_IMG_WATERMARKING_FG_LEFT, 0xCA800015)                                                     \
  X(ERR_IMG_WATERMARKING_FG_H_CUTLINE, 0xCA800016)                                                \
  X(ERR_IMG_WATERMARKING_FG_V_CUTLINE, 0xCA800017)                                                \
  X(ERR_IMG_WATERMARKING_BUFFERLEN, 0xCA800018)                                                   \
  X(ERR_IMG_WATERMARKING_FORMAT_UNSUPPORT, 0xCA800019)                                            \
  X(ERR_IMG_WATERMARKING_MALLOC_MEMORY, 0xCA80001A)                                               \
  X(ERR_IMG_WATERMARKING_FREE_MEMORY, 0xCA80001B)                                                 \
  X(ERR_IMG_WATERMARKING_MALLOC_FONTCOLOR, 0xCA80001C)                                            \
  X(ERR_IMG_WATERMARKING_STATUS_INPUT_POINTER, 0xCA80001D)                                        \
  X(ERR_IMG_WATERMARKING_CHAR_MAX, 0xCA80001E)                                                    \
  ALIAS(ERR_IMG_WATERMARKING_MALLOC_FAST_SCRATCH, ERR_IMG_BANNER_MALLOC_FAST_SCRATCH, 0xCA80001F) \
  ALIAS(ERR_IMG_WATERMARKING_GET_DMA_HANDLE, ERR_IMG_BANNER_GET_DMA_HANDLE, 0xCA800020)           \
  X(ERR_IMG_WATERMARKING_ANALYZE_ERROR_CODE_HANDLE, 0xCA800021)                                   \
  X(ERR_IMG_WATERMARKING_END, 0xCA800022)
ORMIX_WATERMARKING_STATUS(ORMIX_STATUS_CONSTANT, ORMIX_STATUS_ALIAS)

/* IMG_LOGO_WATERMARKING is IMG_BANNER_LOGO with watermarks for logos. It checks and keeps the banner count,
 * but reads and draws no banners. An item needs its fgWeight, which setparam compares and getstatus reports.
 *
 *   open, setparam, getstatus   ImgBannerLogoParam; open and setparam write to it
 *   process                     ImgLogoWatermarkingBuffers; any non-null pointer
 */

typedef ImgBannerPicture ImgLogoWatermarkingBuffers;

#define ORMIX_LOGOWATERMARKING_STATUS(X)                            \
  X(ERR_IMG_LOGOWATERMARKING_OPEN_POINTER, 0xCA80003C)              \
  X(ERR_IMG_LOGOWATERMARKING_SETPARAM_POINTER, 0xCA80003D)          \
  X(ERR_IMG_LOGOWATERMARKING_SET_ENABLE, 0xCA80003E)                \
  X(ERR_IMG_LOGOWATERMARKING_CLOSE_HANDLE, 0xCA80003F)              \
  X(ERR_IMG_LOGOWATERMARKING_CLOSE_MEMHANDLE, 0xCA800040)           \
  X(ERR_IMG_LOGOWATERMARKING_PROCESS_POINTER, 0xCA800041)           \
  X(ERR_IMG_LOGOWATERMARKING_PROCESS_PRIVATE_POINTER, 0xCA800042)   \
  X(ERR_IMG_LOGOWATERMARKING_DATA_POINTER, 0xCA800043)              \
  X(ERR_IMG_LOGOWATERMARKING_IMAGE_PARAM, 0xCA800044)               \
  X(ERR_IMG_LOGOWATERMARKING_IMAGE_YUVTYPE, 0xCA800045)             \
  X(ERR_IMG_LOGOWATERMARKING_YUYV_NOT_SUPPORT_FIELD, 0xCA800046)    \
  X(ERR_IMG_LOGOWATERMARKING_IMAGE_IMAGETYPE, 0xCA800047)           \
  X(ERR_IMG_LOGOWATERMARKING_LOGO_NUM, 0xCA800048)                  \
  X(ERR_IMG_LOGOWATERMARKING_LOGO_DATA, 0xCA800049)                 \
  X(ERR_IMG_LOGOWATERMARKING_LOGO_WINDOW, 0xCA80004A)               \
  X(ERR_IMG_LOGOWATERMARKING_LOGO_STEP, 0xCA80004B)                 \
  X(ERR_IMG_LOGOWATERMARKING_VER_POINTER, 0xCA80004C)               \
  X(ERR_IMG_LOGOWATERMARKING_MALLOC_MEMORY, 0xCA80004D)             \
  X(ERR_IMG_LOGOWATERMARKING_FREE_MEMORY, 0xCA80004E)               \
  X(ERR_IMG_LOGOWATERMARKING_BUFFERLEN, 0xCA80004F)                 \
  X(ERR_IMG_LOGOWATERMARKING_STATUS_INPUT_POINTER, 0xCA800050)      \
  X(ERR_IMG_LOGOWATERMARKING_REF_WIDTH, 0xCA800051)                 \
  X(ERR_IMG_LOGOWATERMARKING_REF_HEIGHT, 0xCA800052)                \
  X(ERR_IMG_LOGOWATERMARKING_WINDOW_WIDTH, 0xCA800053)              \
  X(ERR_IMG_LOGOWATERMARKING_WINDOW_HEIGHT, 0xCA800054)             \
  X(ERR_IMG_LOGOWATERMARKING_WINDOW_LEFT, 0xCA800055)               \
  X(ERR_IMG_LOGOWATERMARKING_WINDOW_TOP, 0xCA800056)                \
  X(ERR_IMG_LOGOWATERMARKING_ANALYZE_ERROR_CODE_HANDLE, 0xCA800057) \
  X(ERR_IMG_LOGOWATERMARKING_END, 0xCA800058)
ORMIX_LOGOWATERMARKING_STATUS(ORMIX_STATUS_CONSTANT)

#endif
