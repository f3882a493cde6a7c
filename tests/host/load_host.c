/* Loads the library at run time, runs a unit through the functions it finds, and unloads it. */
#include <ormix/compose.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#define LOAD(path) LoadLibraryA(path)
/* FreeLibrary reports success with a nonzero value and dlclose with zero, so both forms of UNLOAD
   turn it into a truth value. */
#define UNLOAD(library) (FreeLibrary(library) != 0)
typedef HMODULE Library;
typedef FARPROC Symbol;
#define SYMBOL GetProcAddress
#else
#include <dlfcn.h>
#define LOAD(path) dlopen(path, RTLD_NOW)
#define UNLOAD(library) (dlclose(library) == 0)
typedef void* Library;
typedef void* Symbol;
#define SYMBOL dlsym
#endif

/* Returns from the function that uses it, so it belongs only in main or another function returning
   int, and a failed step skips the close and unload after it. */
#define REQUIRE(condition)                                  \
  if (!(condition)) {                                       \
    fprintf(stderr, "line %d: %s\n", __LINE__, #condition); \
    return 1;                                               \
  }

/* function is the address of a function pointer. The bytes are copied because ISO C defines no
   conversion from an object pointer such as void* to a function pointer. */
static int Find(Library library, const char* name, void* function) {
  const Symbol symbol = SYMBOL(library, name);
  memcpy(function, &symbol, sizeof symbol);
  return symbol != NULL;
}

int main(int argc, char** argv) {
  OrmixStatus (*open)(ImageUnitHandle**, const void*, void*, uint32_t);
  OrmixStatus (*process)(ImageUnitHandle*, void*, void*, void*);
  OrmixStatus (*close)(ImageUnitHandle*);
  OrmixStatus (*getVersion)(char*, int32_t, uint32_t*, uint32_t);
  const Library library = argc == 2 ? LOAD(argv[1]) : NULL;
  REQUIRE(library);
  REQUIRE(Find(library, "ImageUnitOpen", &open) && Find(library, "ImageUnitProcess", &process));
  REQUIRE(Find(library, "ImageUnitClose", &close) && Find(library, "ImageUnitGetVersion", &getVersion));

  char version[IMG_TEXT_BYTES];
  uint32_t length = 0;
  REQUIRE(getVersion(version, sizeof version, &length, IMG_SELF) == ORMIX_OK);
  fputs(version, stdout);

  const ImgMosaicParam param = {2, 2, 2, 1, IMG_YUV_I420, IMG_IMAGE_FRAME, 1, {{0, 0, 2, 2, 2}}};
  uint8_t picture[] = {1, 2, 3, 4, 5, 6};
  ImgBufferPair buffers = {picture, picture};
  ImageUnitHandle* unit = NULL;
  REQUIRE(open(&unit, &param, NULL, IMG_MOSAIC) == ORMIX_OK);
  REQUIRE(process(unit, &buffers, &buffers, NULL) == ORMIX_OK);
  /* The one window covers the 2 x 2 picture, so all four luma bytes take the top left value 1,
     while the single U and V, 5 and 6, stay as they were. */
  REQUIRE(memcmp(picture, "\1\1\1\1\5\6", sizeof picture) == 0);
  /* The unit has to be closed first, since unloading takes away the code behind close. */
  REQUIRE(close(unit) == ORMIX_OK);
  REQUIRE(UNLOAD(library));
  return 0;
}
