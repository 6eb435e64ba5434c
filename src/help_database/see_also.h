#pragma once
// The See-also rule every reader of help shares (the viewer's links, the
// compiler's warnings, the web export): a help line whose plain text, after
// leading blanks, begins with "See also:" lists topic names separated by
// commas. The text stays as written; an item is a link only when a topic
// bears its name.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

struct SeeAlsoItem {
    std::size_t column;  // 0-based start of the trimmed item in the plain text
    std::size_t length;  // length of the trimmed item
    std::string name;    // the trimmed item
    bool operator==(const SeeAlsoItem&) const = default;
};

// The items of a See-also line, left to right, empty ones skipped; none
// when `plain_text` (characters only, one byte a cell) is not such a line.
std::vector<SeeAlsoItem> see_also_items(std::string_view plain_text);

// The index of the first of `topic_names` that equals `name`, both compared
// case-insensitively with blanks trimmed; nullopt when no topic has it.
std::optional<std::size_t> find_topic_named(const std::vector<std::string>& topic_names,
                                            std::string_view name);

}  // namespace tipsmith
