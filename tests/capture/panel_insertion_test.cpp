#include "capture/panel_insertion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "capture_fixtures.h"
#include "help_database/help_dat.h"
#include "helpdb/help_dir.h"
#include "helpdb/hue_code.h"
#include "helpdb/text_writer.h"
#include "platform/tables/number_text.h"
#include "platform/tables/work_areas.h"
#include "support/command.h"

namespace tipsmith {
namespace {

using testing::HelpDir;
using testing::padded;

constexpr char kDef = 126;

const std::vector<std::string>& kBase = testing::kThreeTopics;
constexpr long kFirstLine = 5;

struct Cell {
    char ch;
    char attr;
};
using Row = std::vector<Cell>;

std::string cells(const Row& row) {
    std::string s;
    for (Cell c : row) s += {c.ch, c.attr};
    return s;
}

// The sample panel of a new capture table: 3 x 60 in attribute 63, the
// middle row holding a sentence from its second cell.
std::vector<Row> dummy_panel() {
    std::vector<Row> rows(3, Row(60, Cell{' ', 63}));
    const std::string text = "You may edit this dummy panel to create a block to insert.";
    for (std::size_t i = 0; i < text.size(); ++i) rows[1][i + 1].ch = text[i];
    return rows;
}

// A 70-wide panel in two colours with a character per column, to show where
// each cell lands and which are cut.
std::vector<Row> wide_panel() {
    std::vector<Row> rows(2, Row(70));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 70; ++c)
            rows[r][c] = {static_cast<char>('A' + (c + r) % 26),
                          static_cast<char>(c < 35 ? 31 : 79)};
    return rows;
}

// The HELP.TXT line that compiles into a panel row put after `lead` blank cells.
std::string text_line(const Row& row, int lead) {
    std::string text(static_cast<std::size_t>(lead), ' ');
    std::string hues(static_cast<std::size_t>(lead), kDef);
    for (Cell c : row) {
        text += c.ch;
        hues += c.attr;
    }
    text.resize(72, ' ');
    hues.resize(72, kDef);
    return text + padded("", 6) + ENCRYPTHUE(hues, kDef);
}

std::string join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Compiles `lines`, guards the header as option 3 does, and leaves HELP.DAT
// open under the alias HELP.
void compile_guarded(HelpDir& d, const std::vector<std::string>& lines) {
    ASSERT_EQ(d.compile(join(lines)), "");
    ASSERT_TRUE(MIXHEAD(d.rt, "help.dat", true));
}

Table& open_help(HelpDir& d) {
    d.areas.USE(d.path("HELP.DAT"), "HELP");
    return d.areas.current();
}

struct Case {
    const char* name;
    long hold;
    int lmarg, tmarg, bmarg;
    bool wide;
    int before_line;  // the line of kBase the new lines go in front of
    long back_to;     // the record the editor comes back on
};

// Each case is checked against the database compiled from the text with the
// new lines written into it: the compiler's index is the model of the
// renumbered one.
TEST(InsertPanel, GivesTheDatabaseThatTheTextWithThePanelCompilesTo) {
    const Case cases[] = {
        {"middle of a topic, default margins", 7, 1, 1, 0, false, 3, 8},
        {"moved to column 11, cells past 72 cut", 7, 11, 1, 0, true, 3, 8},
        {"TMARG 0 and BMARG 2", 7, 1, 0, 2, false, 2, 7},
        {"two lines above move the point a line down", 7, 1, 2, 1, false, 4, 9},
        {"last topic", 16, 1, 1, 0, false, 12, 15},
        {"last line of the last topic", 17, 5, 1, 1, true, 13, 15},
        {"margins past the end stop there", 17, 1, 9, 0, false, 13, 15},
        {"in front of a heading (counted in the topic before)", 11, 1, 0, 0, false, 6, 11},
        {"last line of a middle topic", 14, 1, 1, 0, false, 10, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Row> panel = c.wide ? wide_panel() : dummy_panel();

        HelpDir model;
        std::vector<std::string> lines = kBase;
        std::vector<std::string> added(static_cast<std::size_t>(c.tmarg), "");
        for (const Row& row : panel) added.push_back(text_line(row, c.lmarg - 1));
        added.insert(added.end(), static_cast<std::size_t>(c.bmarg), "");
        lines.insert(lines.begin() + c.before_line, added.begin(), added.end());
        compile_guarded(model, lines);

        HelpDir d;
        compile_guarded(d, kBase);
        PanelInsertion p{c.hold, c.lmarg, c.tmarg, c.bmarg, {}};
        for (const Row& row : panel) p.BH_SAVE.push_back(cells(row));
        Table& help = open_help(d);
        InsertionResult r = insert_panel(help, p, kDef);
        EXPECT_EQ(r.refusal, "");
        EXPECT_EQ(r.SAVE_REC, c.back_to);
        EXPECT_EQ(help.RECNO(), c.back_to);
        d.areas.close_all();

        EXPECT_EQ(d.records("HELP.DAT"), model.records("HELP.DAT"));
        const std::string got = d.read("HELP.DAT"), want = model.read("HELP.DAT");
        EXPECT_EQ(got[96], '\0');  // the guard stays
        EXPECT_EQ(got.substr(4, 94), want.substr(4, 94));
        // No scratch table left; the database before the insertion kept.
        EXPECT_EQ(d.files(), (std::vector<std::string>{"HELP.DAT", "HELP.DAT.~1~", "HELP.TXT"}));
    }
}

// A captured cell of attribute 0 would end the help line there: it takes
// the default attribute; every other attribute stays.
TEST(PanelLines, AttributeZeroTakesTheDefault) {
    const PanelInsertion p{7,
                           3,
                           0,
                           0,
                           {std::string("a\0b\x07"
                                        "c\0",
                                        6)}};
    const std::vector<std::string> lines = panel_lines(p, 126);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 10),
              " ~ ~a~b\x07"
              "c~");
    EXPECT_EQ(lines[0].find('\0'), std::string::npos);
}

