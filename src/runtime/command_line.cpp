/*
 * Turns the program's argument strings into option settings. from_words splits the arguments on
 * blanks and tabs into at most ten words. ASMCMDLINE joins those words into one line, each word
 * led by a blank. find_key, ISCMDLINE, CMDLINEARG and value_as_given look keys up in that line, so
 * ASMCMDLINE must run first or every lookup finds nothing. read_options runs this sequence and
 * writes each option it finds into Settings. split_words, holds_option_key and
 * option_value_problem work on all the words instead, with no ten-word limit.
 */
#include "runtime/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/tables/file_names.h"

namespace tipsmith {
namespace {

// The cast to unsigned char keeps bytes above 127 out of toupper's negative range, and each byte
// maps to one byte, so the copy keeps the length and offsets of `s`.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Option values compare as prefixes: "OFFLINE" counts as "OFF"; an empty
// value never matches.
bool begins_with(std::string_view value, std::string_view x) {
    return !value.empty() && value.substr(0, x.size()) == x;
}

// Every key ends in '=', so a bare word such as "PATH" matches none of them.
constexpr std::string_view kOptionKeys[] = {
    "FRAG=", "MONO=", "EXPLODE=", "EXPLINCR=", "EXPLSPEED=", "SHADOW=", "PATH=", "CHARSET="};

// The characters after the first `key` in the upper-cased `word`, as written.
std::string_view value_after(std::string_view word, std::string_view key) {
    // The offset is found in the upper-cased copy but used on `word`; this works because upper
    // keeps the length. For example, "charset=utf8" with key "CHARSET=" gives "utf8".
    const std::size_t at = upper(word).find(key);
    return at == std::string::npos ? std::string_view{} : word.substr(at + key.size());
}

}  // namespace

// An empty value matches none of the names and gives nullopt.
std::optional<Charset> charset_named(std::string_view value) {
    const std::string v = upper(value);
    if (v == "AUTO") return Charset::AUTO;
    if (v == "UTF8" || v == "UTF-8") return Charset::UTF8;
    if (v == "CP437" || v == "437") return Charset::CP437;
    return std::nullopt;
}

std::string help_path_of(std::string_view value) {
    std::string path(value);
    // For example, "help" gives "help/" when help is a directory, while "help/" and "" are
    // returned as they are, without looking at the file system.
    if (!path.empty() && path.back() != '/' && path.back() != '\\' && is_directory(path))
        path += '/';
    return path;
}

bool holds_option_key(std::string_view word) {
    const std::string w = upper(word);
    // This is a substring test, so "REPORTPATH=x" counts because it holds "PATH=".
    return std::any_of(std::begin(kOptionKeys), std::end(kOptionKeys),
                       [&](std::string_view key) { return w.find(key) != std::string::npos; });
}

std::vector<std::string> split_words(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        std::size_t i = 0;
        while (i < arg.size()) {
            while (i < arg.size() && is_blank(arg[i])) ++i;
            const std::size_t start = i;
            while (i < arg.size() && !is_blank(arg[i])) ++i;
            // Runs of blanks and trailing blanks leave i == start, so no empty word is stored.
            if (i > start) words.push_back(arg.substr(start, i - start));
        }
    }
    return words;
}

std::optional<WordProblem> option_value_problem(const std::vector<std::string>& args) {
    std::optional<std::string> first_path;
    std::string first_path_word;
    for (const std::string& word : split_words(args)) {
        const std::string w = upper(word);
        // "CHARSET=" with nothing after it also names no set and is reported.
        if (w.find("CHARSET=") != std::string::npos &&
            !charset_named(value_after(word, "CHARSET=")))
            return WordProblem{word, "names no character set (AUTO, UTF8 or CP437)"};
        if (w.find("PATH=") == std::string::npos) continue;
        const std::string path = help_path_of(value_after(word, "PATH="));
        if (!first_path) {
            first_path = path;
            first_path_word = word;
        } else if (path != *first_path) {
            return WordProblem{word, "gives another help folder than \"" + first_path_word +
                                         "\" (one PATH= at a time)"};
        }
    }
    return std::nullopt;
}

CommandLine CommandLine::from_words(const std::vector<std::string>& args) {
    CommandLine line;
    // A word past the tenth, in any argument, is dropped.
    int n = 0;
    for (const std::string& arg : args) {
        std::size_t i = 0;
        while (i < arg.size() && n < kWords) {
            while (i < arg.size() && is_blank(arg[i])) ++i;
            std::size_t start = i;
            while (i < arg.size() && !is_blank(arg[i])) ++i;
            if (i > start) line.CLP[n++] = arg.substr(start, i - start);
        }
    }
    return line;
}

// Slots are filled in order, so this count is also the index of the first empty slot.
int CommandLine::word_count() const {
    int n = 0;
    for (const auto& w : CLP)
        if (w) ++n;
    return n;
}

