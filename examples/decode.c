/* Decodes a raw H.264, MPEG-4 or Motion-JPEG stream into a Y4M file, optionally at another size.
 *
 *   decode INPUT OUTPUT.y4m [WIDTHxHEIGHT]
 */
#include <stdlib.h>
#include <time.h>

#include "support.h"

/* A channel is opened for the largest picture that its stream may have. */
enum { MAX_WIDTH = 4096, MAX_HEIGHT = 2304, MAX_MPEG4_WIDTH = 1920, MAX_MPEG4_HEIGHT = 1088 };

/* With a size of 0 the decoder writes straight into our buffer; otherwise the scaler does. */
static ImageUnitHandle* OpenChannel(uint32_t decoderType, uint32_t width, uint32_t height) {
  static const VidUnitModeParam direct = {VID_UNIT_DIRECT, 0};
  static ImgMultiDecParam param; /* too large for a stack */
  param.channelCount = 1;
  VidUnitParam* channel = &param.channels[0];
  channel->decoder.decoderType = decoderType;
  channel->decoder.width = decoderType == MPEG4_DEC ? MAX_MPEG4_WIDTH : MAX_WIDTH;
  channel->decoder.height = decoderType == MPEG4_DEC ? MAX_MPEG4_HEIGHT : MAX_HEIGHT;
  channel->output =
      (VidUnitOutputParam){IMG_YUV_I420, IMG_IMAGE_FRAME, width, height, width, width / 2, {0, 0}};
  channel->mode = width ? NULL : &direct;

  ImageUnitHandle* unit = NULL;
  Check(ImageUnitOpen(&unit, &param, NULL, IMG_MULTI_DEC), "open a decoder");
  return unit;
}

int main(int argc, char** argv) {
  unsigned width = 0, height = 0;
  if (argc != 3 && argc != 4) Fail("Usage: decode INPUT OUTPUT.y4m [WIDTHxHEIGHT]");
  const int scaled = argc == 4;
  if (scaled && (sscanf(argv[3], "%ux%u", &width, &height) != 2 || (width | height) % 2 || width == 0 ||
                 width > MAX_WIDTH || height == 0 || height > MAX_HEIGHT)) {
    Fail("The size must be two even numbers up to %dx%d, not %s", MAX_WIDTH, MAX_HEIGHT, argv[3]);
  }

  Clip clip = LoadClip(argv[1]);
  ImageUnitHandle* unit = OpenChannel(clip.decoderType, width, height);
  FILE* file = CreateOutput(argv[2]);
  ImgMultiDecInput in = {.commands = {IMG_MULTI_DEC_START}};
  ImgMultiDecOutput out = {.outputs = {{.picture = Allocate(MAX_WIDTH * MAX_HEIGHT * 3 / 2)}}};
  const VidDecOutput* result = &out.outputs[0];

  int pictures = 0;
  clock_t ticks = 0;
  /* Once the clip has run out, its inputs carry the end flag, and the decoder gives what it still holds. */
  while (!result->endFlag) {
    in.inputs[0] = NextInput(&clip);
    ticks -= clock();
    ImageUnitProcess(unit, &in, &out, NULL); /* each channel has a status of its own */
    ticks += clock();
    if (out.statuses[0] == VID_NO_PICTURE) continue;
    Check(out.statuses[0], "decode this stream");

    if (!scaled && pictures == 0) {
      width = result->width;
      height = result->height;
    }
    if (!scaled && (result->width != width || result->height != height || (width | height) % 2)) {
      Fail("The stream has an odd size or changes its size, which the output cannot hold");
    }
    WriteY4mPicture(file, result->picture, width, height);
    ++pictures;
  }
  if (pictures == 0) Fail("%s holds no picture", argv[1]);

  CloseOutput(file);
  Check(ImageUnitClose(unit), "close the decoder");
  free(result->picture);
  free(clip.data);
  printf("%s: %d pictures of %ux%u, decoded at %.0f a CPU second\n", argv[2], pictures, width, height,
         pictures * (double)CLOCKS_PER_SEC / (double)(ticks > 0 ? ticks : 1));
  return 0;
}
