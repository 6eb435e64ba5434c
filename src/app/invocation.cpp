/*
 * Turns the command-line words into an Invocation. The first word that names a verb is taken out,
 * and the rest are kept in order. Unless the verb reads its own words, each word is checked by
 * word_problem and the check stops at the first problem. The non-switch words then have their
 * values checked by option_value_problem.
 */
#include "app/invocation.h"

#include "app/batch.h"
#include "runtime/command_line.h"

namespace tipsmith {
namespace {

std::string quoted(const std::string& word) {
    return "\"" + word + "\"";
}

// Why `word` cannot be one of `verb`'s words (or of the utility's, for no
// verb); empty when it can.
std::string word_problem(const std::string& word, const Verb* verb) {
    // For verbs with switches of their own, any --word passes here.
    if (verb != nullptr && verb->words == VerbWords::kOptionsAndSwitches && word.starts_with("--"))
        return {};
    if (verb != nullptr && verb->words == VerbWords::kOptionsAndForce && word == kForce) return {};
    if (!word.empty() && word[0] == '-') return "unknown switch " + quoted(word);
    // Each part that split_words yields must hold an option key; the first part that does not
    // names the problem.
    for (const std::string& part : split_words({word})) {
        if (holds_option_key(part)) continue;
        if (verb == nullptr) return quoted(part) + " is neither a verb nor an option";
        if (find_verb(part) != nullptr)
            return quoted(part) + ": one verb at a time (" + std::string(verb->name) +
                   " comes first)";
        return quoted(part) + " is not an option of " + std::string(verb->name);
    }
    return {};
}

}  // namespace

Invocation read_invocation(const std::vector<std::string>& args) {
    Invocation out;
    std::size_t verb_at = args.size();
    // The loop stops at the first verb, so a later verb word stays among the words and is reported
    // as a second verb.
    for (std::size_t i = 0; i < args.size() && out.verb == nullptr; ++i)
        if ((out.verb = find_verb(args[i])) != nullptr) verb_at = i;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (i != verb_at) out.words.push_back(args[i]);
    if (out.verb != nullptr && out.verb->words == VerbWords::kOwn) return out;

    std::vector<std::string> options;
    for (const std::string& word : out.words) {
        out.problem = word_problem(word, out.verb);
        if (!out.problem.empty()) return out;
        // Switches are left out of the value check.
        if (!word.starts_with("--")) options.push_back(word);
    }
    if (const auto bad = option_value_problem(options))
        out.problem = quoted(bad->word) + " " + bad->why;
    return out;
}

}  // namespace tipsmith