TEST(InsertPanel, RefusesWhatTheIndexCannotHoldAndChangesNothing) {
    struct Refusal {
        const char* name;
        std::vector<std::string> text;
        long hold;
        int tmarg;
        std::string message;
    };
    std::vector<std::string> big = kBase;
    big.insert(big.end(), 9999 - 17 - 3, "c");  // 9996 records: the page list ends at 9997
    const Refusal refusals[] = {
        {"in front of the first heading", kBase, kFirstLine, 0,
         "No lines can go in front of the first topic"},
        {"a number past 9999", big, 20, 2, "The index would pass 9999: nothing inserted"},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        HelpDir d;
        compile_guarded(d, c.text);
        const std::string before = d.read("HELP.DAT");
        PanelInsertion p{c.hold, 1, c.tmarg, 0, {cells(dummy_panel()[0])}};
        Table& help = open_help(d);
        InsertionResult r = insert_panel(help, p, kDef);
        EXPECT_EQ(r.refusal, c.message);
        EXPECT_EQ(help.RECNO(), c.hold);
        d.areas.close_all();
        EXPECT_EQ(d.read("HELP.DAT"), before);
    }
    // One line fewer fits exactly.
    HelpDir d;
    compile_guarded(d, big);
    Table& help = open_help(d);
    EXPECT_EQ(insert_panel(help, {20, 1, 1, 0, {cells(dummy_panel()[0])}}, kDef).refusal, "");
    EXPECT_EQ(help.LASTREC(), 9996 + 2);
}

