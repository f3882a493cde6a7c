/* Decoding H.264, MPEG-4 Part 2 and Motion-JPEG streams. */
#ifndef ORMIX_DECODE_H
#define ORMIX_DECODE_H

#include "ormix/filter.h"
#include "ormix/ormix.h"
#include "ormix/overlay.h"
#include "ormix/picture.h"
#include "ormix/status_h264.h"
#include "ormix/status_jpeg.h"
#include "ormix/status_mpeg4.h"

/* Decoder types. */
enum { H264_DEC = 3, MPEG4_DEC = 5, JPEG_DEC = 7 };

/* What a decoder is opened with. Getstatus writes the first four fields. */
typedef struct VidDecOpenParam {
  uint32_t decoderType; /* H264_DEC, MPEG4_DEC or JPEG_DEC */
  uint32_t reserved;    /* H.264 keeps it and returns it from getstatus */
  uint32_t width;       /* the largest picture, pixels; MPEG-4: a multiple of 16; JPEG: even */
  uint32_t height;      /* lines; MPEG-4: a multiple of 8; JPEG: even */
  uint8_t unused[8];
  void* extension; /* NULL, one extension record or a VidExtList */
} VidDecOpenParam;
ORMIX_ASSERT_SIZE(VidDecOpenParam, 32);

/* The coded data of one picture or one field.
 *
 * H.264 takes an Annex B byte stream, or else a table of 128 uint32_t NAL unit sizes, ended by a size of 0,
 * and the NAL units back to back from byte 512. It takes at most 1 MiB a call, or 4 MiB when opened for more
 * than 2,088,960 pixels.
 *
 * MPEG-4 decodes the first VOP of the input and drops what follows it. Headers without a VOP are kept, and
 * answered with ERR_VID_MPEG4DEC_BITSTREAM.
 *
 * JPEG takes one baseline picture of three components, 4:2:0 or 4:2:2, and gives I420. An "AVI1" or "mjpg"
 * segment marks a field, and a pair of fields must fit the largest size. A picture may leave out the frame
 * header and the quantisation tables of the one before it; without DHT it gets the Huffman tables of T.81
 * Annex K. A scan of the luma alone is read in MCU groups, not in T.81's raster order. */
typedef struct VidDecInput {
  const uint8_t* data; /* not read with endFlag */
  uint32_t length;     /* bytes; at least 1, but not read with endFlag */
  uint32_t noPost;     /* nonzero: decode only, and leave the picture alone; ignored in direct mode */
  int64_t timeStamp;   /* the caller's; comes back with the picture */
  uint8_t endFlag;     /* 1: the stream has ended; H.264 then gives one of the pictures it holds a call */
  uint8_t mbInfoFlag;  /* H.264; nonzero: fill VidDecOutput.mbInfo, but not in a call with endFlag */
  uint8_t unused[2];
  uint32_t decoderFlags; /* H.264: VID_H264_*; MPEG-4: VID_MPEG4_*; JPEG: not read */
  const void* extension; /* not read by the decoders */
} VidDecInput;
ORMIX_ASSERT_SIZE(VidDecInput, 40);
ORMIX_ASSERT_OFFSET(VidDecInput, decoderFlags, 28);

/* H.264 decoder flags. A word of 0x1000 or more counts as 0. */
enum {
  VID_H264_NO_OUTPUT = 0x10,   /* do not copy this input's pictures out, and do not deblock their chroma */
  VID_H264_DEINTERLACE = 0x20, /* deinterlace pictures of the standard sizes, from now on with mode 3 */
  VID_H264_FORGET_SETS = 0x100 /* forget all parameter sets before decoding */
};

/* MPEG-4 decoder flags. The decoder smooths the block edges of coarsely quantised macroblocks in the picture
 * it hands out, never in the one it predicts from. */
enum {
  VID_MPEG4_DEBLOCK_MASK = 0xF,  /* 0 to 2: smooth where the quantiser is above 10; 3 to 15: above 30 */
  VID_MPEG4_DEBLOCK_LEAST = 0x3, /* a value for those bits */
  VID_MPEG4_NO_P_OUTPUT = 0x10   /* do not copy a P-VOP out; VidDecOutput is filled as if it had been */
};

