/* What every ormix header shares: the status type and the macros behind status lists and layout checks. */
#ifndef ORMIX_BASE_H
#define ORMIX_BASE_H

#include <stddef.h>
#include <stdint.h>

/* 0 is success. Any other value is one of the constants in a module's status list, each named as the text
 * that ImageUnitAnalyzeErrorCode gives for it. */
typedef uint32_t OrmixStatus;
#define ORMIX_OK 0u

/* A status list is a macro that calls X(name, code) once for each status of a module. */
#define ORMIX_STATUS_CONSTANT(name, code) static const OrmixStatus name = code;

/* Records are binary formats: a compiler that lays one out differently stops here. */
#ifdef __cplusplus
#define ORMIX_ASSERT_LAYOUT(name, condition) static_assert(condition, #name)
#else
#define ORMIX_ASSERT_LAYOUT(name, condition) typedef char OrmixLayout_##name[(condition) ? 1 : -1]
#endif
#define ORMIX_ASSERT_SIZE(type, bytes) ORMIX_ASSERT_LAYOUT(type, sizeof(type) == (bytes))
#define ORMIX_ASSERT_OFFSET(type, field, bytes) \
  ORMIX_ASSERT_LAYOUT(type##_##field, offsetof(type, field) == (bytes))

#endif
