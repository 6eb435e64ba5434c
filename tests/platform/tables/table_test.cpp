/*
 * These tests cover tables opened through WorkAreas: navigation with its eof and BOF flags, the
 * hiding of deleted records, REPLACE formatting, PACK, ZAP and rebuild, LOCATE, CONTINUE, COUNT
 * and scans, copying between tables, and structure tables that define new tables. make_names
 * builds the usual fixture, and name_of reads NAME without its padding.
 */
#include "platform/tables/table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using testing::ScratchDir;

// A table NAMES (NAME C 8, QTY N 6 2) holding "r1".."rN".
Table& make_names(WorkAreas& wa, int n, const std::string& file = "NAMES.DBF") {
    wa.create(file, {{"NAME", 'C', 8, 0}, {"QTY", 'N', 6, 2}});
    Table& t = wa.current();
    for (int i = 1; i <= n; ++i) {
        t.APPEND_BLANK();
        t.REPLACE("NAME", "r" + std::to_string(i));
        // QTY is 1.5 times the record number, which later tests divide back out.
        t.REPLACE("QTY", i * 1.5);
    }
    return t;
}

std::string name_of(const Table& t) {
    std::string s = t.field("NAME");
    // Cuts at the first space, so the blank padding of the 8-wide field is dropped.
    return s.substr(0, s.find(' '));
}

TEST(Table, AnEmptyTableIsAtItsEndAndItsBeginning) {
    ScratchDir dir;
    WorkAreas wa;
    Table& t = make_names(wa, 0);
    // The unary plus turns each capture-free lambda into a function pointer, so the braced list
    // has a single element type.
    for (auto move : {+[](Table& x) { x.GO_TOP(); }, +[](Table& x) { x.GO_BOTTOM(); },
                      +[](Table& x) { x.SKIP(-1); }}) {
        move(t);
        EXPECT_TRUE(t.eof());
        EXPECT_TRUE(t.BOF());
        // With no records, every move ends at record 1, one past the zero records, with both eof
        // and BOF set. Skipping further does not move it.
        EXPECT_EQ(t.RECNO(), 1);
    }
    t.SKIP(1);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.RECNO(), 1);
    EXPECT_EQ(t.LASTREC(), 0);
    // At end of file the field reads as blanks of its full width.
    EXPECT_EQ(t.field("NAME"), "        ");
}

struct Move {
    const char* moves;  // T top, B bottom, +/- skip 1, 0-9 goto, >: skip 3, <: skip -3
    bool hide_deleted;
    long recno;
    bool eof, bof;
};

// Records 1..5, with 2 and 4 marked deleted.
TEST(Table, NavigationFollowsTheXbaseRules) {
    // Traces with records 2 and 4 deleted: "B+" goes one past the last record to 6 with eof, and
    // "B++" stays there. "T-" stays at 1 with BOF. With records hidden, "T>" visits 3 and 5 and
    // then runs off the end to 6, while with them shown it lands on 4. "2" with records hidden
    // still goes to the deleted record, and "9", "0" and "T+0" all land on 6 with eof.
    const Move cases[] = {
        {"T", false, 1, false, false},   {"B", false, 5, false, false},
        {"T+", false, 2, false, false},  {"T+", true, 3, false, false},
        {"T-", false, 1, false, true},   {"T-+", false, 2, false, false},
        {"B+", false, 6, true, false},   {"B++", false, 6, true, false},
        {"B+-", false, 5, false, false}, {"B-", true, 3, false, false},
        {"T>", true, 6, true, false},    {"T>", false, 4, false, false},
        {"B<", true, 1, false, true},    {"B<", false, 2, false, false},
        {"2", true, 2, false, false},    {"2+", true, 3, false, false},
        {"2-", true, 1, false, false},   {"9", false, 6, true, false},
        {"0", false, 6, true, false},    {"5+-", true, 5, false, false},
        {"1-", true, 1, false, true},    {"T+0", true, 6, true, false},
    };
    ScratchDir dir;
    WorkAreas wa;
    Table& t = make_names(wa, 5);
    t.GOTO(2);
    t.DELETE();
    t.GOTO(4);
    t.DELETE();
    for (const Move& c : cases) {
        // Every case sets its hiding mode and then starts from the top.
        wa.set_deleted_hidden(c.hide_deleted);
        t.GO_TOP();
        for (const char* m = c.moves; *m; ++m) {
            switch (*m) {
                case 'T':
                    t.GO_TOP();
                    break;
                case 'B':
                    t.GO_BOTTOM();
                    break;
                case '+':
                    t.SKIP();
                    break;
                case '-':
                    t.SKIP(-1);
                    break;
                case '>':
                    t.SKIP(3);
                    break;
                case '<':
                    t.SKIP(-3);
                    break;
                default:
                    t.GOTO(*m - '0');
            }
        }
        std::string label = std::string(c.moves) + (c.hide_deleted ? " hidden" : " shown");
        EXPECT_EQ(t.RECNO(), c.recno) << label;
        EXPECT_EQ(t.eof(), c.eof) << label;
        EXPECT_EQ(t.BOF(), c.bof) << label;
        // At eof there is no real record, so names are compared only for positioned cases.
        if (!t.eof()) {
            EXPECT_EQ(name_of(t), "r" + std::to_string(c.recno)) << label;
        }
    }
}