/* The result of one call. The caller sets the three pointers. */
typedef struct VidDecOutput {
  uint8_t* picture;          /* receives the picture */
  uint32_t width;            /* of the decoded picture, after cropping; pixels */
  uint32_t height;           /* lines; both fields of a pair together */
  uint32_t pictureType;      /* VID_PICTURE_*; 0 for JPEG */
  uint32_t writtenImageType; /* of the decoded picture: always IMG_IMAGE_FRAME */
  uint8_t noPicture;         /* a channel never writes it: see VID_NO_PICTURE */
  uint8_t unused1[7];
  int64_t timeStamp; /* of the picture written */
  uint8_t endFlag;   /* 1: the stream has ended and no picture is left */
  uint8_t unused2[7];
  uint8_t* mbInfo; /* NULL, or 6 bytes a macroblock for VidDecInput.mbInfoFlag; direct mode only */
  uint8_t unused3[8];
  void* extension; /* NULL, a VidExtRefreshPercent or a VidExtDigestResult */
} VidDecOutput;
ORMIX_ASSERT_SIZE(VidDecOutput, 72);
ORMIX_ASSERT_OFFSET(VidDecOutput, timeStamp, 32);
ORMIX_ASSERT_OFFSET(VidDecOutput, mbInfo, 48);
ORMIX_ASSERT_OFFSET(VidDecOutput, extension, 64);

enum { VID_PICTURE_I = 1, VID_PICTURE_P = 2, VID_PICTURE_NOT_CODED = 3, VID_PICTURE_B = 5 };

/* Not an error: the call gave no complete picture, because the stream has ended, the input was a first
 * field, or H.264 still holds the picture back. */
#define VID_NO_PICTURE 1u

/* Extension records. Each begins with its type; a reader ignores the types it does not know. */
enum {
  VID_EXT_REFRESH_MAP = 100,
  VID_EXT_FIELD_MODE = 101,
  VID_EXT_DEINTERLACE = 102,
  VID_EXT_CODING_MODE = 103,
  VID_EXT_DIGEST_CHECK = 104,
  VID_EXT_THREADS = 105,
  VID_EXT_MULTI_DEC_FLAG = 301,
  VID_EXT_REFRESH_PERCENT = 402,
  VID_EXT_DIGEST_RESULT = 403,
  VID_EXT_CROP_BORDER = 501
};

/* The head of every extension record. */
typedef struct VidExtRecord {
  uint32_t type; /* VID_EXT_* */
} VidExtRecord;

/* Several extension records. Of two records of one type, the later holds. */
#define VID_EXT_LIST_MARKER 0xFEDCBA98u
typedef struct VidExtList {
  uint32_t marker;    /* VID_EXT_LIST_MARKER */
  int32_t count;      /* 0 or less: none */
  void* const* items; /* count pointers to extension records; null ones are skipped */
} VidExtList;
ORMIX_ASSERT_SIZE(VidExtList, 16);

/* H.264, at open. */
typedef struct VidExtRefreshMap {
  uint32_t type;   /* VID_EXT_REFRESH_MAP */
  uint32_t enable; /* 1: track which samples intra coding has refreshed; see VidExtRefreshPercent */
} VidExtRefreshMap;
ORMIX_ASSERT_SIZE(VidExtRefreshMap, 8);

/* H.264 and MPEG-4, at open and setparam. */
typedef struct VidExtFieldMode {
  uint32_t type;         /* VID_EXT_FIELD_MODE */
  uint32_t srcImageType; /* IMG_IMAGE_*: how the scaler reads the decoded pictures */
} VidExtFieldMode;
ORMIX_ASSERT_SIZE(VidExtFieldMode, 8);

