/*
 * Builds parameter records and buffers for one module after another and hands each set to a
 * visitor. ForEachModuleCase stores the callback and fills source, then the group functions pass
 * their records through CASE to Visit, which refills canvas with noise and makes the call. The
 * cases share source, canvas and the visitor pointer, so they run one at a time and a visit must
 * not start another round. Many of the records are locals of the group functions, so the visitor
 * has to finish with them before it returns.
 */
#include "module_cases.h"

#include <ormix/bitmap.h>
#include <ormix/compose.h>
#include <ormix/convert.h>
#include <ormix/decode.h>
#include <ormix/filter.h>
#include <ormix/overlay.h>
#include <ormix/pattern.h>
#include <ormix/scale.h>
#include <stdio.h>
#include <string.h>

/* Enumerators are constant expressions in C, unlike const variables, so the static plane pointers
   below can be computed from W and H. */
enum { I420 = IMG_YUV_I420, UYVY = IMG_YUV_UYVY, FRAME = IMG_IMAGE_FRAME, W = 352, H = 288 };

uint8_t canvas[CANVAS_BYTES];
static uint8_t source[CANVAS_BYTES];
static void (*visitor)(const ModuleCase*);

static ImgBufferPair pair = {source, canvas};
/* The Y, U and V planes of one I420 picture. With 352 x 288 pixels, U starts at byte 101376 and V
   a quarter of that further on, at 126720. */
static uint8_t* inPlace[] = {canvas, canvas + W* H, canvas + W* H * 5 / 4};
static uint64_t unused[2];

/* Faint noise on a ramp, so that the filters find something to do. */
static void FillWithNoise(uint8_t* bytes, uint32_t seed) {
  for (size_t i = 0; i < CANVAS_BYTES; ++i) {
    /* Unsigned arithmetic wraps modulo 2 to the 32nd, so a given seed yields the same bytes on
       every system and checksums can be compared. */
    seed = seed * 1664525 + 1013904223;
    /* The ramp reaches 175, odd rows add 30 and the top three bits of the seed add up to 7, so the
       sum is at most 212 and the cast loses nothing. The top bits are used because the low bits of
       such a generator repeat after a few steps. */
    bytes[i] = (uint8_t)(i % W / 2 + i / W % 2 * 30 + (seed >> 29));
  }
}

/* The refill keeps the drawing of one case out of the next. Seed 2 gives canvas other noise than
   source has, so even a plain copy of source changes it. */
static void Visit(ModuleCase moduleCase) {
  FillWithNoise(canvas, 2);
  visitor(&moduleCase);
}

/* param has to be the record itself, not a pointer to it, because its size is taken with sizeof.
   field may be a path, as in logos[0].windowTop, and its address must lie inside param. */
#define CASE(typeId, param, first, second, field, newValue) \
  Visit((ModuleCase){typeId, &param, sizeof param, first, second, &param.field, sizeof param.field, newValue})

static void ScaleCases(void) {
  /* Initialisers without a name carry on from the member named last, so 120, UYVY and FRAME fill
     the members that follow dstWidth. */
  ImgResizerParam resizer = {W, H, I420, FRAME, .dstWidth = 200, 120, UYVY, FRAME};
  ImgPicture from = {source, .yStride = W}, to = {canvas, .yStride = 200};
  CASE(IMG_RESIZER, resizer, &from, &to, cutLeft, 32);

  ImgZoomParam zoom = {W, H, W, W / 2, I420, FRAME, 500, 300, 500, 250, I420, FRAME, 0};
  CASE(IMG_ZOOM, zoom, &pair, unused, dstWidth, 480);
  ImgZoomUyvyParam packed = {W, H, W, FRAME, 500, 300, 500, FRAME};
  CASE(IMG_YUV422_ZOOM, packed, &pair, unused, topBlack, 20);
  ImgAptZoomParam apt = {W, H, W, W / 2, UYVY, 200, 120, 200, I420, FRAME, FRAME};
  CASE(IMG_APT_ZOOM_MOD, apt, &pair, unused, leftOffset, 8);

  /* down is copied before up is handed out, so a visitor that writes 240 into up.dstHeight does
     not alter the second case. The same holds for watermark, movingWatermark and fade below. */
  ImgYuv420ToYuv422Param up = {W, H, FRAME, W, H, FRAME}, down = up;
  ImgYuv422ToYuv420Output output;
  CASE(IMG_YUV420_TO_YUV422, up, &pair, &output, dstHeight, 240);
  CASE(IMG_YUV422_TO_YUV420, down, &pair, &output, dstWidth, 176);
}

