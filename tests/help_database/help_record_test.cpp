/*
 * Tests HelpFields, which finds the TEXT and PRINTCODES columns of a table and reads a raw record
 * into a HelpRecord, along with the first_heading lookups built on it. Each test writes a scratch
 * HELP.DAT into the fixture's temporary directory with make(), filling it with records built by
 * record(). It then reads the records back either straight from the DbfFile or through a Table
 * positioned with GOTO. A HelpFields is always built from the table before its read, current or
 * require_both calls are used.
 */
#include "help_database/help_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_database/first_heading.h"
#include "help_database/heading_rule.h"
#include "help_database/help_dat.h"
#include "platform/system_error.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/table.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using namespace std::string_literals;

// A record of the fields given: deletion flag, then each value padded (blank
// where no value is given).
std::string record(const std::vector<FieldDef>& fields, const std::vector<std::string>& values,
                   char flag = ' ') {
    // The deletion flag comes first. Each value is then blanked-padded or cut to its field width,
    // so "/" in a 6-wide field becomes "/     ".
    std::string rec(1, flag);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string v = i < values.size() ? values[i] : "";
        v.resize(static_cast<std::size_t>(fields[i].len), ' ');
        rec += v;
    }
    return rec;
}

class HelpRecordTest : public ::testing::Test {
  protected:
    DbfFile make(const std::vector<FieldDef>& fields, const std::vector<std::string>& recs) {
        // Each string in recs must already be a whole record with its flag byte, as record()
        // builds it.
        DbfFile db = DbfFile::create(dir / "HELP.DAT", fields);
        for (const std::string& r : recs) db.append(r);
        return db;
    }
    testing::TempDir dir{"ts_help_record"};
};

// The fields are found where the table has them, in any order and among others.
TEST_F(HelpRecordTest, FindsTheFieldsWhereverTheTableHasThem) {
    const std::vector<FieldDef> fields{
        {"NOTE", 'C', 3, 0}, {"printcodes", 'C', 6, 0}, {"TEXT", 'C', 10, 0}};
    // The s literal keeps the embedded NUL, and the '*' flag marks the record deleted.
    DbfFile db = make(fields, {record(fields, {"abc", "/", "#~$~$\0x"s}, '*')});
    const HelpFields f(db);
    // Indices are zero-based positions among all fields. The lower-case "printcodes" is still
    // found at index 1.
    EXPECT_EQ(f.text_index(), 2);
    EXPECT_EQ(f.printcodes_index(), 1);
    const HelpRecord rec = f.read(db.read(1));
    EXPECT_EQ(rec.text, "#~$~$\0x   "s);
    EXPECT_EQ(rec.printcodes, "/     ");
    EXPECT_TRUE(rec.deleted);
    EXPECT_TRUE(is_heading(rec.text, head_tag(126)));
    EXPECT_NO_THROW(f.require_both(db));
}

TEST_F(HelpRecordTest, AMissingFieldReadsEmptyAndIsNamedWhenRequired) {
    struct Case {
        std::vector<FieldDef> fields;
        std::string missing;
    };
    // The third case lacks both fields, yet the error names TEXT, so TEXT is checked before
    // PRINTCODES.
    const Case cases[] = {
        {{{"PRINTCODES", 'C', 6, 0}}, "TEXT"},
        {{{"TEXT", 'C', 144, 0}}, "PRINTCODES"},
        {{{"OTHER", 'C', 4, 0}}, "TEXT"},
    };
    for (const Case& c : cases) {
        DbfFile db = make(c.fields, {record(c.fields, {"#~$~$"})});
        const HelpFields f(db);
        const HelpRecord rec = f.read(db.read(1));
        EXPECT_EQ(f.has_text(), c.missing != "TEXT") << c.missing;
        EXPECT_EQ(rec.text.empty(), !f.has_text()) << c.missing;
        EXPECT_EQ(rec.printcodes.empty(), !f.has_printcodes()) << c.missing;
        try {
            f.require_both(db);
            ADD_FAILURE() << "no error for a missing " << c.missing;
        } catch (const SystemError& e) {
            EXPECT_EQ(e.cls, ErrorClass::Undef);
            // The missing field's name is carried in the error's d2.
            EXPECT_EQ(e.d2, c.missing);
        }
        // Closed so the next case can create HELP.DAT at the same path.
        db.close();
    }
}

TEST_F(HelpRecordTest, ATableGivesItsCurrentRecord) {
    const std::vector<FieldDef>& fields = help_dat_fields();
    // Closed before the Table opens the same file.
    make(fields, {record(fields, {"one", "/"}), record(fields, {"two", ""})}).close();
    bool hide = false;
    Table t(DbfFile::open(dir / "HELP.DAT"), "HELP", hide);
    const HelpFields f(t);
    // Reading record 2 before record 1 shows that current follows the table's position, not the
    // append order.
    t.GOTO(2);
    EXPECT_EQ(f.current(t).text.substr(0, 4), "two ");
    t.GOTO(1);
    EXPECT_EQ(f.current(t).printcodes, "/     ");
    // Record 3 of 2 is past the end, so TEXT reads as its full 144-column width of blanks.
    t.GOTO(3);  // end of file: blank
    EXPECT_EQ(f.current(t).text, std::string(144, ' '));
}

// The first heading by the tag in force and by the tag of any palette;
// deleted records are passed over only when asked.
TEST_F(HelpRecordTest, FindsTheFirstHeading) {
    const std::vector<FieldDef>& fields = help_dat_fields();
    const std::string tag = head_tag(126);
    // Record 1 holds counts, record 2 is index text, record 3 is a deleted heading, record 4
    // carries palette 31's tag, and record 5 is the live heading.
    DbfFile db = make(fields, {
                                  record(fields, {"   1   1"}),
                                  record(fields, {"#$$ plain index text"}),
                                  record(fields, {tag + "deleted"}, '*'),
                                  record(fields, {head_tag(31) + "old palette"}),
                                  record(fields, {tag + "Topic"}),
                              });
    const HelpFields f(db);
    // The live search gives 5 and the one that keeps deleted records gives 3. An unmatched tag, an
    // empty tag, or a HelpFields with no fields gives 0. The shape search accepts any palette's
    // tag, so it stops at 4, or at 3 when deleted records count.
    EXPECT_EQ(first_heading(db, f, true, tag), 5u);
    EXPECT_EQ(first_heading(db, f, false, tag), 3u);
    EXPECT_EQ(first_heading(db, f, true, head_tag(7)), 0u);
    EXPECT_EQ(first_heading(db, f, true, ""), 0u);
    EXPECT_EQ(first_heading_shape(db, f, true), 4u);
    EXPECT_EQ(first_heading_shape(db, f, false), 3u);
    EXPECT_EQ(first_heading(db, HelpFields(), true, tag), 0u);
}

}  // namespace
}  // namespace tipsmith
