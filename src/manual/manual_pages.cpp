#include "manual/manual_pages.h"

#include <algorithm>

#include "cells/cell_string.h"
#include "help_database/cell_ops.h"
#include "help_database/retagged_headings.h"
#include "manual/chkchars.h"

namespace tipsmith {

namespace {

constexpr int kTextCells = 144;  // bytes of a help line's cell string
constexpr int kTitleCol = 3;     // the title: text columns 4 to 38 of a heading
constexpr int kTitleWidth = 35;
constexpr int kLeft = 4;             // left margin of every page
constexpr int kRuleEnd = 75;         // last column of the title row's double rule
constexpr int kFooterRule = 62;      // row of the footer's rule
constexpr int kFooterText = 63;      // row of the footer's texts
constexpr int kContentsRow = 9;      // entry n stands on row 9 + n
constexpr int kContentsCol = 17;     // column of the contents entries
constexpr int kDotsWidth = 40;       // title and dots of a contents entry
constexpr int kEntriesPerPage = 52;  // contents entries on rows 10 to 61

// Code page 437 frame characters.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kLine = '\xC4', kBar = '\xB3', kDouble = '\xCD';
constexpr char kJoinLeft = '\xB5', kJoinRight = '\xC6';  // 181 and 198

std::string repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n > 0 ? n : 0), c);
}

std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The number right-aligned in `width` characters, in full when it is wider.
std::string full_number(long n, int width) {
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

// Column at which a text is centred on the page.
int centred(std::string_view text) {
    return 40 - static_cast<int>(text.size()) / 2;
}

}  // namespace

ManualPages::ManualPages(Console& con, const CoverDetails& cover) : con_(con), cover_(cover) {}

void ManualPages::print(Table& help, std::string_view HEAD_TAG) {
    fields_ = HelpFields(help);
    fields_.require_both(help);
    const RetaggedHeadings heading(help, fields_, HEAD_TAG);
    auto at_heading = [&](const Table& t) { return heading(t.RECNO(), fields_.current(t).text); };

    TOPIC_NO = 0;
    NO_TOPICS = static_cast<int>(help.COUNT(at_heading));
    // The contents come first in the numbering, on as many pages as they
    // need; the topic pages follow them.
    CONTENTS_PAGES = std::max(1, (NO_TOPICS + kEntriesPerPage - 1) / kEntriesPerPage);
    PAGE = CONTENTS_PAGES;
    TOPIC.assign(static_cast<std::size_t>(NO_TOPICS), std::string());
    TOPIC_PAGE.assign(static_cast<std::size_t>(NO_TOPICS), 0);
    help.LOCATE(at_heading);

    while (!help.eof() && TOPIC_NO < NO_TOPICS) {
        ++TOPIC_NO;
        const std::string title =
            PULLTEXT(fields_.current(help).text, kTextCells).substr(kTitleCol, kTitleWidth);
        TOPIC[TOPIC_NO - 1] = title;
        TOPIC_PAGE[TOPIC_NO - 1] = PAGE + 1;

        help.SKIP();
        RECNO = help.RECNO();
        NO_LINES = 0;
        for (; !help.eof() && !at_heading(help); help.SKIP()) ++NO_LINES;
        if (NO_LINES > 0) help.GOTO(RECNO);
        FIRST = true;
        BRK_NOTED = false;
        topic_pages(help, title);
    }

    cover_page();
    contents_pages();
}

void ManualPages::topic_pages(Table& help, std::string_view title) {
    while (NO_LINES > 0) {
        ++PAGE;
        PREMATURE = false;
        page_header(title);
        const long on_page = std::min<long>(NO_LINES, kBodyLines);
        for (X = 1; X <= on_page; ++X) {
            const bool page_break =
                fields_.current(help).printcodes.find('/') != std::string_view::npos;
            // A page-break line opens a page; on the first row of one it is
            // simply printed, so that no page goes out without text.
            if (page_break && !BRK_NOTED && X > 1) {
                BRK_NOTED = true;
                PREMATURE = true;
                break;
            }
            BRK_NOTED = false;
            const std::string text =
                rtrim(CHKCHARS(PULLTEXT(fields_.current(help).text, kTextCells)));
            if (!text.empty()) say(6 + X, kLeft, text);
            help.SKIP();
        }
        page_footer();
        con_.eject();
        if (PREMATURE) {
            NO_LINES -= X - 1;
            FIRST = false;
        } else if (NO_LINES > kBodyLines) {
            NO_LINES -= kBodyLines;
            FIRST = false;
        } else {
            NO_LINES = 0;
        }
    }
}

void ManualPages::page_header(std::string_view title) {
    std::string shown = upper(std::string(title));
    if (!FIRST) shown += " (Continued)";
    TOPIC_LEN = static_cast<int>(title.size()) + (FIRST ? 2 : 14);
    TOPIC_STRT = 41 - TOPIC_LEN / 2;
    say(3, TOPIC_STRT - 2, kTopLeft + repeat(kLine, TOPIC_LEN) + kTopRight);
    std::string row = repeat(kDouble, TOPIC_STRT - 6) + kJoinLeft + " " + shown + " " + kJoinRight;
    row += repeat(kDouble, kRuleEnd - (kLeft + static_cast<int>(row.size()) - 1));
    say(4, kLeft, row);
    say(5, TOPIC_STRT - 2, kBottomLeft + repeat(kLine, TOPIC_LEN) + kBottomRight);
}

void ManualPages::page_footer() {
    say(kFooterRule, kLeft, repeat(kLine, 72));
    say(kFooterText, kLeft, cover_.SHRT_TITLE);
    say(kFooterText, centred(cover_.SHRT_BUS), cover_.SHRT_BUS);
    say(kFooterText, 69, "Page " + full_number(PAGE, 2));
}

void ManualPages::cover_page() {
    say(21, 34, "User Manual");
    say(22, 38, "for");
    TITLE_LEN = static_cast<int>(cover_.TITLE.size()) + 2;
    TITLE_STRT = 40 - TITLE_LEN / 2;
    say(23, TITLE_STRT - 2, kTopLeft + repeat(kLine, TITLE_LEN) + kTopRight);
    say(24, TITLE_STRT - 2, kBar + (" " + cover_.TITLE + " ") + kBar);
    say(25, TITLE_STRT - 2, kBottomLeft + repeat(kLine, TITLE_LEN) + kBottomRight);
    say(57, centred(cover_.BUS), cover_.BUS);
    say(58, centred(cover_.ADDRESS), cover_.ADDRESS);
    say(59, centred(cover_.PHONE), cover_.PHONE);
    con_.eject();
}

void ManualPages::contents_pages() {
    for (PAGE = 1; PAGE <= CONTENTS_PAGES; ++PAGE) {
        say(3, 19, kTopLeft + repeat(kLine, 39) + kTopRight);
        say(4, 19, std::string(1, kBar) + "  T A B L E    O F    C O N T E N T S  " + kBar);
        say(5, 19, kBottomLeft + repeat(kLine, 39) + kBottomRight);
        const int first = static_cast<int>(PAGE - 1) * kEntriesPerPage;
        for (int n = 1; n <= kEntriesPerPage && first + n <= NO_TOPICS; ++n) {
            std::string entry = rtrim(TOPIC[first + n - 1]);
            entry += repeat('.', kDotsWidth - static_cast<int>(entry.size()));
            say(kContentsRow + n, kContentsCol, entry + full_number(TOPIC_PAGE[first + n - 1], 4));
        }
        page_footer();
        con_.eject();
    }
}

}  // namespace tipsmith
