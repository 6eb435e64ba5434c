/*
 * Tests RetaggedHeadings, a predicate over record number and TEXT. It tells whether a help record
 * counts as a heading for the tag in force, reading stale palette tags as a re-tagging pass would
 * rewrite them. Each case writes the texts to a fresh HELP.DAT, opens it as a Table, and builds
 * the predicate. The table is first moved off record 1 to check where construction leaves it. It
 * then walks every record, comparing the answer and checking that the stored text is unchanged.
 */
#include "help_database/retagged_headings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_database/heading_rule.h"
#include "help_database/help_dat.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/table.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

// Attribute values given to head_tag: the one in force and an earlier palette's.
constexpr std::uint8_t kNow = 0x1E, kOld = 0x07;

// A record whose TEXT is `text`, padded.
std::string record(std::string text) {
    const std::vector<FieldDef>& fields = help_dat_fields();
    // Blank deletion flag; only the TEXT field gets a value.
    std::string rec = " ";
    for (const FieldDef& f : fields) {
        std::string v = f.name == "TEXT" ? text : "";
        v.resize(static_cast<std::size_t>(f.len), ' ');
        rec += v;
    }
    return rec;
}

struct Case {
    const char* name;
    std::string head_tag;
    std::vector<std::string> texts;
    // Entry i is the expected answer for record i + 1.
    std::vector<bool> headings;  // per record
};

// Headings by the tag in force until the first heading-shaped record
// carries an earlier palette's tag; from there on, as the re-tagging pass
// would leave them. The table itself is never changed.
TEST(RetaggedHeadings, ReadsTheTagsAsTheRetaggingPassWouldLeaveThem) {
    const std::string now = head_tag(kNow), old = head_tag(kOld);
    // Old-tagged records count as headings only when the first heading-shaped record itself
    // carries the old tag. With no tag loaded nothing counts.
    const std::vector<Case> cases{
        {"tags in force",
         now,
         {"   1   1", now + "A", "body", now + "B"},
         {false, true, false, true}},
        {"earlier palette from the first heading",
         now,
         {"   1   1", old + "A", "body", old + "B", now + "C"},
         {false, true, false, true, true}},
        {"first heading in force, a later stale tag stays no heading",
         now,
         {now + "A", old + "B"},
         {true, false}},
        {"a plain '#' line is no heading shape", now, {"#plain", old + "A"}, {false, true}},
        {"no tag loaded", "", {now + "A", old + "B"}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir{"ts_retagged_headings"};
        {
            DbfFile db = DbfFile::create(dir / "HELP.DAT", help_dat_fields());
            for (const std::string& t : c.texts) db.append(record(t));
        }
        bool hide = false;
        Table t(DbfFile::open(dir / "HELP.DAT"), "HELP", hide);
        const HelpFields fields(t);
        t.GOTO(2);
        const RetaggedHeadings heading(t, fields, c.head_tag);
        // Construction is expected to leave the table at record 1, wherever it stood before.
        EXPECT_EQ(t.RECNO(), 1);
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const long rec = static_cast<long>(i) + 1;
            t.GOTO(rec);
            EXPECT_EQ(heading(rec, fields.current(t).text), c.headings[i]) << "record " << rec;
            // The stored text still begins as written, so the predicate changed nothing in the
            // table.
            EXPECT_EQ(fields.current(t).text.substr(0, c.texts[i].size()), c.texts[i]);
        }
    }
}

}  // namespace
}  // namespace tipsmith