static void OverlayCases(void) {
  ImgBannerParam banner = {200, 40, 10, 10, W, H, 250, 20, 20, 128, W, H, FRAME, 0, I420};
  CASE(IMG_BANNER, banner, inPlace, unused, fgTop, 100);

  ImgLogoParam logo = {source,
                       source + 5000,
                       source + 9000,
                       .logoWidth = 64,
                       32,
                       I420,
                       .refWidth = W,
                       H,
                       .bgWidth = W,
                       H,
                       FRAME,
                       0,
                       I420};
  ImgLogoParam watermark = logo;
  CASE(IMG_LOGO, logo, inPlace, unused, left, 100);
  CASE(IMG_WATERMARKING, watermark, inPlace, unused, top, 100);

  ImgBannerLogoParam moving = {.logos = {{source, source + 5000, source + 9000, 64, 32, I420, 0, W, H,
                                          .left = 40, .hStep = 4, .repeat = -1, .windowWidth = W, H}},
                               .bgWidth = W,
                               H,
                               FRAME,
                               0,
                               I420,
                               1,
                               0};
  ImgBannerLogoParam movingWatermark = moving;
  CASE(IMG_BANNER_LOGO, moving, inPlace, unused, logos[0].windowTop, 100);
  CASE(IMG_LOGO_WATERMARKING, movingWatermark, inPlace, unused, logos[0].windowTop, 100);
}

static void BitmapAndPatternCases(void) {
  /* The header's words from byte 12: pixel offset, header size, width, height, 1 plane of 32 bits. */
  static uint8_t bitmap[56 + 16 * 16 * 4];
  const uint32_t header[] = {54, 40, 16, 16, 32 << 16 | 1};
  memcpy(bitmap + 12, header, sizeof header);
  /* Only 8 of the 16 rows get noise. The rest of the static array stays zero, which is the key
     colour 0, 0, 0, so the bitmap has both keyed and visible pixels. */
  memcpy(bitmap + 56, source, 16 * 8 * 4);
  ImgBmpToYuvAlphaParam key = {I420, 0, 0, 0, 0}, fade = key;
  /* The three outputs fit between these offsets: a 16 x 16 I420 picture takes 384 bytes and each
     weight buffer 320. */
  ImgBmpToYuvAlphaIo io = {bitmap, canvas, canvas + 1000, canvas + 2000};
  ImgBmpToYuvAlphaInfo info;
  CASE(IMG_BMPTOYUVALPHA, key, &io, &info, level, 100);
  CASE(IMG_BMPTOYUVALPHA_WM, fade, &io, &info, level, 100);

  /* The first pixel is white and the other 63 are zero, which is enough to keep the reference from
     being black; IMG_FILTER_OSD refuses to run with a black one. */
  static const uint32_t grey[8 * 8] = {0xFFFFFF};
  ImgFilterOsdParam osd = {4, 0, 0, 8, 8, grey, 1};
  CASE(IMG_FILTER_OSD, osd, &pair, unused, brightness, 30);

  ImgRenovationParam solid = {IMG_PATTERN_SOLID, W, H, UYVY, 1, 10, 200, 30, 0};
  ImgPicture picture = {canvas, .yStride = W};
  CASE(IMG_RENOVATION, solid, &picture, unused, red, 250);
  ImgGenerateImageParam card = {IMG_PATTERN_TEST_CARD, 720, 576};
  CASE(IMG_GENERATE_IMAGE, card, inPlace, unused, pattern, IMG_PATTERN_BARS);
}

static void ComposeCases(void) {
  ImgMosaicParam mosaic = {W, H, W, W / 2, I420, FRAME, 1, {{10, 10, 100, 100, 8}}};
  CASE(IMG_MOSAIC, mosaic, &pair, unused, windows[0].granularity, 20);

  ImgAddImageParam paste = {W, H, FRAME, I420, 64, 48, FRAME, I420};
  CASE(IMG_ADD_IMAGE, paste, &pair, unused, left, 100);

  /* Four windows of 352 x 288 tile the 704 x 576 output exactly, two across and two down. */
  ImgMergeParam merge = {5, 704, 576, FRAME, I420, .boundaryFlag = 1};
  ImgMergeBuffers windows = {.outputY = canvas};
  ImgMergeZoomInput inputs[4];
  ImgPicture pictures[4];
  for (int i = 0; i < 4; ++i) {
    merge.windows[i] = (ImgMergeWindow){W, H, FRAME, I420, .position = (uint8_t)(i + 1)};
    /* Starting each source 100 bytes later gives the four windows different content from one
       buffer, so windows put in each other's place would change the checksum. */
    windows.windowY[i] = source + 100 * i;
    inputs[i] = (ImgMergeZoomInput){0, (uint32_t)i + 1, .position = i + 1, W, H, FRAME, I420};
    pictures[i] = (ImgPicture){source + 100 * i, .yStride = W};
  }
  CASE(IMG_MERGE, merge, &windows, unused, boundaryWidth, 10);

  /* inputs is a pointer to the local array, which stays alive through the visit because CASE runs
     before this function returns. */
  ImgMergeZoomParam mergeZoom = {4, 20400, 640, 360, FRAME, I420, 1, 0xFF8000, 2, .inputs = inputs};
  ImgMergeZoomIo io = {pictures, {canvas, .yStride = 640}};
  CASE(IMG_MERGE_ZOOM, mergeZoom, &io, unused, layoutId, 20401);
}

