/*
 * Builds index.html from two strings that grow together. Each add call appends one list item to
 * items_ and one JSON string to texts_, in the same order. html wraps both with the title, the
 * search field and the script, which pairs the i-th list item with the i-th JSON text. The search
 * data sits in an application/json script element that the page script parses.
 */
#include "web/index_page.h"

#include "web/html_text.h"

namespace tipsmith::web {
namespace {

// Counts literal, case-insensitive occurrences; hides what has none. The
// list items and the texts are in the same order. Written without "<" and
// "&", so the page stays well-formed for XML tools too.
constexpr std::string_view kScript = R"(<script>
(function () {
  var texts = JSON.parse(document.getElementById("search-data").textContent);
  var items = document.querySelectorAll("#topics li");
  var hay = [];
  for (var i = 0; items.length > i; i++)
    hay.push((items[i].querySelector("a").textContent + "\n" + (texts[i] || "")).toLowerCase());
  var box = document.getElementById("search");
  var count = document.getElementById("count");
  function hits(text, what) {
    var n = 0;
    for (var at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + what.length)) n++;
    return n;
  }
  function label(what, n) {
    if (!what) return "";
    return n + (n == 1 ? " hit" : " hits");
  }
  function narrow() {
    var what = box.value.toLowerCase();
    var shown = 0;
    for (var i = 0; items.length > i; i++) {
      var n = what ? hits(hay[i], what) : 0;
      var show = !what || n > 0;
      items[i].hidden = !show;
      items[i].querySelector(".hits").textContent = show ? label(what, n) : "";
      if (show) shown++;
    }
    count.textContent = what ? shown + " of " + items.length + " topics" : items.length + " topics";
  }
  box.addEventListener("input", narrow);
  narrow();
})();
</script>
)";

}  // namespace

IndexPage::IndexPage(std::string_view title) : title_(title) {}

void IndexPage::add(std::string_view name, const std::vector<std::string>& line_texts,
                    std::string_view page) {
    // The page name is escaped as UTF-8 and the topic name as code page 437.
    items_ += "<li><a href=\"";
    append_escaped(items_, page);
    items_ += "\">";
    append_cp437_escaped(items_, name);
    items_ += "</a><span class=\"hits\"></span></li>\n";

    // The first element opens with a quote and later ones with a comma, a newline and a quote; the
    // third add, for example, writes ,\n".
    texts_ += count_++ == 0 ? "\"" : ",\n\"";
    bool first = true;
    for (const std::string& line : line_texts) {
        // Trailing blanks are cut and all-blank lines skipped, and the rest are joined with a JSON
        // \n. For example, "Foo  ", "   " and "Bar" give "Foo\nBar".
        const std::size_t end = line.find_last_not_of(' ');
        if (end == std::string::npos) continue;
        if (!first) texts_ += "\\n";
        first = false;
        append_cp437_json(texts_, std::string_view(line).substr(0, end + 1));
    }
    texts_ += '"';
}

std::string IndexPage::html() const {
    std::string out;
    // The extra 2048 bytes roughly cover the fixed markup and the script.
    out.reserve(items_.size() + texts_.size() + 2048);
    out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/>\n<title>";
    append_escaped(out, title_);
    out +=
        "</title>\n<meta name=\"viewport\" content=\"width=device-width\"/>\n"
        "<link rel=\"stylesheet\" href=\"style.css\"/>\n</head>\n<body class=\"index\">\n<h1>";
    append_escaped(out, title_);
    out +=
        "</h1>\n<input type=\"search\" id=\"search\" placeholder=\"Search the help\" "
        "aria-label=\"Search the help\" autocomplete=\"off\"/>\n"
        "<p id=\"count\"></p>\n<ol id=\"topics\">\n";
    out += items_;
    // The brackets make texts_ a JSON array, which the script finds by the id search-data.
    out += "</ol>\n<script id=\"search-data\" type=\"application/json\">[";
    out += texts_;
    out += "]</script>\n";
    // The script comes after the list and the data because it looks both up as soon as it runs.
    out += kScript;
    out += "</body></html>\n";
    return out;
}

}  // namespace tipsmith::web
