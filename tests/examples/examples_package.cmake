# Installs the build into a scratch prefix and builds the example hosts
# against it as an integrator would, each with -std=c99 -Wall -Wextra -Werror:
#   curses-form/curses-form   the curses form, through its own Makefile (pkg-config)
#   form-cmake/curses-form    the same form, through find_package(tipsmith)
#   show-help                 the terminal host, with a pkg-config build line
# and compiles the form's HELP.DAT with the installed utility.
# Then builds the C programs of the README (below).
# -DBUILD_DIR -DEXAMPLES_DIR -DREADME -DWORK_DIR -DGENERATOR -DCC
include(${CMAKE_CURRENT_LIST_DIR}/../support/scratch_install.cmake)
set(strict -std=c99 -Wall -Wextra -Werror)

use_installed_pc(tipsmith-help)
set(ENV{PATH} "${prefix}/bin:$ENV{PATH}")

file(COPY ${EXAMPLES_DIR}/curses-form DESTINATION ${WORK_DIR})
list(JOIN strict " " strict_flags)
run(make -C ${WORK_DIR}/curses-form CC=${CC} "CFLAGS=-O2 ${strict_flags}" curses-form HELP.DAT)

run(${CMAKE_COMMAND} -S ${EXAMPLES_DIR}/curses-form -B ${WORK_DIR}/form-cmake -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${CC}
    "-DCMAKE_C_FLAGS=${strict_flags}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/form-cmake)

run(pkg-config --cflags --libs tipsmith-help)
string(STRIP "${last_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(pkg-config --variable=libdir tipsmith-help)
string(STRIP "${last_output}" libdir)
run(${CC} ${strict} ${EXAMPLES_DIR}/show-help/show_help.c ${flags} -Wl,-rpath,${libdir}
    -o ${WORK_DIR}/show-help)

# The complete C programs of the README's integrator guide build as they
# stand, with the build line the guide gives.
run(python3 ${CMAKE_CURRENT_LIST_DIR}/readme_programs.py ${README} ${WORK_DIR}/readme)
run(pkg-config --cflags --libs tipsmith-help ncursesw)
string(STRIP "${last_output}" curses_flags)
separate_arguments(curses_flags UNIX_COMMAND "${curses_flags}")
file(GLOB programs ${WORK_DIR}/readme/*.c)
foreach(program ${programs})
  run(${CC} ${strict} ${program} ${curses_flags} -o ${program}.out)
endforeach()