TEST(RenumberIndex, PageListsOverSeveralRecordsAndDamagedIndexes) {
    // 20 topics: the page list runs into record 2 (17 numbers, then 3 more).
    std::vector<std::string> index(2 + 20);
    index[0] = padded(STR(20, 4) + STR(20, 4), 144);
    index[1] = "";
    long next = 23;
    for (int t = 0; t < 20; ++t) {
        const auto k = static_cast<std::size_t>(t);
        std::string& list = k < 17 ? index[0] : index[1];
        const int pos = k < 17 ? 9 + 4 * t : 1 + 4 * (t - 17);
        list.resize(std::max<std::size_t>(list.size(), pos + 3), ' ');
        list.replace(pos - 1, 4, STR(next + 3, 4));
        index[2 + k] =
            padded("T" + std::to_string(t), 35) + STR(next, 4) + STR(t + 1, 3) + STR(2, 4) + "key";
        next += 3;
    }
    std::vector<std::string> changed = index;
    // Inside the 19th topic (heading 77): its end and the later numbers move by 5.
    InsertionResult r = renumber_index(changed, 79, 5);
    ASSERT_EQ(r.refusal, "");
    EXPECT_EQ(r.SAVE_REC, 79);
    EXPECT_EQ(changed[0].substr(0, 8), index[0].substr(0, 8));  // the counts
    EXPECT_EQ(changed[0].substr(8, 68), index[0].substr(8, 68));
    EXPECT_EQ(changed[1].substr(0, 12), STR(77, 4) + STR(85, 4) + STR(88, 4));
    EXPECT_EQ(changed[2 + 18], index[2 + 18].substr(0, 42) + STR(7, 4) + "key");
    EXPECT_EQ(changed[2 + 19], padded("T19", 35) + STR(85, 4) + STR(20, 3) + STR(2, 4) + "key");

    for (std::vector<std::string> bad :
         {std::vector<std::string>{}, std::vector<std::string>{padded(STR(3, 4) + STR(0, 4), 76)},
          std::vector<std::string>(index.begin(), index.end() - 1)}) {
        const std::vector<std::string> kept = bad;
        EXPECT_EQ(renumber_index(bad, 79, 5).refusal,
                  "The help index is damaged: nothing inserted");
        EXPECT_EQ(bad, kept);
    }
}

// What the developer does next: rewrite HELP.TXT from the database and
// compile it again, which must give the same records back; dbfdump reads the
// guarded result with every record.
TEST(InsertPanel, SurvivesRewriteAndCompileAndReadsInDbfdump) {
    HelpDir d;
    compile_guarded(d, kBase);
    PanelInsertion p{8, 11, 1, 1, {}};
    for (const Row& row : dummy_panel()) p.BH_SAVE.push_back(cells(row));
    ASSERT_EQ(insert_panel(open_help(d), p, kDef).refusal, "");
    d.areas.close_all();
    const std::vector<std::string> inserted = d.records("HELP.DAT");
    ASSERT_EQ(inserted.size(), 17u + 5);

    EXPECT_TRUE(write_help_text(d.rt).notices.empty());
    d.areas.close_all();
    ASSERT_EQ(MAKEHELP(d.rt), "");
    d.areas.close_all();
    EXPECT_EQ(d.records("HELP.DAT"), inserted);

    if (std::system("command -v dbfdump >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "shapelib dbfdump not installed";
    ASSERT_TRUE(MIXHEAD(d.rt, "help.dat", true));
    ASSERT_EQ(::symlink(d.path("HELP.DAT").c_str(), d.path("guarded.dbf").c_str()), 0);
    const std::string dump = testing::output_of("dbfdump -m -r '" + d.path("guarded.dbf") + "'");
    EXPECT_NE(dump.find("Record: 21\n"), std::string::npos);
    EXPECT_EQ(dump.find("Record: 22\n"), std::string::npos);
    // The index as dbfdump shows it (leading blanks moved to the end).
    EXPECT_NE(dump.find("TEXT: 3   3  16  20  23"), std::string::npos) << dump.substr(0, 300);
}

}  // namespace
}  // namespace tipsmith
