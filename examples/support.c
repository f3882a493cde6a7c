#include "support.h"

#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

void Fail(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vfprintf(stderr, format, arguments);
  va_end(arguments);
  fputc('\n', stderr);
  exit(EXIT_FAILURE);
}

/* ImageUnitAnalyzeErrorCode knows the modules' codes. A channel's come from the headers' status lists. */
static const char* ChannelStatusName(OrmixStatus status) {
#define NAME_IF_EQUAL(name, code) \
  if (status == code) return #name;
  ORMIX_H264DEC_STATUS(NAME_IF_EQUAL)
  ORMIX_MPEG4DEC_STATUS(NAME_IF_EQUAL)
  ORMIX_JPEGDEC_STATUS(NAME_IF_EQUAL)
  ORMIX_VIDUNIT_STATUS(NAME_IF_EQUAL)
  return "unknown status";
}

void Check(OrmixStatus status, const char* doing) {
  if (status == ORMIX_OK) return;
  char text[IMG_TEXT_BYTES];
  const int known = ImageUnitAnalyzeErrorCode(NULL, status, sizeof text, text) == ORMIX_OK;
  Fail("Cannot %s: %s (0x%08X)", doing, known ? text : ChannelStatusName(status), (unsigned)status);
}

void* Allocate(size_t bytes) {
  void* memory = calloc(bytes, 1);
  if (!memory) Fail("Out of memory");
  return memory;
}

enum { VOP_START = 0xB6, JPEG_SOI = 0xD8, JPEG_EOI = 0xD9, JPEG_SOS = 0xDA };

/* Where the next start code with at least two bytes behind it begins, or the clip's end. */
static size_t FindStartCode(const Clip* clip, size_t from) {
  for (; from + 4 < clip->size; ++from) {
    if (clip->data[from] == 0 && clip->data[from + 1] == 0 && clip->data[from + 2] == 1) return from;
  }
  return clip->size;
}

static uint32_t GuessDecoder(const Clip* clip) {
  if (clip->size >= 2 && clip->data[0] == 0xFF && clip->data[1] == JPEG_SOI) return JPEG_DEC;
  const size_t first = FindStartCode(clip, 0);
  /* No H.264 NAL unit can begin with the code of a VOP. */
  for (size_t at = first; at < clip->size; at = FindStartCode(clip, at + 3)) {
    if (clip->data[at + 3] == VOP_START) return MPEG4_DEC;
  }
  return first < clip->size && clip->data[0] == 0 ? H264_DEC : 0;
}

Clip LoadClip(const char* path) {
  Clip clip = {0};
  FILE* file = fopen(path, "rb");
  if (!file) Fail("Cannot open %s: %s", path, strerror(errno));
  for (size_t room = 1 << 20; !feof(file); room *= 2) {
    clip.data = realloc(clip.data, room);
    if (!clip.data) Fail("Out of memory");
    clip.size += fread(clip.data + clip.size, 1, room - clip.size, file);
    if (ferror(file)) Fail("Cannot read %s: %s", path, strerror(errno));
  }
  fclose(file);
  clip.decoderType = GuessDecoder(&clip);
  if (!clip.decoderType) Fail("%s is not a raw H.264, MPEG-4 or Motion-JPEG stream", path);
  return clip;
}

/* The segments are stepped over by their lengths, because a thumbnail inside one has an end marker too. */
static size_t EndOfJpegPicture(const Clip* clip) {
  const uint8_t* data = clip->data;
  size_t at = clip->position + 2;
  while (at + 3 < clip->size && data[at] == 0xFF && data[at + 1] != JPEG_SOS) {
    at += data[at + 1] == 0xFF ? 1 : 2 + (data[at + 2] << 8 | data[at + 3]);
  }
  for (; at + 1 < clip->size; ++at) {
    if (data[at] == 0xFF && data[at + 1] == JPEG_EOI) return at + 2;
  }
  return clip->size;
}

/* After picture data, an MPEG-4 picture ends at any start code. An H.264 one ends at a parameter set, an SEI,
 * a delimiter, or a slice that begins with macroblock 0. */
static size_t EndOfVideoPicture(const Clip* clip) {
  int hasPicture = 0;
  for (size_t at = FindStartCode(clip, clip->position); at < clip->size; at = FindStartCode(clip, at + 3)) {
    const uint8_t* unit = clip->data + at + 3;
    const int isH264 = clip->decoderType == H264_DEC, nalType = unit[0] & 31;
    const int isPicture = isH264 ? nalType == 1 || nalType == 5 : unit[0] == VOP_START;
    const int beginsPicture = !isH264 || (isPicture ? unit[1] >> 7 : nalType >= 6 && nalType <= 9);
    if (hasPicture && beginsPicture) return at;
    hasPicture |= isPicture;
  }
  /* An MPEG-4 sequence's end code alone is no picture. */
  return hasPicture ? clip->size : clip->position;
}

VidDecInput NextInput(Clip* clip) {
  const size_t end = clip->decoderType == JPEG_DEC ? EndOfJpegPicture(clip) : EndOfVideoPicture(clip);
  VidDecInput input = {0};
  input.data = clip->data + clip->position;
  input.length = (uint32_t)(end - clip->position);
  input.endFlag = end == clip->position;
  clip->position = end;
  return input;
}

FILE* CreateOutput(const char* path) {
  FILE* file = fopen(path, "wb");
  if (!file) Fail("Cannot create %s: %s", path, strerror(errno));
  return file;
}

void CloseOutput(FILE* file) {
  if (ferror(file) || fclose(file) != 0) Fail("Cannot write the output: %s", strerror(errno));
}

void WriteY4mPicture(FILE* file, const uint8_t* picture, uint32_t width, uint32_t height) {
  if (ftell(file) == 0)
    fprintf(file, "YUV4MPEG2 W%u H%u F25:1 Ip C420jpeg\n", (unsigned)width, (unsigned)height);
  fputs("FRAME\n", file);
  fwrite(picture, 1, (size_t)width * height * 3 / 2, file);
}
