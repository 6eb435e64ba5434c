/*
 * Runs compile_help and rewrite_help on a fresh help directory and checks which job hooks fire, in
 * what order, and what each leaves on disk. A compile that succeeds reports progress, then
 * replacement, and leaves no table open. A text the compiler refuses calls no hook and leaves
 * HELP.DAT byte for byte. A rewrite calls held first and retags a database of another palette
 * before writing. One whose text cannot be written throws after held alone.
 */
#include "helpdb/help_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_database/heading_rule.h"
#include "help_dir.h"
#include "platform/system_error.h"
#include "platform/tables/work_areas.h"
#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using namespace testing;

// The hooks a job called, in order.
HelpJob recording(std::vector<std::string>& calls) {
    // The hooks capture `calls` by reference, so the job may only run while that vector lives;
    // each test keeps it in scope across the call.
    HelpJob job;
    job.held = [&calls] { calls.push_back("held"); };
    job.replaced = [&calls] { calls.push_back("replaced"); };
    job.progress = [&calls](long, long) {
        // Repeated progress calls collapse into one entry, so the expected sequences do not depend
        // on how often a job reports progress.
        if (calls.empty() || calls.back() != "progress") calls.push_back("progress");
    };
    return job;
}

// The guard byte: header length - 2 of the file's header.
char guard_byte(const std::string& bytes) {
    // The header length is little-endian at bytes 8 and 9; for a header of 97 bytes the guard is
    // bytes[95].
    const int header = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9])
                                                                  << 8;
    return bytes[static_cast<std::size_t>(header - 2)];
}

TEST(CompileHelp, ReplacesHelpDatGuardedAndClosesEveryTable) {
    HelpDir d;
    d.write("HELP.TXT", crlf({heading("First"), "body"}));
    std::vector<std::string> calls;
    const CompileOutcome made = compile_help(d.rt, recording(calls));
    EXPECT_TRUE(made.compiled());
    EXPECT_EQ(calls, (std::vector<std::string>{"progress", "replaced"}));
    EXPECT_FALSE(d.areas.in_use());
    EXPECT_EQ(guard_byte(d.read("HELP.DAT")), '\0');
    EXPECT_EQ(d.records("HELP.DAT").back(), coloured("body"));
}

TEST(CompileHelp, ARefusedTextReplacesNothing) {
    HelpDir d;
    make_help_dat(d, {plain("   0   0")});
    const std::string before = d.read("HELP.DAT");
    std::string text;
    // One thousand headings make the compiler refuse; the test only asks that the message mention
    // 999 and that nothing was replaced.
    for (int t = 0; t < 1000; ++t) text += heading("T" + std::to_string(t)) + "\r\n";
    d.write("HELP.TXT", text);
    std::vector<std::string> calls;
    const CompileOutcome made = compile_help(d.rt, recording(calls));
    EXPECT_TRUE(made.ran);
    EXPECT_FALSE(made.compiled());
    EXPECT_NE(made.refused.find("999"), std::string::npos) << made.refused;
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(d.read("HELP.DAT"), before);
}

// Tags of another palette are brought into line first, so every heading
// is found and the text comes back whole.
TEST(RewriteHelp, RetagsADatabaseOfAnotherPaletteBeforeWriting) {
    HelpDir d;
    // Every attribute of records 2 and 3 is 31, so their heading tag differs from HEAD_TAG, which
    // is built from 126.
    const char old_def = 31;
    make_help_dat(d,
                  {plain("   1   1"), plain(padded("First", 35) + "   3  1   1"),
                   coloured(heading("First"), "", "", old_def), coloured("body", "", "", old_def)});
    std::vector<std::string> calls;
    const RewriteOutcome out = rewrite_help(d.rt, recording(calls));
    ASSERT_TRUE(out.ran);
    EXPECT_EQ(out.result.lines, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"held", "progress", "replaced"}));
    const std::vector<std::string> records = d.records("HELP.DAT");
    EXPECT_TRUE(is_heading(records[2].substr(1), d.rt.display.HEAD_TAG));
    EXPECT_EQ(records[3], coloured("body"));
    // The first 38 columns are "#$$" and the 35-column name, as written after the retag.
    EXPECT_EQ(d.read("HELP.TXT").substr(0, 3 + 35), padded(heading("First"), 38));
}

// A database the text cannot be written from fails before anything is
// changed, the re-tag included.
TEST(RewriteHelp, ADatabaseWithoutPrintCodesChangesNothing) {
    HelpDir d;
    {
        DbfFile f = DbfFile::create(d.path("HELP.DAT"), {{"TEXT", 'C', 144, 0}});
        // substr(1, 144) keeps only the 72 text and attribute pairs and drops the print codes, for
        // which this table has no field.
        f.append(" " + coloured(heading("First"), "", "", 31).substr(1, 144));
        f.close();
    }
    const std::string before = d.read("HELP.DAT");
    std::vector<std::string> calls;
    EXPECT_THROW(rewrite_help(d.rt, recording(calls)), SystemError);
    // Only held ran, and neither file changed, so the failure came before the retag.
    EXPECT_EQ(calls, std::vector<std::string>{"held"});
    EXPECT_EQ(d.read("HELP.DAT"), before);
    EXPECT_FALSE(d.exists("HELP.TXT"));
}

}  // namespace
}  // namespace tipsmith
