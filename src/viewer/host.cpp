/*
 * Builds the help settings: MONO starts as the reverse of colour_display, then read_options
 * applies the command-line words, matched as whole words.
 */
#include "viewer/host.h"

#include "runtime/command_line.h"

namespace tipsmith {

Settings read_help_options(const std::vector<std::string>& words, bool colour_display) {
    Settings s;
    s.MONO = !colour_display;
    CommandLine line = CommandLine::from_words(words);
    line.whole_words = true;
    read_options(line, s);
    return s;
}

}  // namespace tipsmith