/* H.264, at open and setparam. MPEG-4 checks the mode and never deinterlaces. */
typedef struct VidExtDeinterlace {
  uint32_t type;          /* VID_EXT_DEINTERLACE */
  uint32_t standardSizes; /* 1: deinterlace all pictures of 720, 704 or 352 by 576 or 480, and 1920 x 1088 */
  uint32_t mode; /* 0 median, 1 line doubling, 2 motion-adaptive, 3 the same with the previous field */
} VidExtDeinterlace;
ORMIX_ASSERT_SIZE(VidExtDeinterlace, 12);

/* H.264 coding modes, set by a private SEI message or by VidExtCodingMode. Only FIELD changes the output:
 * each picture holds its fields one above the other, and they are interleaved. */
enum { VID_CODING_MODE_FRAME = 1, VID_CODING_MODE_FIELD = 2, VID_CODING_MODE_FRM_I = 3 };

/* H.264, at open and setparam. */
typedef struct VidExtCodingMode {
  uint32_t type;  /* VID_EXT_CODING_MODE */
  uint32_t width; /* the cropped size of the pictures that mode applies to */
  uint32_t height;
  uint32_t mode; /* VID_CODING_MODE_* */
} VidExtCodingMode;
ORMIX_ASSERT_SIZE(VidExtCodingMode, 16);

/* H.264, at open and setparam. */
typedef struct VidExtDigestCheck {
  uint32_t type;   /* VID_EXT_DIGEST_CHECK */
  uint32_t enable; /* nonzero: check the stream's MD5 digests; every output then needs a VidExtDigestResult */
} VidExtDigestCheck;
ORMIX_ASSERT_SIZE(VidExtDigestCheck, 8);

/* H.264, at open. Pictures of at least 901,120 pixels are decoded by worker threads, two by default. */
typedef struct VidExtThreads {
  uint32_t type;   /* VID_EXT_THREADS */
  uint32_t enable; /* 1: count holds */
  uint32_t count;  /* 2 to 7; less counts as 2; more is overwritten with 7 */
} VidExtThreads;
ORMIX_ASSERT_SIZE(VidExtThreads, 12);

/* What IMG_MULTI_DEC attaches to an input for command 2. */
typedef struct VidExtMultiDecFlag {
  uint32_t type; /* VID_EXT_MULTI_DEC_FLAG */
  uint32_t flag; /* 1 */
} VidExtMultiDecFlag;
ORMIX_ASSERT_SIZE(VidExtMultiDecFlag, 8);

/* H.264, as VidDecOutput.extension. */
typedef struct VidExtRefreshPercent {
  uint32_t type;    /* VID_EXT_REFRESH_PERCENT */
  uint32_t cleared; /* receives 0 */
  uint32_t unused[10];
  uint32_t percent; /* receives the refreshed share of the picture, 0 to 100; 100 without VidExtRefreshMap */
} VidExtRefreshPercent;
ORMIX_ASSERT_SIZE(VidExtRefreshPercent, 52);

/* H.264, as VidDecOutput.extension. */
typedef struct VidExtDigestResult {
  uint32_t type;   /* VID_EXT_DIGEST_RESULT */
  uint32_t result; /* receives 0 when the call found a digest mismatch, else 1 */
} VidExtDigestResult;
ORMIX_ASSERT_SIZE(VidExtDigestResult, 8);

/* Cuts and fills for a channel's scaler, as in ImgResizerParam. It has a pointer of its own in the channel's
 * record and is not looked for in an extension list. */
typedef struct VidExtCropBorder {
  uint32_t type;                                     /* VID_EXT_CROP_BORDER */
  uint32_t cutTop, cutBottom, cutLeft, cutRight;     /* of the decoded picture; lines or pixels, even */
  uint32_t fillTop, fillBottom, fillLeft, fillRight; /* of the output picture; lines or pixels, even */
  uint32_t fillY, fillU, fillV;                      /* 0 to 255 */
} VidExtCropBorder;
ORMIX_ASSERT_SIZE(VidExtCropBorder, 48);

/* A channel: one decoder, and behind it motion detection, deblocking, the scaler and the overlays. */

enum { VID_UNIT_DIRECT = 1, VID_UNIT_POST_PROCESS = 2, VID_UNIT_DEBLOCK = 3 };

