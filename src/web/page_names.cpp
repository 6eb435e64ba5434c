/*
 * Gives each topic a file name from its name alone: a slug, a hash of the exact bytes and, for
 * repeated names, a counter tracked in a set of names taken. is_page_name accepts names of that
 * shape plus index.html and style.css. The site folder relies on it to decide which manifest
 * entries it may remove.
 */
#include "web/page_names.h"

#include <cstdint>
#include <unordered_set>

namespace tipsmith::web {
namespace {

constexpr std::size_t kSlugLimit = 40;
constexpr std::string_view kSuffix = ".html";

bool is_slug_char(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Upper-case ASCII letters are lowered. Any other run of characters, bytes from 0x80 up included,
// becomes one "-", and only between kept characters: "Print Codes!" gives "print-codes".
std::string slug(std::string_view name) {
    std::string out;
    bool gap = false;
    for (const char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (!is_slug_char(c)) {
            gap = true;
            continue;
        }
        if (out.size() >= kSlugLimit) break;
        if (gap && !out.empty()) {
            // No hyphen is added when it would fill the 40th place with nothing after it.
            if (out.size() + 1 >= kSlugLimit) break;
            out += '-';
        }
        gap = false;
        out += static_cast<char>(c);
    }
    return out.empty() ? "topic" : out;
}

// FNV-1a, 32 bits: a fixed function, so the names stay the same across
// builds and machines.
std::uint32_t name_hash(std::string_view name) {
    // These are the FNV-1a offset basis and prime for 32 bits.
    std::uint32_t h = 2166136261u;
    for (const char ch : name) {
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return h;
}

std::string hex8(std::uint32_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(8, '0');
    // The digits are filled from the right, four bits at a time, so 0x1a gives "0000001a".
    for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kHex[v & 0x0F];
    return out;
}

}  // namespace

std::vector<std::string> page_names(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    std::unordered_set<std::string> taken;
    for (const std::string& name : names) {
        const std::string base = slug(name) + "-" + hex8(name_hash(name));
        std::string page = base + std::string(kSuffix);
        // Equal names give equal bases, so a second "Keys" gets the base plus "-2.html", a third
        // "-3.html", in database order.
        for (int k = 2; taken.count(page) != 0; ++k)
            page = base + "-" + std::to_string(k) + std::string(kSuffix);
        taken.insert(page);
        out.push_back(std::move(page));
    }
    return out;
}

bool is_page_name(std::string_view name) {
    if (name == "index.html" || name == "style.css") return true;
    // ".html" alone is rejected, so the stem is never empty.
    if (!name.ends_with(kSuffix) || name.size() == kSuffix.size()) return false;
    const std::string_view stem = name.substr(0, name.size() - kSuffix.size());
    // A leading "." or "-" fails, so the staging names, which start with ".", are never taken for
    // pages.
    if (stem.front() == '-') return false;
    for (const char ch : stem)
        if (!is_slug_char(static_cast<unsigned char>(ch)) && ch != '-') return false;
    return true;
}

}  // namespace tipsmith::web
