/* A video wall: three clips on three decoder channels beside the test card, under a banner with a scrolling
 * logo. Writes a Y4M file, and one of its pictures as a BMP file.
 *
 *   wall CLIP CLIP CLIP OUTPUT.y4m OUTPUT.bmp
 */
#include <ormix/bitmap.h>
#include <ormix/compose.h>
#include <ormix/convert.h>
#include <ormix/overlay.h>
#include <ormix/pattern.h>
#include <string.h>

#include "support.h"

/* Feeds all pictures through one loop in main and a handful of static buffers that every round
   reuses. NextInput cuts coded data from each clip, the decoder unit fills decoded, the compositor
   scales that and the card into wall, and the ticker draws on wall before it is written. Those
   three units stay open for the whole run, while RunOnce serves the single conversions: logo, card
   and BMP. The helpers return no errors, because Check and Fail end the program. */
enum { WIDTH = 960, HEIGHT = 720, PICTURES = 100, STILL = 40 };
enum { LEAD_IN = 2 }; /* H.264 holds its first pictures back */
enum { CLIPS = 3, CLIP_WIDTH = 352, CLIP_HEIGHT = 288, CARD_WIDTH = 720, CARD_HEIGHT = 576 };
/* 24 and 5 are the columns and rows of kDots in MakeLogo, so the logo is 192 x 40 pixels. The
   banner's 56 lines are those 40 and two more dots. A BMP header is 14 bytes of file header and 40
   of info header. */
enum { DOT = 8, LOGO_WIDTH = 24 * DOT, LOGO_HEIGHT = 5 * DOT, BANNER_HEIGHT = 56, BMP_HEADER = 54 };

/* Many modules want a second argument that they do not read. */
static int unused;

/* The void pointer hides the record's type, so each caller must pair typeId with the parameter
   record of that module. */
static ImageUnitHandle* Open(uint32_t typeId, const void* param) {
  ImageUnitHandle* unit = NULL;
  Check(ImageUnitOpen(&unit, param, NULL, typeId), "open a unit");
  return unit;
}

/* What first and second must point to depends on the module. The results stay in the caller's
   buffers after the unit is closed. */
static void RunOnce(uint32_t typeId, const void* param, void* first, void* second) {
  ImageUnitHandle* unit = Open(typeId, param);
  Check(ImageUnitProcess(unit, first, second, NULL), "run a unit");
  Check(ImageUnitClose(unit), "close a unit");
}

/* A 24-bit BMP file's header from its third byte on; rows of these widths need no padding. */
static void PutBmpHeader(uint8_t* behindType, uint32_t width, uint32_t height) {
  /* Thirteen words are 52 bytes, the header without "BM". The seventh packs two 16-bit fields, 1
     plane and 24 bits, which relies on a little-endian host. The six words not listed are zero,
     which also means no compression. */
  const uint32_t words[13] = {
      BMP_HEADER + 3 * width * height, 0, BMP_HEADER, 40, width, height, 24 << 16 | 1};
  /* A copy, because the target need not be aligned for 32-bit words. */
  memcpy(behindType, words, sizeof words);
}

/* Draws a bitmap, and turns it into an overlay in which black is transparent. */
static ImgBmpToYuvAlphaIo MakeLogo(void) {
  static const char* const kDots[] = {"#### ### ##### # #  # ##", "#  # #   # # #   #  # ##",
                                      "#  # #   # # # #  ##  ##", "#  # #   # # # # #  #   ",
                                      "#### #   # # # # #  # ##"};
  static uint8_t bitmap[2 + BMP_HEADER + 3 * LOGO_WIDTH * LOGO_HEIGHT]; /* two bytes of padding follow "BM" */
  /* Static, because the returned record points into it. The picture takes all 11520 bytes of its
     plane, a weight plane only 5/4 of 7680, or 9600. */
  static uint8_t planes[3][LOGO_WIDTH * LOGO_HEIGHT * 3 / 2];
  /* File offset 2 lies at index 4 here, behind "BM" and the padding. */
  PutBmpHeader(bitmap + 4, LOGO_WIDTH, LOGO_HEIGHT);
  uint8_t* pixel = bitmap + 2 + BMP_HEADER;
  /* From the bottom line up, the order in which the bitmap stores its rows. */
  for (int y = LOGO_HEIGHT - 1; y >= 0; --y) {
    for (int x = 0; x < LOGO_WIDTH; ++x, pixel += 3) {
      const uint8_t bgr[3] = {(uint8_t)x, 220, 255};
      /* Other pixels keep the zeros of static memory, which is the key colour. A dot can never
         match it, since its red is 255. */
      if (kDots[y / DOT][x / DOT] == '#') memcpy(pixel, bgr, 3);
    }
  }

  /* The fields left out are zero: a black key and level 0, so key pixels have no opacity. */
  const ImgBmpToYuvAlphaParam param = {.yuvType = IMG_YUV_I420};
  ImgBmpToYuvAlphaIo io = {bitmap, planes[0], planes[1], planes[2]};
  ImgBmpToYuvAlphaInfo info;
  RunOnce(IMG_BMPTOYUVALPHA, &param, &io, &info);
  return io;
}

