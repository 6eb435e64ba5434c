// The manual printer's pieces in process: CHKCHARS, print files built beside
// their name, the spooler's UTF-8 stream, and the printer and open failures
// with their retry.
#include "manual/print_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../helpdb/help_dir.h"
#include "manual/chkchars.h"
#include "manual/print_file.h"
#include "platform/console/cp437.h"
#include "shell/error_handlers.h"
#include "support/files.h"
#include "support/scripted_run.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

namespace fs = std::filesystem;
using testing::heading;
using testing::HelpDir;
using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

TEST(Chkchars, ReplacesTheEightControlCharactersAndNothingElse) {
    const std::string replaced[32] = {{}, {}, {},  {},  {},  {},  {},  {}, {},  {}, {},
                                      {}, {}, {},  {},  {},  ">", "<", {}, {},  {}, {},
                                      {}, {}, "^", "v", ">", "<", {},  {}, "^", "v"};
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    // Byte 0 is left out, so byte b sits at offset b - 1, and the equal sizes show each
    // replacement is one character.
    const std::string out = CHKCHARS(all);
    ASSERT_EQ(out.size(), all.size());
    for (int b = 1; b < 256; ++b) {
        // An empty entry means the byte must come out unchanged; only the eight filled entries
        // below 32 are replaced.
        const std::string want =
            b < 32 && !replaced[b].empty() ? replaced[b] : std::string(1, static_cast<char>(b));
        EXPECT_EQ(out.substr(b - 1, 1), want) << "byte " << b;
    }
    EXPECT_EQ(BADCHARS.size(), 16u);
}

// The job writes to a file beside the target and replaces the target only on close; an abandoned
// job leaves the old target and no other file in the directory.
TEST(PrintFileBeside, AppearsWholeOnlyWhenTheJobCloses) {
    testing::TempDir dir("ts_manual");
    const std::string target = dir / "MAN.PRN";
    write_file(target, "the old manual");
    {
        auto job = open_print_file_beside(target);
        ASSERT_TRUE(job->write("half a manu"));
        EXPECT_EQ(read_file(target), "the old manual");
    }  // abandoned
    EXPECT_EQ(read_file(target), "the old manual");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // A lower-case name reaches the existing MAN.PRN, and no separate man.prn is made.
    auto job = open_print_file_beside(dir / "man.prn");  // the existing spelling is kept
    ASSERT_TRUE(job->write(std::string(200000, 'x')));
    ASSERT_TRUE(job->write("\f\r"));
    ASSERT_TRUE(job->close());
    EXPECT_EQ(read_file(target), std::string(200000, 'x') + "\f\r");
    EXPECT_FALSE(fs::exists(dir / "man.prn"));
}

// Opening in a missing directory throws an Open error naming the path, with the OS error code set.
TEST(PrintFileBeside, ADirectoryThatIsNotThereIsAnOpenError) {
    testing::TempDir dir("ts_manual");
    try {
        open_print_file_beside(dir / "none/MAN.PRN");
        FAIL() << "made a file in a missing directory";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.cls, ErrorClass::Open);
        EXPECT_EQ(e.info, "open error");
        EXPECT_EQ(e.d1, dir / "none/MAN.PRN");
        EXPECT_NE(e.os_error, 0);
    }
}

// A scripted console that runs `before_key` whenever the program reads a key,
// so a test can change the world while a question waits.
struct HookedBackend : ScriptedBackend {
    int read_key(int timeout_ms) override {
        // Runs before each key read, so a test can change files while a question waits.
        if (before_key) before_key();
        return ScriptedBackend::read_key(timeout_ms);
    }
    std::function<void()> before_key;
};

// A help directory in a scratch current directory (where error.log goes),
// the error handlers routing failures, and a stand-in for `lp` first on PATH.
class PrintJobTest : public ::testing::Test, public testing::BasicScriptedRun<HookedBackend> {
  protected:
    // The error handlers route failures through rt, HPATH ends with a slash, bin goes first on
    // PATH so the lp script there is found, and the help holds box-drawing bytes for the UTF-8
    // check.
    PrintJobTest() : handlers(rt) {
        rt.errors = &handlers;
        rt.settings.HPATH = help.dir + "/";
        rt.display = help.rt.display;
        areas.set_deleted_hidden(true);
        fs::create_directory(bin);
        old_path = std::getenv("PATH");
        setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
        EXPECT_EQ(help.compile(heading("First") + "\r\n  a line\r\n" + heading("Second") +
                               "\r\n  \xDA\xC4\xBF boxed\r\n"),
                  "");
    }
    ~PrintJobTest() override {
        // PATH is restored, so later tests do not find the lp script.
        setenv("PATH", old_path.c_str(), 1);
        areas.close_all();
    }

