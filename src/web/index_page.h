#pragma once
// The index page (index.html): the title, the topics in database order as
// links, and a search field that narrows the list, as the reader types, to
// the topics whose name or text holds the typed characters (any case, taken
// literally) and shows the number of hits beside each. The search works
// from file:// with no network: its script and the topics' text are inside
// the page.
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith::web {

class IndexPage {
  public:
    // `title` is UTF-8 (from the command line or the manual's cover).
    explicit IndexPage(std::string_view title);

    // Adds a topic: its name and the characters of its lines (code page
    // 437, one string per line, trailing blanks may stay) and its page.
    void add(std::string_view name, const std::vector<std::string>& line_texts,
             std::string_view page);

    // The whole page.
    std::string html() const;

  private:
    std::string title_;
    std::string items_;  // the <li> elements
    std::string texts_;  // the JSON array's elements
    int count_ = 0;
};

}  // namespace tipsmith::web