static ImageUnitHandle* OpenTicker(void) {
  const ImgBmpToYuvAlphaIo logo = MakeLogo();
  ImgBannerLogoParam param = {.bgWidth = WIDTH,
                              .bgHeight = HEIGHT,
                              .imageType = IMG_IMAGE_FRAME,
                              .yuvType = IMG_YUV_I420,
                              .logoCount = 1,
                              .bannerCount = 1};
  /* The banner's third value and the logo's windowTop are both 720 - 56 = 664; change them
     together. */
  param.banners[0] =
      (ImgBannerItem){WIDTH, BANNER_HEIGHT, HEIGHT - BANNER_HEIGHT, 0, WIDTH, HEIGHT, 10, 20, 60, 220};
  param.logos[0] = (ImgBannerLogoItem){.image = logo.picture,
                                       .bgWeight = logo.bgWeights,
                                       .logoWidth = LOGO_WIDTH,
                                       .logoHeight = LOGO_HEIGHT,
                                       .logoYuvType = IMG_YUV_I420,
                                       .refWidth = WIDTH,
                                       .refHeight = HEIGHT,
                                       .top = DOT,
                                       .left = WIDTH - LOGO_WIDTH,
                                       .hStep = -10,
                                       .repeat = -1,
                                       .windowTop = HEIGHT - BANNER_HEIGHT,
                                       .windowWidth = WIDTH,
                                       .windowHeight = BANNER_HEIGHT};
  return Open(IMG_BANNER_LOGO, &param);
}

/* Each channel scales whatever it decodes to the same size. */
static ImageUnitHandle* OpenDecoders(const Clip* clips) {
  static ImgMultiDecParam param = {CLIPS};
  for (int i = 0; i < CLIPS; ++i) {
    param.channels[i].decoder = (VidDecOpenParam){clips[i].decoderType, 0, CLIP_WIDTH, CLIP_HEIGHT};
    param.channels[i].output =
        (VidUnitOutputParam){IMG_YUV_I420, IMG_IMAGE_FRAME, CLIP_WIDTH, CLIP_HEIGHT, CLIP_WIDTH};
  }
  return Open(IMG_MULTI_DEC, &param);
}

/* Layout 20400 has two rows of two cells. */
static ImageUnitHandle* OpenCompositor(void) {
  ImgMergeZoomInput inputs[CLIPS + 1];
  for (int i = 0; i <= CLIPS; ++i) {
    /* Cells count from 1, so the clips take 1 to 3 and the card, the last input, takes 4. */
    inputs[i] = (ImgMergeZoomInput){.zoomStyle = IMG_MERGE_ZOOM_STRETCH,
                                    .position = i + 1,
                                    .width = i < CLIPS ? CLIP_WIDTH : CARD_WIDTH,
                                    .height = i < CLIPS ? CLIP_HEIGHT : CARD_HEIGHT,
                                    .imageType = i < CLIPS ? IMG_IMAGE_FRAME : IMG_IMAGE_FIELD_PAIR,
                                    .yuvType = IMG_YUV_I420};
  }
  /* The layout must have CLIPS + 1 cells: 20400 / 100 is 204, and modulo 100 that gives 4. */
  const ImgMergeZoomParam param = {CLIPS + 1,
                                   20400,
                                   WIDTH,
                                   HEIGHT,
                                   IMG_IMAGE_FRAME,
                                   IMG_YUV_I420,
                                   .boundaryFlag = 1,
                                   .boundaryColour = 0x202020,
                                   .boundaryWidth = 4,
                                   .inputs = inputs};
  return Open(IMG_MERGE_ZOOM, &param);
}

