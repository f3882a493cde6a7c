# The shared library `ormix`, and `ormix_internal`: the same objects as a static library, for tests and benchmarks.

file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
if(WIN32)
  list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
else()
  list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
endif()

# Of several copies of an inline function the linker keeps the first. The SSSE3 files come last, so that
# plain code never calls a copy that was compiled for SSSE3.
set(ssse3_sources ${sources})
list(FILTER ssse3_sources INCLUDE REGEX "_ssse3\\.cpp$")
list(FILTER sources EXCLUDE REGEX "_ssse3\\.cpp$")
set_source_files_properties(${ssse3_sources} PROPERTIES COMPILE_OPTIONS -mssse3)

add_library(ormix_objects OBJECT ${sources} ${ssse3_sources})
set_target_properties(ormix_objects PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden)
target_include_directories(ormix_objects PRIVATE include src)
target_compile_options(ormix_objects PRIVATE -fno-exceptions -fno-rtti -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

find_package(Threads REQUIRED)

add_library(ormix SHARED $<TARGET_OBJECTS:ormix_objects>)
add_library(ormix::ormix ALIAS ormix)
target_include_directories(ormix INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
if(WIN32)
  target_sources(ormix PRIVATE cmake/ormix.def)
  set_target_properties(ormix PROPERTIES PREFIX "")
else()
  target_link_libraries(ormix PRIVATE Threads::Threads m)
  target_link_options(ormix PRIVATE -static-libgcc
    LINKER:--as-needed LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/ormix.map)
endif()

add_library(ormix_internal STATIC EXCLUDE_FROM_ALL $<TARGET_OBJECTS:ormix_objects>)
target_include_directories(ormix_internal INTERFACE include src)
target_link_libraries(ormix_internal INTERFACE Threads::Threads)
