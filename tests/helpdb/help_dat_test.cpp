/*
 * Tests MIXHEAD on a compiled HELP.DAT. It sets header byte 96 to 0 to guard the file or back to
 * CR to open it, and it must touch nothing else. A guarded file must still read as the same table,
 * both through DbfFile and, when installed, the external dbfdump tool. Where the file is missing
 * or is not a table, MIXHEAD must return false and write nothing.
 */
#include "help_database/help_dat.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "help_dir.h"
#include "platform/tables/dbf_file.h"
#include "support/command.h"

namespace tipsmith {
namespace {

using testing::HelpDir;
using testing::output_of;
using testing::padded;

// Compiles a database with topics, a preamble, colours and print codes;
// MAKEHELP's message, "" when it compiled.
std::string compile_sample(HelpDir& d) {
    // The hue code bytes go after the 72 text columns and 6 print-code columns.
    std::string hue = std::string(1, 31) + "%" + std::string(1, 17) + "#";
    // Compiles to 9 records: counts, two entries and six text lines.
    return d.compile("preamble\r\n#$$First                              ctx\r\n" +
                     padded("coloured", 72) + padded("/", 6) + hue +
                     "\r\nplain\r\n#$$Second\r\nlast\r\n");
}

TEST(Mixhead, GuardsAndRestoresTheTerminatorByte) {
    HelpDir d;
    ASSERT_EQ(compile_sample(d), "");
    EXPECT_EQ(d.read("HELP.DAT")[96], '\0') << "compiled guarded";
    // false opens the file: byte 96 becomes CR, and true is returned for a table found.
    EXPECT_TRUE(MIXHEAD(d.rt, "help.dat", false));
    const std::string open = d.read("HELP.DAT");
    ASSERT_EQ(open[96], '\r');

    EXPECT_TRUE(MIXHEAD(d.rt, "help.dat", true));
    std::string guarded = d.read("HELP.DAT");
    EXPECT_EQ(guarded[96], '\0');
    // Guarding changes byte 96 only.
    EXPECT_EQ(guarded.substr(0, 96), open.substr(0, 96));
    EXPECT_EQ(guarded.substr(97), open.substr(97));

    // The table layer reads a guarded file as an open one.
    DbfFile f = DbfFile::open(d.path("HELP.DAT"), OpenMode::ReadOnly);
    EXPECT_EQ(f.fields().size(), 2u);
    EXPECT_EQ(f.record_count(), 9u);
    f.close();

    // "HELP.DAT" and "help.dat" both find the file, and opening again restores it byte for byte.
    EXPECT_TRUE(MIXHEAD(d.rt, "HELP.DAT", false));
    EXPECT_EQ(d.read("HELP.DAT"), open);
}

TEST(Mixhead, WritesNothingWhereThereIsNoTable) {
    HelpDir d;
    // With no file, nothing is created.
    EXPECT_FALSE(MIXHEAD(d.rt, "help.dat", true));
    EXPECT_FALSE(d.exists("help.dat"));
    d.write("HELP.DAT", "not a table at all, only some text that is long enough to look");
    // A file that is not a table is left exactly as it was.
    EXPECT_FALSE(MIXHEAD(d.rt, "help.dat", true));
    EXPECT_EQ(d.read("HELP.DAT"), "not a table at all, only some text that is long enough to look");
}

TEST(HelpDatLayout, AGuardedDatabaseReadsInDbfdumpWithTheSameRecords) {
    // The check is skipped when dbfdump is not on the path.
    if (std::system("command -v dbfdump >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "shapelib dbfdump not installed";
    HelpDir d;
    ASSERT_EQ(compile_sample(d), "");
    ASSERT_TRUE(MIXHEAD(d.rt, "help.dat", true));
    std::vector<std::string> records = d.records("HELP.DAT");
    ASSERT_EQ(records.size(), 9u);
    // dbfdump shows a character field with its leading blanks moved to the end.
    auto shown = [](std::string v) {
        std::size_t lead = v.find_first_not_of(' ');
        if (lead == std::string::npos) return v;
        return v.substr(lead) + std::string(lead, ' ');
    };
    std::string want;
    for (std::size_t r = 0; r < records.size(); ++r) {
        // dbfdump numbers records from 0. TEXT is taken after the flag byte and PRINTCODES at
        // offset 145.
        want += "\nRecord: " + std::to_string(r) + "\n";
        want += "TEXT: " + shown(records[r].substr(1, 144)) +
                "\nPRINTCODES: " + shown(records[r].substr(145, 6)) + "\n";
    }
    // dbfdump finds a table by the extension .dbf only.
    ASSERT_EQ(::symlink(d.path("HELP.DAT").c_str(), d.path("guarded.dbf").c_str()), 0);
    std::string got = output_of("dbfdump -m -r '" + d.path("guarded.dbf") + "'");
    while (got.size() > 1 && got.back() == '\n' && got[got.size() - 2] == '\n') got.pop_back();
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace tipsmith
