# Installs the build into a scratch prefix, then builds and runs a host
# application against it twice: through find_package(tipsmith) and through
# pkg-config tipsmith-viewer. Every installed header compiles on its own
# under strict warnings, in C++17 and C++20, before and after <curses.h>,
# and beside a host's own headers of the same generic names.
# The C headers (those with an extern "C" block) also compile as C99.
# -DBUILD_DIR -DSOURCE_DIR (the consumer) -DWORK_DIR -DGENERATOR -DCXX -DCC
include(${CMAKE_CURRENT_LIST_DIR}/../support/scratch_install.cmake)

foreach(header include/tipsmith/viewer.h include/tipsmith/platform/console/console.h
        include/tipsmith/platform/console/terminal_backend.h)
  if(NOT EXISTS ${prefix}/${header})
    message(FATAL_ERROR "not installed: ${header}")
  endif()
endforeach()
# The viewer's own parts, the test backends and the table internals stay
# inside; nothing but headers lies below include/.
foreach(header include/tipsmith/viewer/help_entry.h include/tipsmith/viewer/topic_index.h
        include/tipsmith/platform/console/scripted_backend.h
        include/tipsmith/platform/console/headless_backend.h
        include/tipsmith/platform/tables/table_errors.h include/tipsmith/palette/palette.h)
  if(EXISTS ${prefix}/${header})
    message(FATAL_ERROR "installed, though not public: ${header}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE ${prefix}/include ${prefix}/include/*)
foreach(file ${installed})
  if(NOT file MATCHES "^tipsmith/.*\\.(h|hpp)$")
    message(FATAL_ERROR "not a public header, installed below include/: ${file}")
  endif()
endforeach()

# strict(NAME TEXT FLAGS...): TEXT compiles as a C++ translation unit with
# warnings as errors.
set(strict_flags -Wall -Wextra -Wconversion -Wsign-conversion -Werror -fsyntax-only)
function(strict name text)
  file(WRITE ${WORK_DIR}/strict/${name}.cpp "${text}")
  execute_process(COMMAND ${CXX} ${strict_flags} ${ARGN} ${WORK_DIR}/strict/${name}.cpp
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "does not compile strictly (${ARGN}):\n${text}\n${out}\n${err}")
  endif()
endfunction()
set(all_headers "")
foreach(file ${installed})
  string(APPEND all_headers "#include <${file}>\n")
  string(MAKE_C_IDENTIFIER ${file} id)
  strict(${id} "#include <curses.h>\n#include <${file}>\n" -std=c++17 -I${prefix}/include)
endforeach()
foreach(file ${installed})
  file(READ ${prefix}/include/${file} text)
  if(text MATCHES "extern \"C\"")
    string(MAKE_C_IDENTIFIER ${file} id)
    foreach(order "#include <curses.h>\n#include <${file}>\n" "#include <${file}>\n#include <curses.h>\n")
      set(source ${WORK_DIR}/strict/${id}.c)
      file(WRITE ${source} "${order}int main(void) { return 0; }\n")
      execute_process(COMMAND ${CC} -std=c99 -pedantic ${strict_flags} -I${prefix}/include ${source}
          RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "does not compile strictly as C99:\n${order}\n${out}\n${err}")
      endif()
    endforeach()
    set(c_headers TRUE)
  endif()
endforeach()
if(NOT c_headers)
  message(FATAL_ERROR "no C header installed (<tipsmith/help.h>)")
endif()
foreach(std c++17 c++20)
  strict(curses_first_${std} "#include <curses.h>\n${all_headers}" -std=${std} -I${prefix}/include)
  strict(curses_last_${std} "${all_headers}#include <curses.h>\n" -std=${std} -I${prefix}/include)
endforeach()
# A host whose own headers answer to the generic names of our sources comes
# first on the include path: ours must never reach for them.
foreach(generic platform/system_error.h platform/console/console.h runtime/runtime.h
        viewer/host.h)
  file(WRITE ${WORK_DIR}/host-headers/${generic} "#error the host's own ${generic} was included\n")
endforeach()
strict(beside_host_headers "${all_headers}" -std=c++20 -I${WORK_DIR}/host-headers
    -I${prefix}/include)

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/cmake-build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
file(MAKE_DIRECTORY ${WORK_DIR}/run-cmake)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/run-cmake ${WORK_DIR}/cmake-build/host)
message(STATUS "find_package: ${last_output}")

use_installed_pc(tipsmith-viewer)
run(pkg-config --cflags --libs tipsmith-viewer)
string(STRIP "${last_output}" flags)
if(NOT flags MATCHES "-I[^ ]*/include( |$)" OR flags MATCHES "include/tipsmith")
  message(FATAL_ERROR "the include path is not <prefix>/include alone: ${flags}")
endif()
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
