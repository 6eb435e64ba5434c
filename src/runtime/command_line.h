#pragma once
// The command-line reader of HLPUTIL, shared with the host applications
// through read_help_options. Options are KEY=value words found anywhere on
// the line, in any case, the first occurrence deciding. The utility looks
// keys up as substrings of the upper-cased line, so a key inside a longer
// word counts; a host's line is read in whole words, so that its own
// options (REPORTPATH=) are not taken for ours (PATH=).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith {

struct CommandLine {
    static constexpr int kWords = 10;

    // The first ten words, CLP_0 first; a word not given has no value.
    std::array<std::optional<std::string>, kWords> CLP;
    // Each given word preceded by one blank; exists only once ASMCMDLINE has
    // run with at least one word.
    std::optional<std::string> M_CMD_LINE;
    // Keys count only where a word begins with them and the word's name ends
    // with them ("PATH" is found in "PATH=x" and "PATH", not in "REPORTPATH=x"
    // or "PATHS").
    bool whole_words = false;

    // Words are separated by blanks or tabs; a word after the tenth is ignored.
    static CommandLine from_words(const std::vector<std::string>& args);
    int word_count() const;

    // Builds M_CMD_LINE from the first min(count, 10) words; true when it is
    // not empty.
    bool ASMCMDLINE(int count);
    // Whether `key` (upper case) occurs in the upper-cased M_CMD_LINE.
    bool ISCMDLINE(std::string_view key) const;
    // Where the first occurrence of `key` begins in M_CMD_LINE; npos when
    // there is none.
    std::size_t find_key(std::string_view key) const;
    // The characters after the first occurrence of `key` up to the next blank
    // or tab, upper-cased; "" when the key is absent.
    std::string CMDLINEARG(std::string_view key) const;
    // The same characters as the user wrote them.
    std::string value_as_given(std::string_view key) const;
};

constexpr double kMinExplodeStep = 0.5;
constexpr double kMaxExplodeDelay = 25;

// The number at the start of a value: leading blanks skipped, then an
// optional sign, digits and a decimal point; 0 when there is none.
double number_at_start(std::string_view value);

// The character set a CHARSET= value names (AUTO, UTF8 or UTF-8, CP437 or
// 437, in any case); none for any other value.
std::optional<Charset> charset_named(std::string_view value);

// The directory prefix a PATH= value gives HPATH: as written, with a "/"
// added when it names an existing directory without one.
std::string help_path_of(std::string_view value);

// Whether `word` holds the key of one of the utility's options (FRAG=,
// MONO=, EXPLODE=, EXPLINCR=, EXPLSPEED=, SHADOW=, PATH=, CHARSET=) in any
// case and anywhere in it, as read_options finds keys.
bool holds_option_key(std::string_view word);

// A word of the command line that cannot be used, and why.
struct WordProblem {
    std::string word;
    std::string why;
};

// Among option words (each may hold several, blank-separated): a CHARSET=
// whose value names no character set, or a PATH= giving another prefix than
// the first PATH= did (the same one again is harmless).
std::optional<WordProblem> option_value_problem(const std::vector<std::string>& words);

// The blank- or tab-separated words of `args`, all of them.
std::vector<std::string> split_words(const std::vector<std::string>& args);

// Reads the options into `settings`, whose members hold their defaults. With
// no words nothing is examined. Builds M_CMD_LINE. HPATH keeps the user's
// spelling and gains a "/" when it names an existing directory without one;
// EXPL_IN and EXPL_DL are held to kMinExplodeStep and kMaxExplodeDelay.
void read_options(CommandLine& line, Settings& settings);

}  // namespace tipsmith
