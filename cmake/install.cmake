# Installs the headers, the library, the CMake package `ormix` and a pkg-config file.

include(CMakePackageConfigHelpers)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ormix)

install(TARGETS ormix EXPORT ormix)
install(DIRECTORY include/ormix TYPE INCLUDE)
install(EXPORT ormix NAMESPACE ormix:: FILE ormixConfig.cmake DESTINATION ${package_dir})

write_basic_package_version_file(ormixConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ormixConfigVersion.cmake DESTINATION ${package_dir})

# The file finds its prefix from where it lies, so that `cmake --install --prefix` works.
file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(cmake/ormix.pc.in ormix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ormix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