static void ConvertCases(void) {
  ImgPnChangeParam lines = {720, 576, 720, 360,  UYVY,  FRAME,       IMG_TV_PAL, 720,
                            480, 720, 360, UYVY, FRAME, IMG_TV_NTSC, 0};
  CASE(IMG_PN_CHANGE, lines, &pair, unused, bufferUse, IMG_PN_ONE_BUFFER);
  ImgAdapt16vs9Param aspect = {720, 576, FRAME, UYVY, IMG_TV_PAL};
  CASE(IMG_ADAPT_16vs9, aspect, inPlace, unused, height, 480);

  ImgD1SplitParam split = {720, 576, {{W, H}, {W, H}, {W, H}, {W, H}}};
  ImgD1SplitBuffers quarters = {source, {canvas, canvas + 200000, canvas + 400000, canvas + 600000}};
  CASE(IMG_YUV422_SPLIT, split, &quarters, unused, outputs[1].height, 240);

  ImgYuv420ToRgbParam toRgb = {W, H, 0, 0, W, H, 32};
  ImgYuv420ToRgbOptions options = {0, NULL};
  CASE(IMG_YUV420_TO_RGB, toRgb, &pair, &options, bitsPerPixel, 16);
  ImgRgbToYuvParam fromRgb = {W, H, W, 24, W, H, W, I420, 0, 0};
  ImgRgbToYuvInput rgb = {source};
  CASE(IMG_RGBTOYUV, fromRgb, &rgb, inPlace, bitsPerPixel, 32);
}

static void FilterCases(void) {
  ImgDeinterlaceParam deinterlace = {W, H, W, W / 2, IMG_DEINTERLACE_PREVIOUS_FIELD, FRAME};
  CASE(IMG_DEINTERLACE, deinterlace, inPlace, unused, method, IMG_DEINTERLACE_LINE_DOUBLE);
  ImgMotionSurveilParam motion = {W, H, I420, FRAME, 0, 3, 1, {{0, 0, W, H}}};
  ImgMotionSurveilInput watched = {source, canvas + 1};
  CASE(IMG_MOTION_DETECT, motion, &watched, unused, sensitivity, 1);
  ImgTemporalFilterParam temporal = {W, H, W, W / 2, 3};
  CASE(IMG_TEMPORAL_FILTER, temporal, inPlace, unused, strengthStep, 20);
  ImgHq3dIirFilterParam recursive = {W, H, 10, 10, 10};
  ImgPicture from = {source}, to = {canvas};
  CASE(IMG_HQ3DIIR_FILTER, recursive, &from, &to, lumaStrength, 40);
}

/* Given a whole file, each decoder takes its first picture. */
static void DecodeCase(const char* dataFolder) {
  static const char* const kFiles[] = {"h264/baseline.264", "mpeg4/simple.m4v", "jpeg/420.jpg"};
  static const uint32_t kDecoders[] = {H264_DEC, MPEG4_DEC, JPEG_DEC};
  static const VidUnitModeParam kDeblock = {VID_UNIT_POST_PROCESS, VID_UNIT_DEBLOCK};
  static uint8_t streams[3][1 << 16];
  static ImgMultiDecParam param = {3};
  ImgMultiDecInput in = {{IMG_MULTI_DEC_START, IMG_MULTI_DEC_START, IMG_MULTI_DEC_START}};
  /* Each channel draws up to 352 x 288 in I420, which is 152064 bytes, so outputs 200000 bytes
     apart do not overlap. */
  ImgMultiDecOutput out = {{{canvas}, {canvas + 200000}, {canvas + 400000}}};
  for (int i = 0; i < 3; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dataFolder, kFiles[i]);
    FILE* file = fopen(path, "rb");
    in.inputs[i] =
        (VidDecInput){streams[i], file ? (uint32_t)fread(streams[i], 1, sizeof streams[i], file) : 0};
    if (file) fclose(file);
    param.channels[i] = (VidUnitParam){{kDecoders[i], 0, 176, 144},
                                       {I420, FRAME, W, H, W, W / 2},
                                       .bannerEnable = 1,
                                       {100, 20, 0, 0, W, H, 0, 0, 255, 100},
                                       .mode = &kDeblock};
  }
  CASE(IMG_MULTI_DEC, param, &in, &out, channels[1].output.height, 240);
}

/* source has to be filled before the first group, since BitmapAndPatternCases copies pixels out of
   it while it builds its records. */
void ForEachModuleCase(const char* dataFolder, void (*visit)(const ModuleCase*)) {
  visitor = visit;
  FillWithNoise(source, 1);
  ScaleCases();
  OverlayCases();
  BitmapAndPatternCases();
  ComposeCases();
  ConvertCases();
  FilterCases();
  DecodeCase(dataFolder);
}
