/*
 * Builds the paths to the installed package and the example hosts from the EXAMPLES_WORK_DIR,
 * EXAMPLES_LIBDIR and EXAMPLES_PYTHON_HOST macros, which the build fixes, so every test finds the
 * same programs. It also reads how much CPU time a process has used from /proc.
 */
#include "installed_package.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace tipsmith::e2e::installed {

std::string prefix() {
    return EXAMPLES_WORK_DIR "/prefix";
}
std::string tipsmith_program() {
    return prefix() + "/bin/tipsmith";
}
std::string library_dir() {
    return EXAMPLES_LIBDIR;
}
std::string form_program() {
    return EXAMPLES_WORK_DIR "/curses-form/curses-form";
}
std::string form_cmake_program() {
    return EXAMPLES_WORK_DIR "/form-cmake/curses-form";
}
std::string form_help_dir() {
    return EXAMPLES_WORK_DIR "/curses-form";
}
std::string form_cmake_help_dir() {
    return EXAMPLES_WORK_DIR "/form-cmake/help";
}
std::string show_help_program() {
    return EXAMPLES_WORK_DIR "/show-help";
}
std::string python_host() {
    return EXAMPLES_PYTHON_HOST;
}

// Reads /proc/<pid>/stat whole. A process that is gone leaves the string empty, so rfind finds no
// ')' and the result is -1.
long cpu_ticks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold blanks: count the fields after it.
    // utime and stime are fields 14 and 15, the 12th and 13th after it.
    std::size_t pos = stat.rfind(')');
    if (pos == std::string::npos) return -1;
    // The first blank after ')' comes before field 3, so the twelfth blank found comes right
    // before field 14, utime.
    for (int field = 0; field < 12; ++field) {
        pos = stat.find(' ', pos + 1);
        if (pos == std::string::npos) return -1;
    }
    long utime = 0, stime = 0;
    // pos is on that blank, which the leading space in the format skips. The call needs both
    // numbers or it returns -1.
    if (std::sscanf(stat.c_str() + pos, " %ld %ld", &utime, &stime) != 2) return -1;
    return utime + stime;
}

}  // namespace tipsmith::e2e::installed
