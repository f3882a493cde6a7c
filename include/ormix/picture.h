/* How pictures lie in memory. Samples are 8-bit; buffers need no alignment and no padding. */
#ifndef ORMIX_PICTURE_H
#define ORMIX_PICTURE_H

#include "ormix/base.h"

/* Yuv types. S is the luma stride and H the height; the offsets are those of a contiguous picture. */
enum {
  IMG_YUV_I420 = 420,   /* planar 4:2:0: U at S*H, V S*H/4 further on; chroma stride S/2 */
  IMG_YUV_YV12 = 4202,  /* the same with V before U */
  IMG_YUV_NV12 = 42012, /* 4:2:0 with one plane of U V pairs at S*H; chroma stride S */
  IMG_YUV_NV21 = 42021, /* the same with V U pairs */
  IMG_YUV_I422 = 4221,  /* planar 4:2:2: U at S*H, V S*H/2 further on; chroma stride S/2 */
  IMG_YUV_UYVY = 422,   /* packed 4:2:2: U0 Y0 V0 Y1 */
  IMG_YUV_YUYV = 4201   /* packed 4:2:2: Y0 U0 Y1 V0 */
};

/* Image types: how the two fields are stored. The first field holds the frame's even lines. */
enum {
  IMG_IMAGE_FRAME = 1,      /* lines in display order, processed as one whole */
  IMG_IMAGE_FIELD_PAIR = 2, /* in each plane, the first field's lines and then the second field's */
  IMG_IMAGE_INTERLEAVED = 3 /* lines in display order, processed field by field */
};

/* Points at a picture that the caller owns. Where a module says that it completes pictures, a null u or v
 * means a contiguous picture: u, v and uvStride are then all derived from y and yStride. */
typedef struct ImgPicture {
  uint8_t* y;         /* the luma plane, or the only plane of a packed picture */
  uint8_t* u;         /* the U plane; NV12: the plane of pairs; NV21: that plane + 1 */
  uint8_t* v;         /* the V plane; NV21: the plane of pairs; NV12: that plane + 1 */
  int32_t yStride;    /* bytes a line; packed pictures count pixels in scale.h and bytes in overlay.h */
  int32_t uvStride;   /* bytes a chroma line; not used for packed pictures */
  uint32_t sceneFlag; /* set to 0; IMG_RESIZER writes 1 into a destination when it sees a scene change */
  uint32_t reserved;  /* set to 0 */
} ImgPicture;
ORMIX_ASSERT_SIZE(ImgPicture, 40);

/* Two whole contiguous pictures. */
typedef struct ImgBufferPair {
  const uint8_t* input;
  uint8_t* output;
} ImgBufferPair;
ORMIX_ASSERT_SIZE(ImgBufferPair, 16);

#endif
