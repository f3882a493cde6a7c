/* Opens, runs, reconfigures, reads back and closes every module, and prints checksums of what each has drawn,
 * for comparing one system with another.
 *
 *   modules_host DATA_FOLDER
 */
#include <ormix/decode.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "module_cases.h"

enum { MODULE_COUNT = 30 };

/* One bit for each typeId that has passed, so ids must stay below 64. */
static uint64_t typesSeen;

/* Ends the whole run at the first failure, so the code after a call can rely on the condition. */
static void Require(int condition, const ModuleCase* module, const char* step, OrmixStatus status) {
  if (condition) return;
  fprintf(stderr, "type %u: %s failed (0x%08X)\n", (unsigned)module->typeId, step, (unsigned)status);
  exit(EXIT_FAILURE);
}

static void Check(OrmixStatus status, const ModuleCase* module, const char* step) {
  Require(status == ORMIX_OK, module, step, status);
}

/* FNV-1a. */
static uint32_t Checksum(void) {
  uint32_t sum = 2166136261U;
  /* The whole canvas is summed, not just the picture, so bytes written outside the picture change
     the result too. */
  for (size_t i = 0; i < CANVAS_BYTES; ++i) sum = (sum ^ canvas[i]) * 16777619U;
  return sum;
}

/* Twice, because some modules only look at their first picture. */
static uint32_t Run(ImageUnitHandle* unit, const ModuleCase* module) {
  for (int i = 0; i < 2; ++i)
    Check(ImageUnitProcess(unit, module->first, module->second, NULL), module, "process");
  return Checksum();
}

static void Exercise(const ModuleCase* module) {
  static ImgMultiDecStatus status; /* the largest of the status records */
  const uint32_t untouched = Checksum();
  ImageUnitHandle* unit = NULL;
  Check(ImageUnitOpen(&unit, module->param, NULL, module->typeId), module, "open");
  const uint32_t before = Run(unit, module);
  Require(before != untouched, module, "drawing", 0);

  /* Preloads the status with the old parameters before the field changes. If ImageUnitGetStatus
     reported success without writing, the old value would still be there and the comparison would
     fail. */
  memcpy(&status, module->param, module->paramBytes);
  memcpy(module->field, &module->newValue, module->fieldBytes);
  Check(ImageUnitSetParam(unit, module->param, NULL, NULL), module, "setparam");
  const uint32_t after = Run(unit, module);

  const OrmixStatus answer = ImageUnitGetStatus(unit, &status, NULL, NULL);
  /* Looks in the status at the offset the field has in the parameters, which relies on a status
     record beginning with them. */
  const char* field = (char*)&status + ((char*)module->field - (char*)module->param);
  const int readBack = answer == ORMIX_OK && memcmp(field, module->field, module->fieldBytes) == 0;
  /* The two truth values must differ: IMG_FILTER_OSD has to fail the read back and the other
     modules have to pass it. */
  Require(readBack != (module->typeId == IMG_FILTER_OSD), module, "getstatus", answer);
  Check(ImageUnitClose(unit), module, "close");

  printf("type %2u: %08X %08X\n", (unsigned)module->typeId, (unsigned)before, (unsigned)after);
  typesSeen |= (uint64_t)1 << module->typeId;
}

int main(int argc, char** argv) {
  if (argc != 2) return EXIT_FAILURE;
  ForEachModuleCase(argv[1], Exercise);
  int count = 0;
  /* Counts distinct types, so a type visited twice cannot stand in for one left out. */
  for (; typesSeen; typesSeen >>= 1) count += typesSeen & 1;
  return count == MODULE_COUNT ? EXIT_SUCCESS : EXIT_FAILURE;
}
