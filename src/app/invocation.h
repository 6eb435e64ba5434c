#pragma once
// What the words of a command line ask for. A verb runs wherever it stands
// among the words (`tipsmith PATH=x/ compile`); without one the utility runs
// full screen. Every other word must be an option; a word that is neither
// is a usage error, never taken silently.
#include <string>
#include <vector>

#include "app/verbs.h"

namespace tipsmith {

struct Invocation {
    const Verb* verb = nullptr;      // null: the utility full screen
    std::vector<std::string> words;  // what the verb (or the utility) reads, in order
    std::string problem;             // not empty: a usage error naming the word (exit 2)
};

// The verb is the first word that names one; the others are its words. The
// options are checked as the utility reads them (a key anywhere in a word,
// in any case), and their values as option_value_problem does.
Invocation read_invocation(const std::vector<std::string>& args);

}  // namespace tipsmith
