# The package a host application finds: find_package(tipsmith) gives
# tipsmith::viewer, pkg-config gives tipsmith-viewer. Included from the root
# once every module has made its targets.
#
# Installed: the libraries as libtipsmith_<name> (in a shared build
# libtipsmith_<name>.so.<major>), the public headers below
# <prefix>/include/tipsmith (the include path is <prefix>/include alone), the
# CMake package files and the .pc file.
include(CMakePackageConfigHelpers)

# The libraries of tipsmith::viewer, the viewer first.
set(TIPSMITH_PACKAGE_TARGETS
    ts_viewer ts_palette ts_help_database ts_screen_kit ts_cells ts_tables ts_console ts_runtime
    ts_platform)

# The public headers: <tipsmith/viewer.h> and what it includes, nothing more
# (cmake/public_headers.cmake refuses a public header that includes any
# other of ours). A host on our console uses Console, its terminal backend
# and keys, WorkAreas and Runtime; the test backends, the table internals and
# the viewer's own parts stay inside.
set(TIPSMITH_PUBLIC_HEADERS
    include/tipsmith/viewer.h
    src/platform/system_error.h
    src/platform/console/backend.h
    src/platform/console/colour_spec.h
    src/platform/console/console.h
    src/platform/console/key_decoder.h
    src/platform/console/keys.h
    src/platform/console/printer.h
    src/platform/console/screen.h
    src/platform/console/terminal_backend.h
    src/platform/console/terminal_colours.h
    src/platform/console/terminal_session.h
    src/platform/tables/dbf_file.h
    src/platform/tables/field_def.h
    src/platform/tables/file_names.h
    src/platform/tables/memory_file.h
    src/platform/tables/table.h
    src/platform/tables/work_areas.h
    src/runtime/runtime.h
    src/viewer/host.h
)

# The C interface (tipsmith::help, libtipsmith-help.so.1, pkg-config
# tipsmith-help): its two headers, the library itself after the renaming
# below (it keeps its own name, OUTPUT_NAME tipsmith-help), its .pc file.
list(APPEND TIPSMITH_PUBLIC_HEADERS include/tipsmith/help.h include/tipsmith/help.hpp)

foreach(t ${TIPSMITH_PACKAGE_TARGETS})
  string(REGEX REPLACE "^ts_" "" short ${t})
  set_target_properties(${t} PROPERTIES EXPORT_NAME ${short})
  get_target_property(type ${t} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_target_properties(${t} PROPERTIES OUTPUT_NAME tipsmith_${short})
  endif()
endforeach()

set_target_properties(ts_help PROPERTIES EXPORT_NAME help)
list(APPEND TIPSMITH_PACKAGE_TARGETS ts_help)

# Every shared library of ours carries the version and the soname of the
# major version; a shared one finds the others beside it once installed.
# The utility's own libraries are static: a shared build installs only
# what the package holds, and the installed utility finds those in the
# libdir next to its bindir.
function(tipsmith_library_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    tipsmith_library_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
tipsmith_library_targets(${PROJECT_SOURCE_DIR} all_targets)
foreach(t ${all_targets})
  get_target_property(type ${t} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${t} PROPERTIES VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
    if(NOT t IN_LIST TIPSMITH_PACKAGE_TARGETS)
      install(TARGETS ${t} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
  endif()
endforeach()
if(BUILD_SHARED_LIBS AND TARGET tipsmith)
  file(RELATIVE_PATH bin_to_lib /base/${CMAKE_INSTALL_BINDIR} /base/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(tipsmith PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
endif()

install(TARGETS ${TIPSMITH_PACKAGE_TARGETS} EXPORT tipsmithTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The installed form of the public headers, written into the build tree
# (build/include) whenever one of them changes.
set(TIPSMITH_HEADER_BUILD_DIR ${PROJECT_BINARY_DIR}/include)
set(header_sources "")
foreach(h ${TIPSMITH_PUBLIC_HEADERS})
  list(APPEND header_sources ${PROJECT_SOURCE_DIR}/${h})
endforeach()
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/public_headers.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TIPSMITH_HEADER_BUILD_DIR}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DOUTPUT_DIR=${TIPSMITH_HEADER_BUILD_DIR} "-DHEADERS=${TIPSMITH_PUBLIC_HEADERS}"
        -P ${PROJECT_SOURCE_DIR}/cmake/public_headers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/public_headers.stamp
    DEPENDS ${header_sources} ${PROJECT_SOURCE_DIR}/cmake/public_headers.cmake
    COMMENT "Writing the installed form of the public headers"
    VERBATIM)
add_custom_target(public_headers ALL DEPENDS ${PROJECT_BINARY_DIR}/public_headers.stamp)
install(DIRECTORY ${TIPSMITH_HEADER_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(TIPSMITH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tipsmith)
install(EXPORT tipsmithTargets NAMESPACE tipsmith:: DESTINATION ${TIPSMITH_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tipsmithConfig.cmake.in
    ${PROJECT_BINARY_DIR}/tipsmithConfig.cmake
    INSTALL_DESTINATION ${TIPSMITH_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tipsmithConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tipsmithConfig.cmake
    ${PROJECT_BINARY_DIR}/tipsmithConfigVersion.cmake
    DESTINATION ${TIPSMITH_CMAKE_DIR})

# The .pc file finds the prefix from its own place, so the package can be
# installed anywhere (cmake --install --prefix).
set(TIPSMITH_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TIPSMITH_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")  # an absolute libdir gives no place to start from
else()
  file(RELATIVE_PATH pc_up /base/${TIPSMITH_PC_DIR} /base)
  set(TIPSMITH_PC_PREFIX "\${pcfiledir}/${pc_up}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tipsmith-viewer.pc.in
    ${PROJECT_BINARY_DIR}/tipsmith-viewer.pc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/tipsmith-help.pc.in
    ${PROJECT_BINARY_DIR}/tipsmith-help.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tipsmith-viewer.pc ${PROJECT_BINARY_DIR}/tipsmith-help.pc
    DESTINATION ${TIPSMITH_PC_DIR})