typedef struct VidUnitModeParam {
  /* VID_UNIT_DIRECT, at open only: the decoder writes tight I420 of the stream's size into the caller's
   * buffer, and nothing else runs. Any other value: the chain runs. */
  uint32_t mode;
  /* Read with VID_UNIT_POST_PROCESS. VID_UNIT_DEBLOCK at open turns the deblocking filter on, for I420
   * output. A setparam keeps it on only if the stream's width so far is below both the new width and the new
   * height. */
  uint32_t deblockMode;
} VidUnitModeParam;
ORMIX_ASSERT_SIZE(VidUnitModeParam, 8);

/* The caller's picture: one contiguous buffer. The scaler has to accept the conversion from I420 (scale.h).
 */
typedef struct VidUnitOutputParam {
  uint32_t yuvType;   /* IMG_YUV_I420, UYVY, I422 or YUYV; at open also NV12 and NV21 */
  uint32_t imageType; /* IMG_IMAGE_* */
  uint32_t width;     /* pixels */
  uint32_t height;    /* lines */
  /* Pixels. Types other than I420 are written without padding, except from a setparam up to the next change
   * of the stream's size. */
  uint32_t yStride;
  uint32_t uvStride; /* only reported back: chroma lines are yStride / 2 apart */
  uint32_t reserved[2];
} VidUnitOutputParam;
ORMIX_ASSERT_SIZE(VidUnitOutputParam, 32);

/* The channel fills in each overlay's background from the output fields; that of bannerLogo and the picture
 * fields of *motion it writes into the caller's records. An enable counts only when it is 1. */
typedef struct VidUnitParam {
  VidDecOpenParam decoder; /* at setparam: the new stream, no larger than at open */
  VidUnitOutputParam output;
  VidExtCropBorder* cropBorder; /* or NULL; getstatus READS this pointer, and fills the record */
  uint32_t logoEnable;
  ImgLogoHead logo;
  uint32_t bannerEnable;
  ImgBannerItem banner;
  uint32_t bannerLogoEnable;
  uint32_t unused1;
  ImgBannerLogoParam bannerLogo;
  uint32_t unused2;
  uint32_t motionMode;   /* 1: detect motion; 2: only reserve its memory, for a later setparam */
  uint8_t* motionResult; /* receives each picture's result; has to stay valid while detection is on */
  uint32_t motionWord;   /* kept from open for getstatus */
  uint8_t motionByte;    /* kept from setparam for getstatus */
  uint8_t unused3[11];
  ImgMotionSurveilParam* motion; /* needed with motionMode 1 */
  uint8_t unused4[8];
  const VidUnitModeParam* mode; /* or NULL */
} VidUnitParam;
ORMIX_ASSERT_SIZE(VidUnitParam, 6208);
ORMIX_ASSERT_OFFSET(VidUnitParam, cropBorder, 64);
ORMIX_ASSERT_OFFSET(VidUnitParam, logo, 80);
ORMIX_ASSERT_OFFSET(VidUnitParam, bannerEnable, 176);
ORMIX_ASSERT_OFFSET(VidUnitParam, banner, 180);
ORMIX_ASSERT_OFFSET(VidUnitParam, bannerLogoEnable, 208);
ORMIX_ASSERT_OFFSET(VidUnitParam, bannerLogo, 216);
ORMIX_ASSERT_OFFSET(VidUnitParam, motionMode, 6152);
ORMIX_ASSERT_OFFSET(VidUnitParam, motionResult, 6160);
ORMIX_ASSERT_OFFSET(VidUnitParam, motionByte, 6172);
ORMIX_ASSERT_OFFSET(VidUnitParam, motion, 6184);
ORMIX_ASSERT_OFFSET(VidUnitParam, mode, 6200);

/* A channel's own codes. Like a decoder's, they appear only in the status words of the records below, and
 * ImageUnitAnalyzeErrorCode has no text for them. */
