/* One working configuration of each of the thirty modules, in C99 and from the public headers alone. */
#ifndef TESTS_HOST_MODULE_CASES_H
#define TESTS_HOST_MODULE_CASES_H

#include <ormix/ormix.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { CANVAS_BYTES = 720 * 576 * 4 };

/* Every case writes its pictures into this buffer, which is full of noise when the case is handed out. */
extern uint8_t canvas[CANVAS_BYTES];

typedef struct ModuleCase {
  uint32_t typeId;
  void* param;
  size_t paramBytes;
  void *first, *second; /* for process */
  void* field;          /* in param: a field that may be set to newValue */
  size_t fieldBytes;
  uint32_t newValue;
} ModuleCase;

/* dataFolder is tests/data. The records live only during the call of visit. */
void ForEachModuleCase(const char* dataFolder, void (*visit)(const ModuleCase*));

#ifdef __cplusplus
}
#endif

#endif
