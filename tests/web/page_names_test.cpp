/*
 * Checks page_names and is_page_name. Each topic name becomes a page name made only of lowercase
 * letters, digits, '-' and '.', ending in ".html" and at most 64 characters long. The name begins
 * with a slug of the topic name and is followed by a suffix. A topic's page depends on its own
 * name alone, repeats of one name are numbered in order, and only the export's own file names
 * count as pages.
 */
#include "web/page_names.h"

#include <gtest/gtest.h>

#include <set>

namespace tipsmith::web {
namespace {

// Names starting with '-' or '.' are rejected, and so is any character outside the set, which
// excludes '/', '\\' and capitals. "intro.html" passes; "-x.html" and "Intro.html" fail.
bool safe(const std::string& page) {
    if (page.empty() || page.front() == '-' || page.front() == '.') return false;
    for (char c : page)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return false;
    return page.ends_with(".html") && page.size() <= 64;
}

// Slugs fold case, so "Getting started" and "getting started" share one. The set below still
// demands two different pages, so the part after the slug must differ. A name of 35 x's is kept
// whole, while "word " with 40 y's keeps only 35 of them.
TEST(PageNames, AreSafeDistinctAndMadeFromTheName) {
    struct Case {
        std::string name;
        std::string starts;  // the slug part expected
    } cases[] = {
        {"Getting started", "getting-started-"},
        {"getting started", "getting-started-"},  // case alone differs
        {"../../etc/passwd", "etc-passwd-"},
        {"a/b\\c", "a-b-c-"},
        {"<script>alert(1)</script>", "script-alert-1-script-"},
        {"\"Quotes\" & 'more'", "quotes-more-"},
        {"\x82t\x82 \x9B", "t-"},  // code page 437 letters are not kept
        {"\x82\x8A", "topic-"},
        {"", "topic-"},
        {"   ", "topic-"},
        {std::string(35, 'x'), std::string(35, 'x') + "-"},
        {"word " + std::string(40, 'y'), "word-" + std::string(35, 'y') + "-"},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) names.push_back(c.name);
    const std::vector<std::string> pages = page_names(names);
    ASSERT_EQ(pages.size(), names.size());
    // Inserting into the set fails on a page name that is already there, which catches two topics
    // given one page.
    std::set<std::string> lower;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("name \"" + cases[i].name + "\" gave " + pages[i]);
        EXPECT_TRUE(safe(pages[i]));
        EXPECT_TRUE(pages[i].starts_with(cases[i].starts));
        EXPECT_TRUE(is_page_name(pages[i]));
        EXPECT_TRUE(lower.insert(pages[i]).second) << "two topics on one page";
    }
}

// Each name keeps its page when topics are added, dropped or reordered around it.
TEST(PageNames, StayTheSameWhenOtherTopicsComeAndGo) {
    const std::vector<std::string> before = page_names({"Alpha", "Beta", "Gamma"});
    const std::vector<std::string> after = page_names({"New", "Gamma", "Alpha"});
    EXPECT_EQ(before[0], after[2]);
    EXPECT_EQ(before[2], after[1]);
}

TEST(PageNames, NumberTheRepeatsOfOneNameInOrder) {
    const std::vector<std::string> pages = page_names({"Same", "Other", "Same", "Same"});
    // substr drops the 5 characters of ".html", so the second "Same" is the first's name with "-2"
    // before ".html", and the third has "-3".
    EXPECT_EQ(pages[2], pages[0].substr(0, pages[0].size() - 5) + "-2.html");
    EXPECT_EQ(pages[3], pages[0].substr(0, pages[0].size() - 5) + "-3.html");
    EXPECT_NE(pages[1], pages[0]);
}

TEST(PageNames, OnlyTheExportsOwnNamesCountAsPages) {
    struct Case {
        const char* name;
        bool page;
    } cases[] = {
        {"index.html", true},
        {"style.css", true},
        {"intro-0a1b2c3d.html", true},
        {".tipsmith-html", false},
        {"../intro.html", false},
        {"a/b.html", false},
        {"notes.txt", false},
        {".html", false},
        {"Intro.html", false},
        {"-x.html", false},
        {"", false},
        {".tipsmith-new.a.html", false},
    };
    // Only index.html, style.css and names of the topic-page form count. The marker, paths,
    // capitals, a leading '-', an empty name and a dot-prefixed name do not.
    for (const Case& c : cases) EXPECT_EQ(is_page_name(c.name), c.page) << c.name;
}

}  // namespace
}  // namespace tipsmith::web
