/*
 * Keeps the See-also links of the lines in view as a vector ordered by line, then item, plus an
 * optional index of the selected link. add_line and keep_lines rebuild or trim that vector.
 * Erasing and sorting shift indices, so each of them first notes the selected link's (line, item)
 * and afterwards looks it up again with find. select_next and select_previous step through the
 * vector and wrap round at either end.
 */
#include "viewer/page_links.h"

#include <algorithm>

#include "help_database/cell_ops.h"
#include "help_database/see_also.h"

namespace tipsmith {

void PageLinks::add_line(int line, std::string_view cells, const std::vector<std::string>& TOPIC) {
    const PageLink* was = selected();
    const std::optional<std::pair<int, int>> kept =
        was ? std::optional(std::pair{was->line, was->item}) : std::nullopt;
    // Dropping the line's old links first makes a second add_line for the same line replace them
    // instead of duplicating them.
    std::erase_if(links_, [line](const PageLink& l) { return l.line == line; });
    const std::string text = characters(cells);
    int item = 0;
    // item counts every See-also item, matched or not, so a link keeps its place among all of the
    // line's items. For example, items A, B, C where only B names no topic give links with items 0
    // and 2.
    for (const SeeAlsoItem& it : see_also_items(text)) {
        if (const auto found = find_topic_named(TOPIC, it.name))
            links_.push_back({line, item, static_cast<int>(it.column), static_cast<int>(it.length),
                              static_cast<int>(*found) + 1});
        ++item;
    }
    // New links were appended at the end; the sort moves them into line order, and stable_sort
    // keeps equal keys where they were.
    std::stable_sort(links_.begin(), links_.end(), [](const PageLink& a, const PageLink& b) {
        return a.line != b.line ? a.line < b.line : a.item < b.item;
    });
    // If the selected link was on this line and its item no longer names a topic, the selection is
    // dropped.
    selected_ = kept ? find(kept->first, kept->second) : std::nullopt;
}

void PageLinks::keep_lines(int first, int last) {
    const PageLink* was = selected();
    const std::optional<std::pair<int, int>> kept =
        was ? std::optional(std::pair{was->line, was->item}) : std::nullopt;
    std::erase_if(links_,
                  [first, last](const PageLink& l) { return l.line < first || l.line > last; });
    selected_ = kept ? find(kept->first, kept->second) : std::nullopt;
}

void PageLinks::clear() {
    links_.clear();
    selected_.reset();
}

const PageLink* PageLinks::selected() const {
    return selected_ ? &links_[*selected_] : nullptr;
}

std::optional<std::size_t> PageLinks::find(int line, int item) const {
    for (std::size_t i = 0; i < links_.size(); ++i)
        if (links_[i].line == line && links_[i].item == item) return i;
    return std::nullopt;
}

void PageLinks::select(std::optional<std::size_t> index) {
    // An index past the end clears the selection rather than leaving it dangling.
    selected_ = index && *index < links_.size() ? index : std::nullopt;
}

bool PageLinks::select_next() {
    if (links_.empty()) return false;
    // With 3 links and link 2 selected, (2 + 1) % 3 gives 0, the first link.
    selected_ = selected_ ? (*selected_ + 1) % links_.size() : 0;
    return true;
}

bool PageLinks::select_previous() {
    if (links_.empty()) return false;
    // Adding size before subtracting keeps the unsigned index from wrapping below zero. With 3
    // links and link 0 selected, (0 + 3 - 1) % 3 gives 2.
    selected_ = selected_ ? (*selected_ + links_.size() - 1) % links_.size() : links_.size() - 1;
    return true;
}

}  // namespace tipsmith
