#pragma once
// The pages of the application manual: every topic of the help table on
// pages of its own (50 body lines each; a page-break line opens a page
// unless it stands on the first row of one, so no page goes out without
// text), then the cover page, then the contents pages (52 entries each,
// numbered from 1; the topic pages are numbered after them), sent through
// the console's positioned printer output. Page numbers print in full. The
// caller routes that output to the printer and opens the help table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help_database/help_record.h"
#include "manual/cover_details.h"
#include "platform/console/console.h"
#include "platform/tables/table.h"

namespace tipsmith {

class ManualPages {
  public:
    static constexpr int kBodyLines = 50;  // body lines on a page

    ManualPages(Console& con, const CoverDetails& cover);
    ManualPages(const ManualPages&) = delete;
    ManualPages& operator=(const ManualPages&) = delete;

    // Prints the whole manual from the help table open in the current work
    // area (fields TEXT and PRINTCODES). Printer failures propagate as
    // SystemError (Print) from the console.
    void print(Table& help, std::string_view HEAD_TAG);

  private:
    // The topic table and the page state while printing.
    int NO_TOPICS = 0;
    int CONTENTS_PAGES = 1;
    std::vector<std::string> TOPIC;  // titles, 35 characters untrimmed
    std::vector<long> TOPIC_PAGE;    // first page of each topic
    int TOPIC_NO = 0;
    long PAGE = 1;
    long NO_LINES = 0;
    bool FIRST = true;
    long RECNO = 0;
    bool BRK_NOTED = false;
    bool PREMATURE = false;
    int X = 0;
    int TOPIC_LEN = 0, TOPIC_STRT = 0;
    int TITLE_LEN = 0, TITLE_STRT = 0;

    void topic_pages(Table& help, std::string_view title);
    void page_header(std::string_view title);
    void page_footer();
    void cover_page();
    void contents_pages();
    void say(int row, int col, std::string_view text) { con_.say(row, col, text); }

    Console& con_;
    const CoverDetails& cover_;
    HelpFields fields_;
};

}  // namespace tipsmith
