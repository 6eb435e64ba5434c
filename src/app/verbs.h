#pragma once
// Batch verbs: `tipsmith VERB ARGS...` runs without the screen, reports on
// stdout and stderr, and exits with 0 only on success. The verb may stand
// anywhere among the words (see invocation.h).
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

// Which words a verb takes besides the utility's options.
enum class VerbWords {
    kOptions,             // the utility's options only
    kOptionsAndForce,     // and --force
    kOptionsAndSwitches,  // and --switches of its own, which it checks itself
    kOwn,                 // words of its own, all checked by the verb
};

struct Verb {
    std::string_view name;
    std::string_view usage;                            // shown by --help after the name
    std::string_view summary;                          // one line
    int (*run)(const std::vector<std::string>& args);  // the words but the verb, in order
    VerbWords words = VerbWords::kOptions;
};

// Every verb, in the order --help lists them.
std::span<const Verb> verbs();
const Verb* find_verb(std::string_view name);

// The usage text that --help and help print, and that a command line the
// program cannot use is answered with (on stderr, exit status 2).
void print_usage(std::ostream& out);

}  // namespace tipsmith
