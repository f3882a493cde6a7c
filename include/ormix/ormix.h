/* The library's eight functions and the type ids of its modules.
 *
 * A host opens a unit of one module with that module's parameter record, passes pictures through it, and
 * closes it. The records are in the header named beside each type id. Calls on one unit must not overlap;
 * different units are independent and may run on different threads. */
#ifndef ORMIX_ORMIX_H
#define ORMIX_ORMIX_H

#include "ormix/base.h"

#if defined(__GNUC__) && !defined(_WIN32)
#define ORMIX_API __attribute__((visibility("default")))
#else
#define ORMIX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
  IMG_YUV422_TO_YUV420 = 1,   /* scale.h */
  IMG_YUV420_TO_YUV422 = 2,   /* scale.h */
  IMG_YUV420_TO_RGB = 3,      /* convert.h */
  IMG_YUV422_SPLIT = 4,       /* convert.h */
  IMG_ZOOM = 5,               /* scale.h */
  IMG_MERGE = 6,              /* compose.h */
  IMG_BMPTOYUVALPHA = 7,      /* bitmap.h */
  IMG_LOGO = 8,               /* overlay.h */
  IMG_BANNER = 9,             /* overlay.h */
  IMG_BANNER_LOGO = 10,       /* overlay.h */
  IMG_GENERATE_IMAGE = 11,    /* pattern.h */
  IMG_MOSAIC = 12,            /* compose.h */
  IMG_PN_CHANGE = 13,         /* convert.h */
  IMG_ADD_IMAGE = 14,         /* compose.h */
  IMG_ADAPT_16vs9 = 16,       /* convert.h */
  IMG_SELF = 17,              /* the library itself; for ImageUnitGetVersion only */
  IMG_FILTER_OSD = 18,        /* bitmap.h */
  IMG_MULTI_DEC = 19,         /* decode.h */
  IMG_APT_ZOOM_MOD = 20,      /* scale.h */
  IMG_MERGE_ZOOM = 21,        /* compose.h */
  IMG_YUV422_ZOOM = 23,       /* scale.h */
  IMG_RESIZER = 24,           /* scale.h */
  IMG_RENOVATION = 27,        /* pattern.h */
  IMG_DEINTERLACE = 32,       /* filter.h */
  IMG_RGBTOYUV = 36,          /* convert.h */
  IMG_TEMPORAL_FILTER = 37,   /* filter.h */
  IMG_MOTION_DETECT = 38,     /* filter.h */
  IMG_HQ3DIIR_FILTER = 40,    /* filter.h */
  IMG_WATERMARKING = 44,      /* overlay.h */
  IMG_LOGO_WATERMARKING = 45, /* overlay.h */
  IMG_BMPTOYUVALPHA_WM = 46   /* bitmap.h */
};

/* The shortest buffer that ImageUnitGetVersion accepts. It also holds every error text. */
enum { IMG_TEXT_BYTES = 100 };

typedef struct ImageUnitHandle ImageUnitHandle;

/* Opens a unit of module typeId. *unit is written on success only, and a failure leaves nothing allocated.
 * A module that checks param while it sizes its memory reports a bad record as ERR_IMG_SELF_GET_IMG_MEMSIZE.
 * The few modules that write into param say so. reserved is not read. */
ORMIX_API OrmixStatus ImageUnitOpen(ImageUnitHandle** unit, const void* param, void* reserved,
                                    uint32_t typeId);

/* Closes a unit and releases all its memory. A close that fails leaves the unit allocated. */
ORMIX_API OrmixStatus ImageUnitClose(ImageUnitHandle* unit);

/* Runs the unit once. The module's header says what the arguments are; pass NULL for those it does not name.
 */
ORMIX_API OrmixStatus ImageUnitProcess(ImageUnitHandle* unit, void* first, void* second, void* third);

/* Replaces the unit's parameters with the record at first. A refused record changes nothing. */
ORMIX_API OrmixStatus ImageUnitSetParam(ImageUnitHandle* unit, void* first, void* second, void* third);

/* Writes the unit's current parameters into the record at first. */
ORMIX_API OrmixStatus ImageUnitGetStatus(ImageUnitHandle* unit, void* first, void* second, void* third);

/* Hands a text command to the unit. Only IMG_TEMPORAL_FILTER and IMG_MOTION_DETECT have commands. */
ORMIX_API OrmixStatus ImageUnitDebug(ImageUnitHandle* unit, const char* command);

/* Writes the version text of module typeId, and its length without the terminating zero.
 * bufferLength is at least IMG_TEXT_BYTES. */
ORMIX_API OrmixStatus ImageUnitGetVersion(char* buffer, int32_t bufferLength, uint32_t* textLength,
                                          uint32_t typeId);

/* Writes the text of a status code. An unknown code, or a text that does not fit with its terminating zero,
 * gives ERR_IMG_SELF_ERROR_CODE_NOT_FOUND and writes nothing. reserved is not read. */
ORMIX_API OrmixStatus ImageUnitAnalyzeErrorCode(void* reserved, OrmixStatus code, int32_t bufferLength,
                                                char* buffer);

#define ORMIX_SELF_STATUS(X)                            \
  X(ERR_IMG_SELF_TYPE, 0xC0400001)                      \
  X(ERR_IMG_SELF_VERSION, 0xC0400002)                   \
  X(ERR_IMG_SELF_OPEN_PARAM, 0xC0400003)                \
  X(ERR_IMG_SELF_OPEN_MALLOC_INIT, 0xC0400004)          \
  X(ERR_IMG_SELF_OPEN_MALLOC_HANDLE, 0xC0400005)        \
  X(ERR_IMG_SELF_OPEN_FUNCTION, 0xC0400006)             \
  X(ERR_IMG_SELF_PROCESS_HANDLE, 0xC0400007)            \
  X(ERR_IMG_SELF_CLOSE_HANDLE, 0xC0400008)              \
  X(ERR_IMG_SELF_CLOSE_FREE, 0xC0400009)                \
  X(ERR_IMG_SELF_CLOSE_CLOSE, 0xC040000A)               \
  X(ERR_IMG_SELF_SETPARAM_HANDLE, 0xC040000B)           \
  X(ERR_IMG_SELF_GETSTATUS_HANDLE, 0xC040000C)          \
  X(ERR_IMG_SELF_DEBUG_HANDLE, 0xC040000D)              \
  X(ERR_IMG_SELF_DEBUG_TYPE, 0xC040000E)                \
  X(ERR_IMG_SELF_ERROR_CODE_NOT_FOUND, 0xC040000F)      \
  X(ERR_IMG_SELF_ANALYZE_ERROR_CODE_HANDLE, 0xC0400010) \
  X(ERR_IMG_SELF_GET_VERSION_HANDLE, 0xC0400011)        \
  X(ERR_IMG_SELF_GET_VERSION_POINTER, 0xC0400012)       \
  X(ERR_IMG_SELF_GET_VERSION_LENGTH, 0xC0400013)        \
  X(ERR_IMG_SELF_GET_MEMSIZE_POINTER, 0xC0400014)       \
  X(ERR_IMG_SELF_LINUX_FINDFUNC_FAILED, 0xC0400015)     \
  X(ERR_IMG_SELF_LINUX_DIR_FAILED, 0xC0400016)          \
  X(ERR_IMG_SELF_GET_IMG_MEMSIZE, 0xC0400017)
ORMIX_SELF_STATUS(ORMIX_STATUS_CONSTANT)

#ifdef __cplusplus
}
#endif

#endif
