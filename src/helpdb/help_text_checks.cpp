/*
 * Collects problems in help text that is fed in one line at a time through line(), then reports
 * them from notices(). line() records topic names and See-also items, and hands topic lines to
 * heading(), which stores notices for that line and every context key with its heading's line.
 * notices() then adds repeated keys, keys found inside other keys, and See-also items that name no
 * recorded topic.
 */
#include "helpdb/help_text_checks.h"

#include <unordered_set>

#include "help_database/heading_rule.h"
#include "help_database/see_also.h"

namespace tipsmith {
namespace {

// Columns of a heading line (0-based): the name in 4 to 38, the keys in 39 to 72.
constexpr std::size_t kNameStart = 3;
constexpr std::size_t kKeysStart = 38;

// Strips blanks and tabs from both ends; an all-blank view becomes empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Gives empty when the line is shorter than `at`, where substr itself would throw.
std::string_view from(std::string_view s, std::size_t at) {
    return at < s.size() ? s.substr(at) : std::string_view();
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

}  // namespace

void HelpTextChecks::line(long number, std::string_view text) {
    if (is_topic_line(text)) {
        in_topic_ = true;
        // The name is the trimmed part of the first 38 bytes from index 3; std::min keeps a line
        // shorter than 3 bytes from making substr throw.
        topic_names_.emplace_back(
            trimmed(text.substr(0, kKeysStart)
                        .substr(std::min(kNameStart, text.substr(0, kKeysStart).size()))));
        if (is_heading_line(text))
            heading(number, text);
        else
            found_.push_back(ReadNotice(number, ReadNotice::kNotAHeading));
        return;
    }
    // No line before the first topic line is read for See-also items.
    if (!in_topic_) return;
    for (SeeAlsoItem& item : see_also_items(text))
        see_also_.push_back({std::move(item.name), number});
}

void HelpTextChecks::heading(long number, std::string_view text) {
    const std::string_view name = trimmed(from(text.substr(0, kKeysStart), kNameStart));
    const std::string_view keys = trimmed(from(text, kKeysStart));
    // The checks exclude one another, tab first, but the keys below are recorded whichever notice
    // is given.
    if (text.find('\t') != std::string_view::npos) {
        found_.push_back(ReadNotice(number, ReadNotice::kTabInHeading));
    } else if (text.size() > kKeysStart && text[kKeysStart - 1] != ' ' && text[kKeysStart] != ' ') {
        // A word crosses from the name's last column into the keys.
        found_.push_back(
            ReadNotice(number, ReadNotice::kNameTooLong, std::string(name), std::string(keys)));
    } else if (keys.empty()) {
        found_.push_back(ReadNotice(number, ReadNotice::kNoContextKey, std::string(name)));
    }
    for (std::string& key : words(keys)) keys_.push_back({std::move(key), number});
}

std::vector<ReadNotice> HelpTextChecks::notices() const {
    std::vector<ReadNotice> out = found_;
    // The viewer opens the first topic whose keys hold the context asked
    // for anywhere in them: a key met again, or inside another topic's key,
    // opens the topic that comes first.
    std::unordered_map<std::string_view, long> first_line;
    // first_line maps each key to the first heading that holds it; its views point into keys_,
    // which this const method never changes. A key repeated on its own heading is not reported.
    for (const Key& k : keys_) {
        const auto [at, fresh] = first_line.emplace(k.key, k.line);
        if (!fresh && at->second != k.line)
            out.push_back(ReadNotice(k.line, ReadNotice::kSameKey, k.key, {}, at->second));
    }
    std::unordered_set<std::string_view> said;
    for (const Key& outer : keys_) {
        const std::string_view o = outer.key;
        for (std::size_t from_at = 0; from_at < o.size(); ++from_at) {
            for (std::size_t n = 1; from_at + n <= o.size(); ++n) {
                if (n == o.size()) continue;
                const auto inner = first_line.find(o.substr(from_at, n));
                if (inner == first_line.end() || inner->second == outer.line) continue;
                // Each inner key is reported only once, against the first key in keys_ that holds
                // it.
                if (!said.insert(inner->first).second) continue;
                out.push_back(ReadNotice(inner->second, ReadNotice::kKeyInKey,
                                         std::string(inner->first), outer.key, outer.line));
            }
        }
    }
    // The names are all those given so far, so an item naming a later topic passes once that
    // topic's line was given.
    for (const SeeAlso& s : see_also_)
        if (!find_topic_named(topic_names_, s.name))
            out.push_back(ReadNotice(s.line, ReadNotice::kUnknownSeeAlso, s.name));
    return out;
}

}  // namespace tipsmith
