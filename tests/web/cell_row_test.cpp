/*
 * Checks that append_cell_row turns a string of character-attribute pairs, plus link ranges, into
 * one span per run of equal attribute, with links wrapped around their spans. It also checks that
 * append_escaped and append_cp437_json never let text become markup or close a script. Bytes that
 * are not UTF-8 are read as code page 437, and control bytes become visible glyphs.
 */
#include "web/cell_row.h"

#include <gtest/gtest.h>

#include "web/html_text.h"

namespace tipsmith::web {
namespace {

// A cell string of `text` in the attributes `attrs` (one per character).
std::string cells(const std::string& text, const std::vector<int>& attrs) {
    // attrs needs at least one entry per character; it is indexed without a check.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        out += static_cast<char>(attrs[i]);
    }
    return out;
}

// A link is {start, length, href, rel}. In "See: Ab", {5,2} covers "Ab", so the run of attribute 1
// is split at "A". In "ab", {1,5} starts at "b", and its length running past the end still links
// only "b". A non-empty rel is written as a rel attribute.
TEST(CellRow, PutsEachRunOfOneAttributeInOneElement) {
    struct Case {
        std::string text;
        std::vector<int> attrs;
        std::vector<CellLink> links;
        std::string html;
    } cases[] = {
        {"ab", {0x7E, 0x7E}, {}, "<span class=\"a7e\">ab</span>"},
        {"abc",
         {0x7E, 0x1F, 0x7E},
         {},
         "<span class=\"a7e\">a</span><span class=\"a1f\">b</span><span class=\"a7e\">c</span>"},
        {"xy", {0x9E, 0x1E}, {}, "<span class=\"a9e\">x</span><span class=\"a1e\">y</span>"},
        {"<&>\"", {0, 0, 0, 0}, {}, "<span class=\"a00\">&lt;&amp;&gt;&quot;</span>"},
        {"\x01\x1F\x7F\xC9\xCD\xBB",
         {7, 7, 7, 7, 7, 7},
         {},
         "<span class=\"a07\">\u263A\u25BC\u2302\u2554\u2550\u2557</span>"},
        {std::string(1, '\0') + "\xFF", {7, 7}, {}, "<span class=\"a07\"> \u00A0</span>"},
        // A link keeps the runs inside it and splits a run it cuts.
        {"See: Ab",
         {1, 1, 1, 1, 1, 1, 2},
         {{5, 2, "ab-00000000.html", ""}},
         "<span class=\"a01\">See: </span><a href=\"ab-00000000.html\"><span "
         "class=\"a01\">A</span><span class=\"a02\">b</span></a>"},
        {"ab",
         {1, 1},
         {{1, 5, "x.html", "next"}},
         "<span class=\"a01\">a</span><a href=\"x.html\" rel=\"next\"><span "
         "class=\"a01\">b</span></a>"},
    };
    // Each case starts from an empty string, and the case's text is printed when it fails.
    for (const Case& c : cases) {
        std::string out;
        append_cell_row(out, cells(c.text, c.attrs), c.links);
        EXPECT_EQ(out, c.html) << c.text;
    }
}

TEST(HtmlText, NoTextBecomesMarkupOrLeavesItsScript) {
    struct Case {
        std::string text;
        std::string escaped;  // append_escaped
        std::string json;     // append_cp437_json
    } cases[] = {
        {"</script><b>&\"x\"", "&lt;/script&gt;&lt;b&gt;&amp;&quot;x&quot;",
         "\\u003c/script\\u003e\\u003cb\\u003e\\u0026\\\"x\\\""},
        {"back\\slash", "back\\slash", "back\\\\slash"},
        {"caf\xC3\xA9", "caf\xC3\xA9",
         "caf\u251C\u2310"},                              // UTF-8 kept; code page 437 bytes in JSON
        {"\x82t\x82", "\u00E9t\u00E9", "\u00E9t\u00E9"},  // not UTF-8: read as code page 437
        {"a\nb\x1B", "a\u25D9b\u2190", "a\u25D9b\u2190"},  // no control character reaches a page
    };
    for (const Case& c : cases) {
        std::string escaped, json;
        append_escaped(escaped, c.text);
        append_cp437_json(json, c.text);
        EXPECT_EQ(escaped, c.escaped) << c.text;
        EXPECT_EQ(json, c.json) << c.text;
    }
}

}  // namespace
}  // namespace tipsmith::web