#define ORMIX_VIDUNIT_STATUS(X)                              \
  X(ERR_VID_DEC_OPEN_HANDLE, 0xA0400014)                     \
  X(ERR_VID_SELF_DEC_TYPE, 0xA0400015)                       \
  X(ERR_VID_DEC_OPEN_MEM_INIT, 0xA0400016)                   \
  X(ERR_VID_DEC_OPEN_MALLOC_HANDLE, 0xA0400017)              \
  X(ERR_VID_DEC_OPEN_MALLOC_DECOUT_IMAGE, 0xA0400018)        \
  X(ERR_VID_SELF_DEC_FUNCTION, 0xA0400019)                   \
  X(ERR_VID_DEC_OPEN_OUTPUT_YUVTYPE_UNSUPPORT, 0xA040001B)   \
  X(ERR_VID_DEC_PROCESS_HANDLE, 0xA040001C)                  \
  X(ERR_VID_DEC_CLOSE_HANDLE, 0xA040001E)                    \
  X(ERR_VID_DEC_CLOSE_FREE_DECHANDLE, 0xA0400020)            \
  X(ERR_VID_DEC_CLOSE_MEM_CLOSE, 0xA0400021)                 \
  X(ERR_VID_DEC_SET_PARAM_HANDLE, 0xA0400022)                \
  X(ERR_VID_DEC_SET_PARAM_DECODE, 0xA0400023)                \
  X(ERR_VID_SELF_STATUS_HANDLE, 0xA0400029)                  \
  X(ERR_VID_SELF_STATUS_TYPE, 0xA040002A)                    \
  X(ERR_VID_SELF_DEC_VERSION, 0xA040002B)                    \
  X(ERR_VID_DEC_GET_VERSION_HANDLE, 0xA040002C)              \
  X(ERR_VID_DEC_GET_VERSION_POINTER, 0xA040002D)             \
  X(ERR_VID_DEC_GET_VERSION_LENGTH, 0xA040002E)              \
  X(ERR_VID_DEC_SET_PARAM_MEM_NOT_ENOUGH, 0xA0400039)        \
  X(ERR_VID_DEC_SET_PARAM_OVER_ORG_WIDTH_HEIGHT, 0xA040003E) \
  X(ERR_VID_DEC_MEM_HANDLE_NULL, 0xA0400044)                 \
  X(ERR_VID_DEC_VIDEOUNITDECODER_NULL, 0xA0400045)
ORMIX_VIDUNIT_STATUS(ORMIX_STATUS_CONSTANT)

/* IMG_MULTI_DEC runs 1 to 64 channels. A channel that fails never disturbs another.
 *
 *   open, setparam   ImgMultiDecParam
 *   process          ImgMultiDecInput; ImgMultiDecOutput
 *   getstatus        ImgMultiDecStatus; a channel in direct mode has none before its first setparam
 *
 * Process answers ERR_IMG_MULTIDEC_PROCESS_DECPROCESS when any channel's status is not 0, VID_NO_PICTURE
 * included. When the decoder's status is not 0, the output gets only its endFlag and its extension record.
 * When a later stage refuses the picture, the output describes it, but its buffer does not hold it. */

enum { IMG_MULTI_DEC_MAX_CHANNELS = 64 };

/* Setparam opens a channel's decoder afresh if the type is another, or the size exceeds that of the stream so
 * far. The new one may need no more memory than the first, so a channel opened for JPEG stays JPEG. Every
 * channel needs valid output fields at setparam, a direct one too. */
typedef struct ImgMultiDecParam {
  int32_t channelCount; /* 1 to 64; the record may end after that many channels. Setparam adds no channel. */
  VidUnitParam channels[IMG_MULTI_DEC_MAX_CHANNELS];
} ImgMultiDecParam;
ORMIX_ASSERT_SIZE(ImgMultiDecParam, 397320);
ORMIX_ASSERT_OFFSET(ImgMultiDecParam, channels, 8);