TEST(Table, AllRecordsHiddenMeansEndAndBeginning) {
    ScratchDir dir;
    WorkAreas wa;
    Table& t = make_names(wa, 2);
    // An empty condition makes scan visit every record.
    t.scan({}, [](Table& r) { r.DELETE(); });
    wa.set_deleted_hidden(true);
    t.GO_TOP();
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.BOF());
    // With every record hidden, GO_TOP lands one past the end (2 + 1 = 3) with both eof and BOF
    // set, and COUNT finds none.
    EXPECT_EQ(t.RECNO(), 3);
    EXPECT_EQ(t.COUNT(), 0);
}

TEST(Table, ReplaceCutsPadsAndFormatsNumbers) {
    struct Case {
        double value;
        const char* stored;  // QTY is N 6 2
    } numbers[] = {{1.5, "  1.50"},  {-2, " -2.00"},   {123.456, "123.46"}, {0, "  0.00"},
                   {-0.0, "  0.00"}, {1000, "******"}, {999.999, "******"}};
    ScratchDir dir;
    WorkAreas wa;
    Table& t = make_names(wa, 1);
    for (const Case& c : numbers) {
        t.REPLACE("QTY", c.value);
        EXPECT_EQ(t.field("QTY"), c.stored) << c.value;
    }
    t.REPLACE("QTY", 12.25);
    // Field names match in any case.
    EXPECT_DOUBLE_EQ(t.number("qty"), 12.25);
    t.REPLACE("NAME", "abcdefghijk");
    EXPECT_EQ(t.field("NAME"), "abcdefgh");
    t.REPLACE("NAME", "ab");
    EXPECT_EQ(t.field("NAME"), "ab      ");
    // GO_TOP after flush reads the record back from the file, so the padded value must have been
    // written there.
    t.flush();
    t.GO_TOP();
    EXPECT_EQ(t.field("NAME"), "ab      ");

    // Returns the class of the thrown SystemError; Misc here only means that nothing was thrown.
    auto cls = [&](auto&& op) {
        try {
            op();
        } catch (const SystemError& e) {
            return e.cls;
        }
        return ErrorClass::Misc;
    };
    EXPECT_EQ(cls([&] { t.REPLACE("QTY", "12"); }), ErrorClass::Expr);
    EXPECT_EQ(cls([&] { t.REPLACE("NAME", 1.0); }), ErrorClass::Expr);
    EXPECT_EQ(cls([&] { (void)t.field("NOSUCH"); }), ErrorClass::Undef);

    t.GO_BOTTOM();
    t.SKIP();
    // At eof both REPLACE and DELETE do nothing: no record is added, and record 1 keeps its name
    // and is not marked.
    t.REPLACE("NAME", "ghost");  // at end of file: nothing
    t.DELETE();
    EXPECT_EQ(t.LASTREC(), 1);
    t.GO_TOP();
    EXPECT_EQ(t.field("NAME"), "ab      ");
    EXPECT_FALSE(t.DELETED());
}