// For example, the words "FRAG=OFF" and "MONO=ON" give " FRAG=OFF MONO=ON". M_CMD_LINE is set even
// when the result is empty.
bool CommandLine::ASMCMDLINE(int count) {
    std::string line;
    for (int i = 0; i < count && i < kWords; ++i)
        if (CLP[i]) line += " " + *CLP[i];
    M_CMD_LINE = line;
    return !line.empty();
}

std::size_t CommandLine::find_key(std::string_view key) const {
    if (!M_CMD_LINE) return std::string::npos;
    const std::string line = upper(*M_CMD_LINE);
    // In substring mode " REPORTPATH=x" matches "PATH=".
    if (!whole_words) return line.find(key);
    // A key ending in '=' has already closed the option's name, so any character may follow it.
    const bool ends_name = !key.empty() && key.back() == '=';
    for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
        const std::size_t after = at + key.size();
        // The blank that ASMCMDLINE puts before every word lets the first word pass this test too.
        const bool starts_word = at == 0 || is_blank(line[at - 1]);
        // Key "PATH" is rejected in " PATHS=x", because 'S' follows it, and accepted in " PATH=x".
        const bool ends_word =
            ends_name || after == line.size() || is_blank(line[after]) || line[after] == '=';
        if (starts_word && ends_word) return at;
    }
    return std::string::npos;
}

bool CommandLine::ISCMDLINE(std::string_view key) const {
    return find_key(key) != std::string::npos;
}

std::string CommandLine::CMDLINEARG(std::string_view key) const {
    return upper(value_as_given(key));
}

std::string CommandLine::value_as_given(std::string_view key) const {
    const std::size_t at = find_key(key);
    if (at == std::string::npos) return {};
    // The offset from find_key was found in the upper-cased copy and still fits this line, because
    // upper keeps the length.
    const std::string& line = *M_CMD_LINE;
    const std::size_t start = at + key.size();
    std::size_t end = start;
    while (end < line.size() && !is_blank(line[end])) ++end;
    return line.substr(start, end - start);
}

// For example, "2.5X" gives 2.5, "-.5" gives -0.5, "1.2.3" gives 1.2, and "." or "+" gives 0. Only
// spaces are skipped at the start, not tabs.
double number_at_start(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && value[i] == ' ') ++i;
    std::string number;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) number += value[i++];
    bool digits = false, point = false;
    for (; i < value.size(); ++i) {
        char c = value[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += c;
    }
    return digits ? std::strtod(number.c_str(), nullptr) : 0.0;
}

void read_options(CommandLine& line, Settings& s) {
    const int count = line.word_count();
    // With no words, M_CMD_LINE stays unset and every setting keeps its default.
    if (count == 0) return;
    line.ASMCMDLINE(count);
    // Only a value starting with OFF sets NO_FRAGMEN; any other value given, even an empty one,
    // clears it.
    if (line.ISCMDLINE("FRAG=")) s.NO_FRAGMEN = begins_with(line.CMDLINEARG("FRAG="), "OFF");
    if (line.ISCMDLINE("MONO=")) s.MONO = begins_with(line.CMDLINEARG("MONO="), "ON");
    if (line.ISCMDLINE("EXPLODE=")) s.EXPLODE = !begins_with(line.CMDLINEARG("EXPLODE="), "OFF");
    // A window opens within about a second whatever the values: a step
    // above 0 is at least kMinExplodeStep (about 40 boxes at most), and a
    // delay at most kMaxExplodeDelay counts of a millisecond per box.
    if (line.ISCMDLINE("EXPLINCR=")) {
        s.EXPL_IN = number_at_start(line.CMDLINEARG("EXPLINCR="));
        // For example, EXPLINCR=0.2 becomes 0.5. A value of 0 or below is kept as read.
        if (s.EXPL_IN > 0) s.EXPL_IN = std::max(s.EXPL_IN, kMinExplodeStep);
    }
    if (line.ISCMDLINE("EXPLSPEED=")) {
        // Limited from above only: 40 becomes 25, and 3 stays 3.
        s.EXPL_DL = std::min(number_at_start(line.CMDLINEARG("EXPLSPEED=")), kMaxExplodeDelay);
    }
    if (line.ISCMDLINE("SHADOW=")) s.SHADOW = !begins_with(line.CMDLINEARG("SHADOW="), "OFF");
    if (line.ISCMDLINE("PATH")) {
        // Kept as written, so messages name the folder as the user spelt it;
        // file names are matched in any case when they are used. An existing
        // directory named without its slash is that directory.
        s.HPATH = help_path_of(line.value_as_given("PATH="));
    }
    if (line.ISCMDLINE("MOUSE=")) s.MOUSE = !begins_with(line.CMDLINEARG("MOUSE="), "OFF");
    if (line.ISCMDLINE("CHARSET="))
        s.CHARSET = charset_named(line.CMDLINEARG("CHARSET=")).value_or(Charset::AUTO);
}

}  // namespace tipsmith
