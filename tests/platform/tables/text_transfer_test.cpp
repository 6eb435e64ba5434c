#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using testing::ScratchDir;

struct Import {
    std::string input;
    std::vector<std::string> records;  // fields A (4) and B (2) side by side
};

std::string show(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 32 || c > 126) {
            out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

TEST(TextTransfer, ImportReadsFixedWidthLines) {
    using namespace std::string_literals;
    const Import cases[] = {
        {"abcdef\r\nghij\r\n", {"abcdef", "ghij  "}},
        {"abcdefXYZ\r\nk", {"abcdef", "k     "}},          // long line cut; last line without CR
        {"ab\r\n\r\ncd", {"ab    ", "      ", "cd    "}},  // a blank line is a record
        {"a\0b\0\r\n"s, {"ab    "}},                       // NUL skipped
        {"one\ntwo\n", {"one   ", "two   "}},              // Unix line ends
        {"one\rtwo\r", {"one   ", "two   "}},              // CR alone ends a line
        {"one\r\n\ntwo", {"one   ", "      ", "two   "}},  // LF after CR LF: a blank line
        {"one\r\0\ntwo"s, {"one   ", "two   "}},           // NUL inside the CR LF pair
        {"one\r\n\x1atwo\r\n", {"one   "}},                // Ctrl-Z first on a line: no record
        {"one\r\ntw\x1ao\r\n", {"one   ", "tw    "}},      // Ctrl-Z inside a line ends it
        {"", {}},
        {"\x1a", {}},
        {"\r\n", {"      "}},
        {"abc\tdefg", {"abc\tde"}},  // a tab is one column
        {"\xb3\xc4\xda\xff\xfe\x01", {"\xb3\xc4\xda\xff\xfe\x01"}},
    };
    ScratchDir dir;
    WorkAreas wa;
    for (const Import& c : cases) {
        wa.create("T", {{"A", 'C', 4, 0}, {"B", 'C', 2, 0}});
        ASSERT_TRUE(MEMOWRIT("IN.TXT", c.input));
        Table& t = wa.current();
        t.append_from_text("in.txt");
        std::vector<std::string> got;
        t.scan({}, [&](Table& r) { got.push_back(r.field("A") + r.field("B")); });
        std::vector<std::string> shown_got, shown_want;
        for (auto& g : got) shown_got.push_back(show(g));
        for (auto& w : c.records) shown_want.push_back(show(w));
        EXPECT_EQ(shown_got, shown_want) << "input: " << show(c.input);
        wa.close();
    }
}

TEST(TextTransfer, ImportEndsOnTheLastRecordAndAMissingFileIsAnOpenError) {
    ScratchDir dir;
    WorkAreas wa;
    wa.create("T", {{"A", 'C', 4, 0}});
    ASSERT_TRUE(MEMOWRIT("IN.TXT", "x\r\ny\r\nz"));
    wa.current().append_from_text("IN.TXT");
    EXPECT_EQ(wa.current().RECNO(), 3);
    try {
        wa.current().append_from_text("MISSING.TXT");
        ADD_FAILURE() << "no error";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.cls, ErrorClass::Open);
        EXPECT_EQ(e.model, "APPEND");
    }
}

TEST(TextTransfer, ExportWritesFullWidthLinesWithCrLfAndNothingAfter) {
    ScratchDir dir;
    WorkAreas wa;
    wa.create("T", {{"TEXT", 'C', 4, 0}, {"N", 'N', 3, 0}, {"HUE", 'C', 2, 0}});
    Table& t = wa.current();
    for (const char* s : {"ab", "", "abcd"}) {
        t.APPEND_BLANK();
        t.REPLACE("TEXT", s);
        t.REPLACE("N", 7);
    }
    t.GOTO(2);
    t.DELETE();
    t.copy_to_text("OUT.TXT");
    EXPECT_EQ(MEMOREAD("OUT.TXT"), "ab    7  \r\n      7  \r\nabcd  7  \r\n");
    wa.set_deleted_hidden(true);
    t.copy_to_text("out.txt");  // the existing spelling is reused
    EXPECT_EQ(MEMOREAD("OUT.TXT"), "ab    7  \r\nabcd  7  \r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));

    // Export then import gives the same records.
    wa.select(2);
    wa.create("BACK", {{"TEXT", 'C', 4, 0}, {"N", 'N', 3, 0}, {"HUE", 'C', 2, 0}});
    wa.current().append_from_text("OUT.TXT");
    EXPECT_EQ(wa.current().LASTREC(), 2);
    wa.current().GO_TOP();
    EXPECT_EQ(wa.current().record(), " ab    7  ");
}

}  // namespace
}  // namespace tipsmith
