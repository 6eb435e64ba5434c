# Installs the build into a scratch prefix, then builds and runs a host
# application against it twice: through find_package(tipsmith) and through
# pkg-config tipsmith-viewer.
# -DBUILD_DIR -DSOURCE_DIR (the consumer) -DWORK_DIR -DGENERATOR -DCXX
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(header include/tipsmith/viewer.h include/tipsmith/viewer/help_entry.h
        include/tipsmith/platform/console/console.h include/tipsmith/palette/palette.h)
  if(NOT EXISTS ${prefix}/${header})
    message(FATAL_ERROR "not installed: ${header}")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/cmake-build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
file(MAKE_DIRECTORY ${WORK_DIR}/run-cmake)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/run-cmake ${WORK_DIR}/cmake-build/host)
message(STATUS "find_package: ${last_output}")

file(GLOB pc_file ${prefix}/*/pkgconfig/tipsmith-viewer.pc ${prefix}/*/*/pkgconfig/tipsmith-viewer.pc)
if(NOT pc_file)
  message(FATAL_ERROR "tipsmith-viewer.pc not installed")
endif()
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run(pkg-config --cflags --libs tipsmith-viewer)
string(STRIP "${last_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} -std=c++20 ${SOURCE_DIR}/host.cpp ${flags} -o ${WORK_DIR}/host-pc)

# The public header gives a host the host's calls and types only: a use of
# the viewer's own parts or of the utility's state does not compile, while
# the same snippet with a host call does.
function(compiles expression result)
  file(WRITE ${WORK_DIR}/uses.cpp "#include <tipsmith/viewer.h>\n"
      "void use(tipsmith::Runtime& rt) { (void)(${expression}); }\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${WORK_DIR}/uses.cpp ${flags}
      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
compiles("tipsmith::show_help_topics(rt), rt.HLP_VAR.size()" host_call)
if(NOT host_call)
  message(FATAL_ERROR "a host's call does not compile against <tipsmith/viewer.h>")
endif()
foreach(internal "tipsmith::HELP(rt)" "tipsmith::USEHELP(rt, false)"
        "tipsmith::GETHELPMU(rt, {}, {}, {}, {}, {}, 0, 0, false)" "rt.OPENSCREEN.size()"
        "rt.OPTBOX.size()")
  compiles("${internal}" exposed)
  if(exposed)
    message(FATAL_ERROR "<tipsmith/viewer.h> exposes ${internal}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR}/run-pc)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/run-pc ${WORK_DIR}/host-pc)
message(STATUS "pkg-config: ${last_output}")