static void WriteBmp(const char* path, const uint8_t* picture) {
  static uint8_t bmp[BMP_HEADER + 3 * WIDTH * HEIGHT] = {'B', 'M'};
  /* Unlike the logo's bitmap, this is a plain file image, so the header directly follows "BM". */
  PutBmpHeader(bmp + 2, WIDTH, HEIGHT);
  const ImgYuv420ToRgbParam param = {WIDTH, HEIGHT, 0, 0, WIDTH, HEIGHT, 24};
  ImgYuv420ToRgbBuffers buffers = {picture, bmp + BMP_HEADER};
  /* The positive height in the header means that the bottom line comes first, so the converter has
     to write the rows in that order. */
  ImgYuv420ToRgbOptions bottomUp = {0, NULL};
  RunOnce(IMG_YUV420_TO_RGB, &param, &buffers, &bottomUp);
  FILE* file = CreateOutput(path);
  fwrite(bmp, 1, sizeof bmp, file);
  /* Also catches a failed fwrite above, through ferror. */
  CloseOutput(file);
}

int main(int argc, char** argv) {
  if (argc != CLIPS + 3) Fail("Usage: wall CLIP CLIP CLIP OUTPUT.y4m OUTPUT.bmp");
  static uint8_t decoded[CLIPS][CLIP_WIDTH * CLIP_HEIGHT * 3 / 2], card[CARD_WIDTH * CARD_HEIGHT * 3 / 2];
  static uint8_t wall[WIDTH * HEIGHT * 3 / 2];
  static Clip clips[CLIPS];
  static ImgMultiDecInput in;
  static ImgMultiDecOutput out;
  ImgPicture cells[CLIPS + 1] = {[CLIPS] = {.y = card, .yStride = CARD_WIDTH}};
  for (int i = 0; i < CLIPS; ++i) {
    clips[i] = LoadClip(argv[1 + i]);
    in.commands[i] = IMG_MULTI_DEC_START;
    out.outputs[i].picture = decoded[i];
    cells[i] = (ImgPicture){.y = decoded[i], .yStride = CLIP_WIDTH};
  }
  const ImgGenerateImageParam pattern = {IMG_PATTERN_TEST_CARD, CARD_WIDTH, CARD_HEIGHT};
  /* The module gets the address of the pointer to the card, not the card itself. Drawn once, the
     card serves every round. */
  RunOnce(IMG_GENERATE_IMAGE, &pattern, &cells[CLIPS].y, &unused);

  ImageUnitHandle *decoders = OpenDecoders(clips), *compositor = OpenCompositor(), *ticker = OpenTicker();
  ImgMergeZoomIo composed = {cells, {.y = wall, .yStride = WIDTH}};
  ImgBannerPicture background = {wall};
  FILE* file = CreateOutput(argv[CLIPS + 1]);
  /* Runs from -1 to 100: two rounds that only decode, then 100 that are written. */
  for (int number = 1 - LEAD_IN; number <= PICTURES; ++number) {
    for (int i = 0; i < CLIPS; ++i) {
      in.inputs[i] = NextInput(&clips[i]);
      if (!in.inputs[i].endFlag) continue;
      /* Only one retry, so a clip in which no picture is found passes its end flag on instead of
         looping forever. */
      clips[i].position = 0; /* play it again */
      in.inputs[i] = NextInput(&clips[i]);
    }
    ImageUnitProcess(decoders, &in, &out, NULL); /* a channel without a new picture keeps its old one */
    for (int i = 0; i < CLIPS; ++i) {
      /* Having no picture yet is no failure; any other status except success ends the program. */
      if (out.statuses[i] != VID_NO_PICTURE) Check(out.statuses[i], "decode a clip");
    }
    if (number < 1) continue;

    /* The ticker must come second, as the compositor redraws the cells over the last round's
       banner. */
    Check(ImageUnitProcess(compositor, &composed, &unused, NULL), "compose the wall");
    Check(ImageUnitProcess(ticker, &background, &unused, NULL), "draw the ticker");
    WriteY4mPicture(file, wall, WIDTH, HEIGHT);
    /* STILL must lie between 1 and PICTURES, or no BMP is written. */
    if (number == STILL) WriteBmp(argv[CLIPS + 2], wall);
  }
  CloseOutput(file);

  Check(ImageUnitClose(ticker), "close the ticker");
  Check(ImageUnitClose(compositor), "close the compositor");
  Check(ImageUnitClose(decoders), "close the decoders");
  printf("%s: %d pictures of %dx%d\n%s: picture %d of them\n", argv[CLIPS + 1], PICTURES, WIDTH, HEIGHT,
         argv[CLIPS + 2], STILL);
  return 0;
}
