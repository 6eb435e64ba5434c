// Tables written here must read back with the same records in independent
// readers: dbfread (open headers, the 4000-byte field), shapelib's dbfdump
// (a guarded header, which dbfread refuses) and the dbf package read as a
// Clipper table (the long field again). Each test is skipped when its reader
// is not installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

#include "platform/tables/file_handles.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "support/command.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using testing::output_of;
using testing::ScratchDir;

// Each reader runs under this interpreter path, both for the module check and for the scripts.
constexpr const char* kPython = "/usr/bin/python3";

// The import succeeds, and system returns 0, only when the module is installed, which decides
// whether a test is skipped.
bool python_has(const char* module) {
    std::string cmd = std::string(kPython) + " -c 'import " + module + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// Lower-case digits, two per byte, so the output matches Python's bytes.hex() exactly.
std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A help line as the compiler stores it: 72 cells of character and attribute.
std::string cells(const std::string& text, int seed) {
    // 72 cells of two bytes each fill the 144-byte TEXT field exactly, with the text padded by
    // blanks.
    std::string s;
    for (int i = 0; i < 72; ++i) {
        s += i < int(text.size()) ? text[i] : ' ';
        // The attribute is never 0 or 255. For example, seed 3 at cell 0 gives 1 + 21 % 254 = 22.
        s += char(1 + (seed * 7 + i) % 254);  // attribute bytes 1..254
    }
    return s;
}

void fill_help_dat(WorkAreas& wa, const std::string& name, int lines) {
    wa.create(name, {{"TEXT", 'C', 144, 0}, {"PRINTCODES", 'C', 6, 0}});
    Table& t = wa.current();
    // The first record holds only "   2   2" before the help lines.
    t.APPEND_BLANK();
    t.REPLACE("TEXT", "   2   2");
    for (int i = 0; i < lines; ++i) {
        t.APPEND_BLANK();
        // Every tenth line is a "#$$ Topic" line and every seventh carries "/" in PRINTCODES, so
        // the records differ in both fields.
        t.REPLACE("TEXT", cells(i % 10 == 0 ? "#$$ Topic " + std::to_string(i) : "line", i));
        if (i % 7 == 0) t.REPLACE("PRINTCODES", "/");
    }
}

// One line per record: R (or D when marked deleted) and the fields in hex.
std::string expected_hex(Table& t, bool deleted_last) {
    // dbfread lists live records and deleted ones separately, so with deleted_last the deleted
    // lines are gathered after all live ones. The dbf package reads in file order and is passed
    // false.
    std::string live, dead;
    for (long r = 1; r <= t.LASTREC(); ++r) {
        t.GOTO(r);
        std::string line = t.DELETED() ? "D" : "R";
        for (std::size_t f = 0; f < t.fields().size(); ++f)
            line += " " + hex(t.field_view(static_cast<int>(f)));
        (t.DELETED() && deleted_last ? dead : live) += line + "\n";
    }
    return live + dead;
}

TEST(CrossCheck, DbfreadReadsAnOpenHelpDatabaseAndTheCaptureTable) {
    if (!python_has("dbfread")) GTEST_SKIP() << "python3-dbfread not installed";
    ScratchDir dir;
    ASSERT_TRUE(MEMOWRIT("read.py", R"(import sys, dbfread
t = dbfread.DBF(sys.argv[1], raw=True, load=True)
for tag, recs in (('R', t.records), ('D', t.deleted)):
    for r in recs:
        print(tag, ' '.join(v.hex() for v in r.values()))
)"));
    WorkAreas wa;
    fill_help_dat(wa, "HELP.DAT", 300);
    wa.current().GOTO(5);
    wa.current().DELETE();
    // The flush puts the deletion and all records on disk before the outside reader opens the
    // file, while the table stays open.
    wa.current().flush();
    EXPECT_EQ(output_of(std::string(kPython) + " read.py HELP.DAT"),
              expected_hex(wa.current(), true));

    // Area 2 leaves HELP.DAT open in area 1 while the capture table is built.
    wa.select(2);
    wa.create("CAPTURES.DBF", {{"SUBJECT", 'C', 40, 0},
                               {"DEPTH", 'N', 2, 0},
                               {"WIDTH", 'N', 2, 0},
                               {"IMAGE", 'C', 4000, 0}});
    Table& c = wa.current();
    for (int i = 0; i < 3; ++i) {
        c.APPEND_BLANK();
        c.REPLACE("SUBJECT", "<Dummy panel " + std::to_string(i) + ">");
        c.REPLACE("DEPTH", 25 - i);
        c.REPLACE("WIDTH", 80);
        std::string image;
        // 2000 two-byte cells make 4000 bytes, filling IMAGE to its full width.
        for (int k = 0; k < 2000; ++k) image += cells("x", k + i).substr(0, 2);
        c.REPLACE("IMAGE", image);
    }
    c.flush();
    EXPECT_EQ(output_of(std::string(kPython) + " read.py CAPTURES.DBF"), expected_hex(c, true));
}

TEST(CrossCheck, DbfdumpReadsAGuardedHelpDatabase) {
    if (std::system("command -v dbfdump >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "shapelib dbfdump not installed";
    ScratchDir dir;
    WorkAreas wa;
    fill_help_dat(wa, "HELP.DAT", 12);
    wa.close();
    // Offset 96 is header length − 2 for the two-field HELP.DAT. A 0 there is the guard byte that
    // dbfread refuses.
    int h = FOPEN("HELP.DAT", kFoReadWriteShared);
    ASSERT_EQ(FSEEK(h, 96), 96);
    ASSERT_EQ(FWRITE(h, std::string(1, '\0')), 1);
    FCLOSE(h);

    wa.USE("HELP.DAT");  // edited while guarded
    Table& t = wa.current();
    t.GOTO(3);
    t.REPLACE("PRINTCODES", "/ edit");
    t.APPEND_BLANK();
    t.REPLACE("TEXT", cells("appended", 3));
    t.flush();

    std::string want;
    for (long r = 1; r <= t.LASTREC(); ++r) {
        t.GOTO(r);
        // dbfdump numbers records from 0.
        want += "\nRecord: " + std::to_string(r - 1) + "\n";
        // dbfdump shows a text without its leading blanks, padded to the width.
        for (const char* f : {"TEXT", "PRINTCODES"}) {
            std::string v = t.field(f);
            std::size_t width = v.size();
            // An all-blank value is erased to empty and then padded back to its width with blanks.
            v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size()
                                                                     : v.find_first_not_of(' '));
            v.resize(width, ' ');
            want += std::string(f) + ": " + v + "\n";
        }
    }
    want += "\n";
    // dbfdump finds a table by the extension .dbf only.
    ASSERT_EQ(::symlink("HELP.DAT", "guarded.dbf"), 0);
    EXPECT_EQ(output_of("dbfdump -m -r guarded.dbf"), want);
    // The guard byte must still be 0 after the edits.
    EXPECT_EQ(MEMOREAD("HELP.DAT")[96], '\0');
}

TEST(CrossCheck, DbfPackageReadsTheLongFieldAsAClipperTableAndWeReadItsTables) {
    if (!python_has("dbf")) GTEST_SKIP() << "python3-dbf not installed";
    ScratchDir dir;
    ASSERT_TRUE(MEMOWRIT("read.py", R"(import sys, dbf
t = dbf.Table(sys.argv[1], dbf_type='clp', codepage='cp437')
t.open(dbf.READ_ONLY)
for r in t:
    tag = 'D' if dbf.is_deleted(r) else 'R'
    data, at, out = bytes(r._data), 1, []
    for n in t.field_names:
        size = t.field_info(n).length
        out.append(data[at:at + size].hex())
        at += size
    print(tag, ' '.join(out))
)"));
    WorkAreas wa;
    wa.create("CAPTURES.DBF", {{"SUBJECT", 'C', 40, 0},
                               {"DEPTH", 'N', 2, 0},
                               {"WIDTH", 'N', 2, 0},
                               {"IMAGE", 'C', 4000, 0}});
    Table& c = wa.current();
    for (int i = 0; i < 2; ++i) {
        c.APPEND_BLANK();
        c.REPLACE("SUBJECT", "capture " + std::to_string(i));
        c.REPLACE("DEPTH", 3);
        c.REPLACE("WIDTH", 60);
        // 180 two-byte cells of a single letter, A for the first record and B for the second.
        c.REPLACE("IMAGE", std::string(180 * 2, char('A' + i)));
    }
    c.GOTO(1);
    c.DELETE();
    c.flush();
    EXPECT_EQ(output_of(std::string(kPython) + " read.py CAPTURES.DBF"), expected_hex(c, false));

    // And the other way: a table the package writes reads the same here.
    ASSERT_TRUE(MEMOWRIT("write.py", R"(import dbf
t = dbf.Table('THEIRS.DBF', 'NAME C(12); QTY N(6,2); ON L', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.append(('first', 1.25, True))
t.append(('second', -3, False))
dbf.delete(t[1])
t.close()
)"));
    // Only the file the script writes matters; its printed output is ignored.
    output_of(std::string(kPython) + " write.py");
    wa.select(2);
    // The name is given in lower case without an extension, and the test relies on USE finding
    // THEIRS.DBF from it.
    wa.USE("theirs");
    Table& th = wa.current();
    ASSERT_EQ(th.LASTREC(), 2);
    // NAME is C(12), so "first" comes back padded with blanks to 12 characters.
    EXPECT_EQ(th.field("NAME"), "first       ");
    EXPECT_DOUBLE_EQ(th.number("QTY"), 1.25);
    EXPECT_TRUE(th.logical("ON"));
    // The second record is the one dbf.delete(t[1]) marked, because the package's index counts
    // from 0.
    th.SKIP();
    EXPECT_TRUE(th.DELETED());
    EXPECT_DOUBLE_EQ(th.number("QTY"), -3);
}

}  // namespace
}  // namespace tipsmith
