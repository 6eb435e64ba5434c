/*
 * Splits the plain text of a help line into See-also items and matches an item's name against the
 * topic names. see_also_items skips leading blanks and checks for the "See also:" prefix. It then
 * walks the comma-separated spans, trims each with trimmed_span and keeps only the non-empty ones,
 * each with its column. find_topic_named trims both names and compares them with same_name, which
 * folds only ASCII a to z.
 */
#include "help_database/see_also.h"

namespace tipsmith {
namespace {

constexpr std::string_view kSeeAlso = "See also:";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// [first, last) of `text` without its leading and trailing blanks.
std::pair<std::size_t, std::size_t> trimmed_span(std::string_view text, std::size_t first,
                                                 std::size_t last) {
    while (first < last && is_blank(text[first])) ++first;
    while (last > first && is_blank(text[last - 1])) --last;
    return {first, last};
}

std::string_view trimmed(std::string_view text) {
    const auto [first, last] = trimmed_span(text, 0, text.size());
    return text.substr(first, last - first);
}

// ASCII letters only, as the menus and the field editor fold names: a topic
// name is code page 437 bytes and its accented letters keep their case.
char folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) return false;
    }
    return true;
}

}  // namespace

std::vector<SeeAlsoItem> see_also_items(std::string_view plain_text) {
    std::vector<SeeAlsoItem> items;
    std::size_t start = 0;
    while (start < plain_text.size() && is_blank(plain_text[start])) ++start;
    if (plain_text.substr(start, kSeeAlso.size()) != kSeeAlso) return items;
    std::size_t pos = start + kSeeAlso.size();
    // The loop runs while pos equals the size, so the item after the last comma is taken; an
    // absent comma is treated as one at the end. For "See also: A, ,B" this gives "A" at column 10
    // and "B" at column 14, and the blank middle span is skipped.
    while (pos <= plain_text.size()) {
        std::size_t comma = plain_text.find(',', pos);
        if (comma == std::string_view::npos) comma = plain_text.size();
        const auto [first, last] = trimmed_span(plain_text, pos, comma);
        if (last > first) {
            items.push_back(
                {first, last - first, std::string(plain_text.substr(first, last - first))});
        }
        pos = comma + 1;
    }
    return items;
}

std::optional<std::size_t> find_topic_named(const std::vector<std::string>& topic_names,
                                            std::string_view name) {
    const std::string_view wanted = trimmed(name);
    // A name that is all blanks matches nothing, not even a blank topic name.
    if (wanted.empty()) return std::nullopt;
    for (std::size_t i = 0; i < topic_names.size(); ++i) {
        // The first match wins, so a name shared by two topics resolves to the lower index.
        if (same_name(trimmed(topic_names[i]), wanted)) return i;
    }
    return std::nullopt;
}

}  // namespace tipsmith