/* Commands. Any nonzero one decodes, once the channel has had IMG_MULTI_DEC_START. */
enum {
  IMG_MULTI_DEC_SKIP = 0,  /* leaves the channel's output and status as they are */
  IMG_MULTI_DEC_START = 1, /* may be given every time */
  IMG_MULTI_DEC_FLAG = 2   /* also points the input's extension at a VidExtMultiDecFlag */
};

typedef struct ImgMultiDecInput {
  uint32_t commands[IMG_MULTI_DEC_MAX_CHANNELS];
  VidDecInput inputs[IMG_MULTI_DEC_MAX_CHANNELS];
} ImgMultiDecInput;
ORMIX_ASSERT_SIZE(ImgMultiDecInput, 2816);

typedef struct ImgMultiDecOutput {
  VidDecOutput outputs[IMG_MULTI_DEC_MAX_CHANNELS];
  OrmixStatus statuses[IMG_MULTI_DEC_MAX_CHANNELS];
} ImgMultiDecOutput;
ORMIX_ASSERT_SIZE(ImgMultiDecOutput, 4864);

/* A JPEG channel clears the extension and cropBorder pointers of its record. */
typedef struct ImgMultiDecStatus {
  uint8_t unused[8];
  VidUnitParam channels[IMG_MULTI_DEC_MAX_CHANNELS];
  OrmixStatus statuses[IMG_MULTI_DEC_MAX_CHANNELS];
} ImgMultiDecStatus;
ORMIX_ASSERT_SIZE(ImgMultiDecStatus, 397576);

#define ORMIX_MULTIDEC_STATUS(X)                             \
  X(ERR_IMG_MULTIDEC_OPEN_INPUT_POINTER, 0xC5400001)         \
  X(ERR_IMG_MULTIDEC_OPEN_MALLOC, 0xC5400002)                \
  X(ERR_IMG_MULTIDEC_OPEN_DECOPEN, 0xC5400003)               \
  X(ERR_IMG_MULTIDEC_SETPARAM_INPUT_POINTER, 0xC5400004)     \
  X(ERR_IMG_MULTIDEC_SETPARAM_DECSETPARAM, 0xC5400005)       \
  X(ERR_IMG_MULTIDEC_PROCESS_INPUT_POINTER, 0xC5400006)      \
  X(ERR_IMG_MULTIDEC_PROCESS_DECPROCESS, 0xC5400007)         \
  X(ERR_IMG_MULTIDEC_PROCESS_INPUT_POINTER_YUV, 0xC5400008)  \
  X(ERR_IMG_MULTIDEC_PROCESS_OUTPUT_POINTER_YUV, 0xC5400009) \
  X(ERR_IMG_MULTIDEC_CLOSE_INPUT_POINTER, 0xC540000A)        \
  X(ERR_IMG_MULTIDEC_CLOSE_MEMHANDLE_POINTER, 0xC540000B)    \
  X(ERR_IMG_MULTIDEC_CLOSE_FREE, 0xC540000C)                 \
  X(ERR_IMG_MULTIDEC_VERSION_INPUT_POINTER, 0xC540000D)      \
  X(ERR_IMG_MULTIDEC_VERSION_LEN, 0xC540000E)                \
  X(ERR_IMG_MULTIDEC_CHECK_INPUT, 0xC540000F)                \
  X(ERR_IMG_MULTIDEC_CHECK_DEC_NUMBER, 0xC5400010)           \
  X(ERR_IMG_MULTIDEC_STATUS_INPUT_POINTER, 0xC5400011)       \
  X(ERR_IMG_MULTIDEC_STATUS_DECGETSTATUS, 0xC5400012)        \
  X(ERR_IMG_MULTIDEC_GETMEMSIZE_INPUT_POINTER, 0xC5400013)   \
  X(ERR_IMG_MULTIDEC_ANALYZE_ERROR_CODE_HANDLE, 0xC5400014)  \
  X(ERR_IMG_MULTIDEC_GETMEMSIZE_SIZE_ERROR, 0xC5400015)      \
  X(ERR_IMG_MULTIDEC_END, 0xC5400016)
ORMIX_MULTIDEC_STATUS(ORMIX_STATUS_CONSTANT)

#endif