    // `lp` takes its input into `spooled`, says the text of the file
    // `reason` on stderr when there is one, and exits with the status in the
    // file `status` (0 when there is none).
    void install_lp() {
        // Absolute paths into the scratch directory let the script work from any current
        // directory.
        const std::string at = scratch.path() + "/";
        write_file(bin / "lp", "#!/bin/sh\ncat > " + at + "spooled\ncat " + at +
                                   "reason >&2 2>/dev/null\nexit $(cat " + at +
                                   "status 2>/dev/null || echo 0)\n");
        // Execute permission is needed for the PATH lookup to run the script.
        fs::permissions(bin / "lp", fs::perms::owner_all);
    }
    std::string row0() const { return con.screen().row_text(0); }

    ScratchDir scratch{"ts_manual"};
    fs::path bin = fs::path(scratch.path()) / "bin";
    std::string old_path;
    HelpDir help;
    ErrorHandlers handlers;
    CoverDetails cover = default_cover();
};

// The same manual is written to a file and sent to lp; the spooled bytes must be the file with
// every byte of 0x80 or above turned into UTF-8 through CP437 and ASCII left as it is.
TEST_F(PrintJobTest, TheSpoolerGetsTheBoxCharactersAsUtf8AndEverythingElseAsIs) {
    install_lp();
    ASSERT_TRUE(print_manual(rt, cover, {PrintDestination::Kind::kFile, help.path("MAN.PRN")}));
    ASSERT_TRUE(print_manual(rt, cover, {PrintDestination::Kind::kPrinter, ""}));
    const std::string file = help.read("MAN.PRN");
    std::string utf8;
    for (char c : file)
        if (static_cast<unsigned char>(c) < 0x80)
            utf8 += c;
        else
            cp437::append_utf8(utf8, static_cast<unsigned char>(c));
    EXPECT_EQ(read_file(scratch / "spooled"), utf8);
    EXPECT_NE(utf8.find("\u250C\u2500\u2510 boxed"), std::string::npos);
    EXPECT_NE(utf8.find("\f\r"), std::string::npos);
    EXPECT_FALSE(con.device_printer());
    EXPECT_FALSE(areas.table("HELP")) << "the help table is closed again";
}

TEST_F(PrintJobTest, AFailedSpoolerAsksWithItsReasonAndARetryPrintsTheWholeManualAgain) {
    install_lp();
    write_file(scratch / "status", "1");
    write_file(scratch / "reason", "lp: Error - No default destination.");
    int asked = 0;
    std::string asking;
    // On the first key read the question shows with lp failing; at the second read lp is made to
    // succeed, so the 'y' that follows retries against a working queue.
    backend.before_key = [&] {
        if (++asked == 2) write_file(scratch / "status", "0");  // the queue is back
        asking = row0();
    };
    backend.keys({'x', 'y'});
    ASSERT_TRUE(print_manual(rt, cover, {PrintDestination::Kind::kPrinter, ""}));
    // A file print of the same manual, to show the retry spooled one whole manual and not a
    // remainder.
    ASSERT_TRUE(print_manual(rt, cover, {PrintDestination::Kind::kFile, help.path("MAN.PRN")}));
    EXPECT_EQ(asked, 2) << "the other key was ignored";
    const std::string said =
        "Proc PRINTHELP line 0, printer not ready (lp: Error - No default destination.)";
    EXPECT_EQ(handlers.message(), said);
    // Too long for the question at column 65: cut so that it still shows.
    EXPECT_EQ(asking, said.substr(0, 66) + "  Retry (Y/N)?") << "no stray \")\"";
    EXPECT_EQ(row0().find("Retry"), std::string::npos) << "row 0 is cleared";
    std::string once;
    for (char c : help.read("MAN.PRN"))
        if (static_cast<unsigned char>(c) < 0x80)
            once += c;
        else
            cp437::append_utf8(once, static_cast<unsigned char>(c));
    EXPECT_EQ(read_file(scratch / "spooled"), once);
}

