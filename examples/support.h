/* What the examples need around the library: cutting a file into pictures, writing Y4M, and giving up. */
#ifndef EXAMPLES_SUPPORT_H
#define EXAMPLES_SUPPORT_H

#include <ormix/decode.h>
#include <stdio.h>

/* Prints the message and ends the program with a failure. */
void Fail(const char* format, ...);

/* Fails with the status's name unless it is ORMIX_OK. */
void Check(OrmixStatus status, const char* doing);

/* Zeroed memory, or failure. */
void* Allocate(size_t bytes);

/* A whole H.264, MPEG-4 or Motion-JPEG file. */
typedef struct Clip {
  uint8_t* data;
  size_t size, position;
  uint32_t decoderType;
} Clip;

Clip LoadClip(const char* path);

/* The next picture's coded data, or an input with the end flag when there is none. */
VidDecInput NextInput(Clip* clip);

FILE* CreateOutput(const char* path);
void CloseOutput(FILE* file);

/* Appends an I420 picture to a Y4M file; the first one fixes the size. */
void WriteY4mPicture(FILE* file, const uint8_t* picture, uint32_t width, uint32_t height);

#endif