TEST(Table, PackAndZapRebuildBesideTheFileAndKeepTheHeaderMarks) {
    ScratchDir dir;
    WorkAreas wa;
    Table& t = make_names(wa, 5);
    t.close();
    wa.close();
    std::string bytes = MEMOREAD("NAMES.DBF");
    // Sets the first 0x0D found from offset 32 to NUL. The later checks at offset 96 show whether
    // PACK and ZAP carry this byte into the files they write.
    bytes[bytes.find('\x0d', 32)] = '\0';  // guard the header
    ASSERT_TRUE(MEMOWRIT("NAMES.DBF", bytes));
    struct stat before {};
    stat("NAMES.DBF", &before);

    wa.USE("names");
    Table& u = wa.current();
    u.GOTO(2);
    u.DELETE();
    u.GOTO(5);
    u.DELETE();
    u.PACK();
    // Records 2 and 5 are gone, the count drops to 3, and the table is left at the top.
    EXPECT_EQ(u.LASTREC(), 3);
    EXPECT_EQ(u.RECNO(), 1);
    std::vector<std::string> names;
    u.scan({}, [&](Table& r) { names.push_back(name_of(r)); });
    EXPECT_EQ(names, (std::vector<std::string>{"r1", "r3", "r4"}));
    u.flush();
    struct stat after {};
    stat("NAMES.DBF", &after);
    // The inode differs after PACK, because the packed file replaces the old one.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(MEMOREAD("NAMES.DBF")[96], '\0');  // the guard, at header length - 2

    u.ZAP();
    EXPECT_EQ(u.LASTREC(), 0);
    EXPECT_TRUE(u.eof());
    u.APPEND_BLANK();
    u.REPLACE("NAME", "new");
    wa.close();
    std::string z = MEMOREAD("NAMES.DBF");
    // The header is 98 bytes and a record is 1 + 8 + 6 = 15 bytes, and the one further byte brings
    // the file to 114. The single folder entry shows that no working file was left beside it.
    EXPECT_EQ(z.size(), 98u + 15 + 1);
    EXPECT_EQ(z[96], '\0');
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The fill callback reads from the old file and appends to the new one. If it throws, the table
// keeps its 3 records and no second file remains. If it succeeds, the new records replace the old
// all at once and the table is left at record 1.
TEST(Table, RebuildReplacesEveryRecordAtOnceOrNothingWhenTheFillFails) {
    ScratchDir dir;
    WorkAreas wa;
    Table& t = make_names(wa, 3);
    t.GOTO(2);
    t.REPLACE("NAME", "changed");  // pending in the record buffer: kept in the rebuild
    EXPECT_THROW(t.rebuild([&](DbfFile& old, DbfFile& into) {
        into.append(old.read(1));
        throw SystemError(ErrorClass::Db, "disk full");
    }),
                 SystemError);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(t.LASTREC(), 3);

    t.rebuild([](DbfFile& old, DbfFile& into) {
        into.append(old.read(3));
        // old.read(2) returns "changed", so the edit still pending in the record buffer reached
        // the old file before the fill ran.
        into.append(old.read(2));
    });
    EXPECT_EQ(t.LASTREC(), 2);
    EXPECT_EQ(t.RECNO(), 1);
    std::vector<std::string> names;
    t.scan({}, [&](Table& r) { names.push_back(name_of(r)); });
    EXPECT_EQ(names, (std::vector<std::string>{"r3", "changed"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Table, LocateContinueCountAndScans) {
    ScratchDir dir;
    WorkAreas wa;
    Table& t = make_names(wa, 6);
    // QTY / 1.5 gives back the record number, so this condition picks the odd records.
    auto odd = [](const Table& r) { return int(r.number("QTY") / 1.5) % 2 == 1; };
    t.LOCATE(odd);
    EXPECT_TRUE(t.FOUND());
    EXPECT_EQ(t.RECNO(), 1);
    t.CONTINUE();
    EXPECT_EQ(t.RECNO(), 3);
    t.GOTO(3);
    t.DELETE();
    wa.set_deleted_hidden(true);
    // With record 3 deleted and hidden, CONTINUE from 3 skips to 5. The next CONTINUE fails and
    // leaves the table at eof on 7, one past the 6 records.
    t.CONTINUE();
    EXPECT_EQ(t.RECNO(), 5);
    t.CONTINUE();
    EXPECT_FALSE(t.FOUND());
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.RECNO(), 7);
    t.LOCATE([](const Table& r) { return name_of(r) == "r9"; });
    EXPECT_FALSE(t.FOUND());
    EXPECT_TRUE(t.eof());

    // With deletions hidden, the odd visible records are 1 and 5 and the total is 5. With them
    // shown, the odd records are 1, 3 and 5. COUNT leaves the table at eof.
    EXPECT_EQ(t.COUNT(odd), 2);
    EXPECT_EQ(t.COUNT(), 5);
    wa.set_deleted_hidden(false);
    EXPECT_EQ(t.COUNT(odd), 3);
    EXPECT_TRUE(t.eof());

    t.GOTO(2);
    std::vector<long> seen;
    // Starting at 2, QTY is 3, 4.5 and 6. Record 5 has QTY 7.5 and stops the loop, which leaves
    // the table on it.
    t.scan_while([](const Table& r) { return r.number("QTY") < 7; },
                 [&](Table& r) { seen.push_back(r.RECNO()); });
    EXPECT_EQ(seen, (std::vector<long>{2, 3, 4}));
    EXPECT_EQ(t.RECNO(), 5);

    t.scan(odd, [](Table& r) { r.REPLACE("NAME", "odd"); });
    t.GOTO(5);
    EXPECT_EQ(name_of(t), "odd");
    t.GOTO(4);
    EXPECT_EQ(name_of(t), "r4");
}

// copy_to keeps deletion marks. The while form starts at the current record and stops at the first
// failure: from 2, QTY 3 and 4.5 pass and record 4 (QTY 6) stops the copy, which leaves the table
// there. With deletions hidden, "visible" gets 3 records.
TEST(Table, CopyToAndAppendFromKeepDeletionMarksAndMatchFieldsByName) {
    ScratchDir dir;
    WorkAreas wa;
    Table& t = make_names(wa, 4);
    t.GOTO(2);
    t.DELETE();
    t.copy_to("all");
    t.GOTO(2);
    t.copy_to("ALL_WHILE.DBF", [](const Table& r) { return r.number("QTY") < 5; });
    EXPECT_EQ(t.RECNO(), 4);
    wa.set_deleted_hidden(true);
    t.copy_to("visible");

    // Using area 2 keeps NAMES open in area 1 while OTHER fills.
    wa.select(2);
    // OTHER's fields differ in order, width and case, so append_from matches them by name in any
    // case. QTY is reformatted to N 8 3, NAME is cut to 4, and EXTRA, which has no source, stays
    // blank.
    wa.create("OTHER", {{"QTY", 'N', 8, 3}, {"EXTRA", 'C', 3, 0}, {"name", 'C', 4, 0}});
    Table& o = wa.current();
    wa.set_deleted_hidden(false);
    o.append_from("all.dbf");
    EXPECT_EQ(o.LASTREC(), 4);
    // After appending, the table sits on the last record appended.
    EXPECT_EQ(o.RECNO(), 4);
    o.GOTO(2);
    EXPECT_TRUE(o.DELETED());
    EXPECT_EQ(o.field("NAME"), "r2  ");
    EXPECT_EQ(o.field("QTY"), "   3.000");
    EXPECT_EQ(o.field("EXTRA"), "   ");

    o.ZAP();
    o.append_from("ALL_WHILE");
    EXPECT_EQ(o.LASTREC(), 2);  // records 2 and 3 (QTY 3.0, 4.5)
    o.GO_TOP();
    EXPECT_TRUE(o.DELETED());

    o.ZAP();
    o.append_from("VISIBLE");
    EXPECT_EQ(o.LASTREC(), 3);
    o.scan({}, [](Table& r) { EXPECT_FALSE(r.DELETED()); });

    o.ZAP();
    wa.set_deleted_hidden(true);
    // The deletion marks copied into "all" count at the source: with hiding on, record 2 is
    // skipped.
    o.append_from("ALL");  // hidden records are not appended
    EXPECT_EQ(o.LASTREC(), 3);
}

TEST(Table, StructureTablesCreateTablesIncludingLongCharacterFields) {
    ScratchDir dir;
    WorkAreas wa;
    wa.create_structure("helpshel.dbf");
    Table& s = wa.current();
    // A structure table has four fields, so its header is 32 + 4 × 32 + 2 = 162.
    EXPECT_EQ(s.HEADER(), 32 + 4 * 32 + 2);
    struct Row {
        const char* name;
        const char* type;
        int len, dec;
    } rows[] = {{"Text", "C", 72, 0},
                {"Printcodes", "C", 6, 0},
                {"Hue", "C", 72, 0},
                {"IMAGE", "C", 160, 15},
                {"AMOUNT", "N", 7, 2}};
    for (const Row& r : rows) {
        s.APPEND_BLANK();
        s.REPLACE("FIELD_NAME", r.name);
        s.REPLACE("FIELD_TYPE", r.type);
        s.REPLACE("FIELD_LEN", r.len);
        s.REPLACE("FIELD_DEC", r.dec);
    }
    wa.close_all();
    wa.create_from("helptmp2", "HELPSHEL");
    std::vector<FieldDef> want = {{"TEXT", 'C', 72, 0},
                                  {"PRINTCODES", 'C', 6, 0},
                                  {"HUE", 'C', 72, 0},
                                  {"IMAGE", 'C', 4000, 0},
                                  {"AMOUNT", 'N', 7, 2}};
    std::vector<FieldDef> got(wa.current().fields().begin(), wa.current().fields().end());
    // The names are upper-cased. A character row's decimals count as high bytes of its length:
    // IMAGE's 160 and 15 give 160 + 15 × 256 = 4000. The alias comes from the file name, and
    // ".dbf" is added.
    EXPECT_EQ(got, want);
    EXPECT_EQ(wa.current().alias(), "HELPTMP2");
    EXPECT_TRUE(FILE("helptmp2.dbf"));

    // The compiler's way to HELP.DAT: widen the first row, drop the rest.
    wa.select(2);
    wa.USE("helpshel");
    Table& st = wa.current();
    st.REPLACE("FIELD_LEN", 144);
    for (long r : {3, 4, 5}) {
        st.GOTO(r);
        st.DELETE();
    }
    st.PACK();
    wa.close();
    wa.select(1);
    wa.create_from("HELP.DAT", "helpshel");
    got.assign(wa.current().fields().begin(), wa.current().fields().end());
    EXPECT_EQ(got, (std::vector<FieldDef>{{"TEXT", 'C', 144, 0}, {"PRINTCODES", 'C', 6, 0}}));
    // Widening the first row to 144 and packing away rows 3 to 5 leaves two fields, so the header
    // is 32 + 2 × 32 + 2 = 98.
    EXPECT_EQ(wa.current().HEADER(), 98);
}

// The structure table is still open in area 1 with its newly appended row when create_from, given
// the name in lower case with ".dbf", reads it. The checks show that the row was seen and that
// area 1 is still on record 1.
TEST(Table, CreateFromReadsAStructureTableOpenInAnotherArea) {
    ScratchDir dir;
    WorkAreas wa;
    wa.create_structure("STRU");
    Table& s = wa.current();
    s.APPEND_BLANK();
    s.REPLACE("FIELD_NAME", "A");
    s.REPLACE("FIELD_TYPE", "C");
    s.REPLACE("FIELD_LEN", 3);
    wa.select(2);
    wa.create_from("NEWT", "stru.dbf");
    EXPECT_EQ(wa.current().fields().size(), 1u);
    EXPECT_EQ(wa.table(1)->RECNO(), 1);
}

}  // namespace
}  // namespace tipsmith