TEST_F(PrintJobTest, ASpoolerThatSaysNothingIsDescribedByHowItEnded) {
    // With no reason file lp writes nothing on stderr, so the message falls back to its exit
    // status.
    install_lp();
    write_file(scratch / "status", "3");
    std::string asking;
    backend.before_key = [&] { asking = row0(); };
    backend.keys({'n'});
    EXPECT_FALSE(print_manual(rt, cover, {PrintDestination::Kind::kPrinter, ""}));
    EXPECT_EQ(handlers.message(),
              "Proc PRINTHELP line 0, printer not ready (lp ended with status 3)");
    EXPECT_EQ(asking, handlers.message() + "   Retry (Y/N)?");
}

TEST_F(PrintJobTest, NoAtThePrinterQuestionCancelsThePrintLogsItAndTheProgramGoesOn) {
    install_lp();
    write_file(scratch / "status", "1");
    write_file(scratch / "reason", "lp: The printer or class does not exist.");
    backend.keys({'n'});
    EXPECT_FALSE(print_manual(rt, cover, {PrintDestination::Kind::kPrinter, ""}));
    EXPECT_EQ(
        handlers.message(),
        "Proc PRINTHELP line 0, printer not ready (lp: The printer or class does not exist.)");
    // A cancelled print is logged to error.log in the current directory, with the lp reason.
    const std::string log = read_file(scratch / "error.log");
    EXPECT_NE(log.find("Print Error"), std::string::npos) << log;
    EXPECT_NE(log.find("lp: The printer or class does not exist."), std::string::npos) << log;
    EXPECT_FALSE(con.device_printer());
    EXPECT_FALSE(con.printer().attached());
    EXPECT_FALSE(areas.table("HELP")) << "the help table is closed again";
    // The next print works as if nothing had happened.
    write_file(scratch / "status", "0");
    // The printer is detached after the cancel, so a later print starts afresh and succeeds.
    EXPECT_TRUE(print_manual(rt, cover, {PrintDestination::Kind::kPrinter, ""}));
}

TEST_F(PrintJobTest, AFullDeviceNamesTheFileAndTheReason) {
    backend.keys({'n'});
    // /dev/full opens but every write fails, so the message carries the file and the OS reason.
    EXPECT_FALSE(print_manual(rt, cover, {PrintDestination::Kind::kFile, "/dev/full"}));
    EXPECT_EQ(handlers.message(),
              "Proc PRINTHELP line 0, cannot write /dev/full (No space left on device)");
    // The device is still a character device afterwards, not replaced by a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(PrintJobTest, APrintFileThatCannotBeMadeAsksAndRetries) {
    const std::string target = help.path("later/MAN.PRN");
    // The directory appears only while the question waits, so the 'Y' retry finds it and the open
    // succeeds.
    backend.before_key = [&] { fs::create_directory(help.path("later")); };
    backend.keys({'Y'});
    ASSERT_TRUE(print_manual(rt, cover, {PrintDestination::Kind::kFile, target}));
    // Only the start is compared, because the OS reason after " (" varies.
    const std::string said = "Proc PRINTHELP line 0, open error " + target + " (";
    EXPECT_EQ(handlers.message().substr(0, said.size()), said);
    EXPECT_EQ(row0().find("Retry"), std::string::npos) << "row 0 is cleared";
    EXPECT_GT(read_file(target).size(), 1000u);
}

// Another table in area 3 and help.dat open as HELP in area 5: the print uses the open HELP,
// closes it afterwards, and leaves area 3 open and selected.
TEST_F(PrintJobTest, ATableOpenAsHelpIsUsedAndTheWorkAreaOfEntryComesBack) {
    areas.select(3);
    areas.create(help.path("other.dbf"), {{"A", 'C', 3, 0}});
    areas.select(5);
    areas.USE(help.path("help.dat"), "HELP");
    areas.select(3);
    ASSERT_TRUE(print_manual(rt, cover, {PrintDestination::Kind::kFile, help.path("MAN.PRN")}));
    EXPECT_EQ(areas.SELECT(), 3);
    EXPECT_TRUE(areas.in_use(3));
    EXPECT_FALSE(areas.in_use(5));
    // The manual carries the second heading in upper case.
    EXPECT_NE(help.read("MAN.PRN").find("SECOND"), std::string::npos);
}

}  // namespace
}  // namespace tipsmith
