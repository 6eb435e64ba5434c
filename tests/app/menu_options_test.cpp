// Main-menu options 3 and 5 after "Y": the compiler and the text writer with
// the menu's status-line messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../helpdb/help_dir.h"
#include "palette/palette.h"
#include "platform/console/keys.h"
#include "shell/error_handlers.h"
#include "shell/main_menu.h"
#include "support/test_screen.h"

namespace tipsmith {
namespace {

using testing::HelpDir;
using testing::padded;
using testing::TestScreen;

// Each test gets a fresh HelpDir and a MainMenu built on the TestScreen runtime, so the keys
// queued on backend are the ones the menu options read.
class MenuOption : public ::testing::Test, public TestScreen {
  protected:
    MenuOption() : menu(rt, false) {
        // Points the runtime at the temporary folder, with a trailing slash, before any option
        // runs.
        rt.settings.HPATH = d.dir + "/";
        areas.set_deleted_hidden(true);
        DISKATTRIB(rt, RW::kRead);
    }
    // The status line is the first 60 cells of row 23, where the options put their messages.
    std::string status(const Screen& s) const { return s.text(23, 0, 60); }

    // Declared before menu, so the folder is built first and destroyed last, outliving every
    // option that writes into it.
    HelpDir d;
    MainMenu menu;
};

TEST_F(MenuOption, MakeHelpFileCompilesGuardsAndSaysSo) {
    d.write("HELP.TXT", "#$$One\r\nbody\r\n");
    // 'y' answers the create question and the space dismisses the closing message; pending() of
    // zero at the end shows both keys were read.
    backend.keys({'y', ' '});
    EXPECT_EQ(menu.option_make_help(), MainMenu::After::kClearTypeahead);

    EXPECT_EQ(d.read("HELP.DAT")[96], '\0');
    EXPECT_EQ(d.records("HELP.DAT").size(), 4u);
    // The frame before the last holds the progress message shown while compiling, before the final
    // message replaces it.
    const Screen& creating = backend.frames.at(backend.frames.size() - 2);
    EXPECT_EQ(creating.text(23, 22, 17), "Creating HELP.DAT");
    EXPECT_EQ(creating.at(23, 22).attr, 0xBF);  // W+*/BG
    const Screen& done = backend.last_presented;
    EXPECT_EQ(done.text(23, 6, 48), "HELP.DAT created.  Press <Spacebar> to continue.");
    EXPECT_EQ(done.at(23, 6).attr, 0x3F);  // W+/BG
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{200, 1}, {300, 2}}));
    EXPECT_EQ(backend.pending(), 0u);
}

TEST_F(MenuOption, MakeHelpFileRefusesATextTooBigForTheIndex) {
    std::string text;
    // One heading per line puts topic n on line n, so topic 1000 is the first one the index cannot
    // hold.
    for (int i = 1; i <= 1000; ++i) text += "#$$T\r\n";
    d.write("HELP.TXT", text);
    // Existing HELP.DAT content that must survive the refusal byte for byte.
    d.write("HELP.DAT", "previous");
    backend.keys({'y', ' '});
    menu.option_make_help();
    EXPECT_EQ(d.read("HELP.DAT"), "previous");
    const Screen& s = backend.last_presented;
    EXPECT_EQ(s.text(23, 1, 49), "Over 999 topics: topic 1000 is HELP.TXT line 1000");
    EXPECT_EQ(s.at(23, 1).attr, 0x3C);  // R+/BG
    EXPECT_EQ(backend.tones.back(), (ToneRecord{100, 1}));
}

// The user answers "Y" to the retry question after making `folder` writable.
struct MendingBackend : testing::RecordingBackend {
    std::string folder;
    bool asked = false;
    // On the first key read while row 0 shows the retry question, the folder is made writable
    // again, so the 'Y' that follows meets a folder that now takes the file. asked keeps this to
    // once and records that the question appeared.
    int read_key(int timeout_ms) override {
        if (!asked && last_presented.text(0, 65, 12) == "Retry (Y/N)?") {
            asked = true;
            ::chmod(folder.c_str(), 0755);
        }
        return RecordingBackend::read_key(timeout_ms);
    }
};

// Option 3 in `d`, made read-only, as a user its permissions bind (root is
// not): 0 when it asked to retry and then created HELP.DAT.
int make_help_in_a_folder_mended_at_the_question(HelpDir& d, bool as_nobody) {
    // The group is dropped before the user, since after setuid the process may no longer change
    // its group. Each failing stage returns its own exit code.
    if (as_nobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
    // Taking away write permission makes the creation of HELP.DAT fail.
    if (::chmod(d.dir.c_str(), 0555) != 0) return 4;
    // Runs in the death-test child, so it builds its own scripted run and error handlers instead
    // of a fixture.
    testing::BasicScriptedRun<MendingBackend> scripted;
    auto& [backend, con, areas, rt] = scripted;
    backend.folder = d.dir;
    ErrorHandlers handlers{rt};
    rt.errors = &handlers;
    rt.settings.HPATH = d.dir + "/";
    MainMenu menu(rt, false);
    // 'y' answers the create question, 'Y' the retry and the space the closing message.
    backend.keys({'y', 'Y', ' '});
    menu.option_make_help();
    const bool created = backend.last_presented.text(23, 6, 17) == "HELP.DAT created.";
    // Gives 0 only when the retry question appeared, the status line reports creation and the file
    // is on disk.
    return backend.asked && created && d.exists("HELP.DAT") ? 0 : 5;
}

// A folder that will not take HELP.DAT asks to retry on row 0 (the user may
// mend it meanwhile) instead of ending the program.
TEST(MenuOptionCreate, AFolderThatRefusesTheNewFileAsksToRetry) {
    HelpDir d;
    d.write("HELP.TXT", "#$$One\r\nbody\r\n");
    // Root passes permission checks regardless of mode bits, so the folder is handed to the
    // unprivileged ids the child switches to.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(d.dir.c_str(), 65534, 65534), 0);
    }
    // EXPECT_EXIT runs the body in a child process, so setuid and chmod leave the rest of the test
    // binary untouched, and _exit hands back the code unchanged.
    EXPECT_EXIT(::_exit(make_help_in_a_folder_mended_at_the_question(d, root)),
                ::testing::ExitedWithCode(0), "");
}

// Options 3, 4 and 5 wait for a HELP.DAT that another process holds as the
// help does: five one-second tries, then the box; Esc goes back to the menu
// with nothing changed, and a try after the holder lets go does the work.
TEST_F(MenuOption, WritersWaitForAHelpDatabaseHeldElsewhere) {
    d.write("HELP.TXT", "#$$One\r\nbody\r\n");
    backend.keys({'y', ' '});
    menu.option_make_help();
    // HELP.TXT is changed after the compile, so any rewrite or recompile would show up in the
    // checks below.
    d.write("HELP.TXT", "#$$One\r\nchanged\r\n");
    const std::string dat = d.read("HELP.DAT");
    const int holder = ::open((d.dir + "/HELP.DAT").c_str(), O_RDONLY);
    // A non-blocking shared lock held on its own descriptor, as another process holding the help
    // would hold it.
    ASSERT_EQ(::flock(holder, LOCK_SH | LOCK_NB), 0);

    // One timeout per one-second try: five of them bring the scripted clock to 5000 ms.
    const std::vector<int> waits(5, ScriptedBackend::kTimeout);
    struct Option {
        const char* name;
        std::vector<int> before;  // the answer to the option's question, if any
        MainMenu::After (MainMenu::*run)();
    };
    for (const Option& o : {Option{"make", {'y'}, &MainMenu::option_make_help},
                            Option{"colours", {}, &MainMenu::option_edit_colours},
                            Option{"rewrite", {'y'}, &MainMenu::option_rewrite_text}}) {
        SCOPED_TRACE(o.name);
        // Frames and clock are reset for each option, so the box search and the 5000 ms check see
        // only that option's run.
        backend.frames.clear();
        backend.clock_ms = 0;
        backend.keys(o.before);
        backend.keys(waits);
        backend.keys({key::kEsc});
        (menu.*o.run)();
        EXPECT_EQ(backend.clock_ms, 5'000);
        EXPECT_EQ(backend.pending(), 0u);
        bool boxed = false;
        for (const Screen& s : backend.frames)
            boxed = boxed || s.text(11, 29, 21) == "HELP file unavailable";
        EXPECT_TRUE(boxed);
        // Nothing changed after Esc: HELP.DAT is unchanged, the edited HELP.TXT is kept, and there
        // is no backup.
        EXPECT_EQ(d.read("HELP.DAT"), dat);
        EXPECT_EQ(d.read("HELP.TXT"), "#$$One\r\nchanged\r\n");
        EXPECT_FALSE(d.exists("help.bak"));
    }

    // The holder lets go while the box asks: the next try compiles.
    struct Releasing : testing::RecordingBackend {
        int fd = -1;
        int read_key(int timeout_ms) override {
            // Closing the descriptor releases the flock, so the try that follows the box can take
            // the file.
            if (fd >= 0 && last_presented.text(11, 29, 21) == "HELP file unavailable") {
                ::close(fd);
                fd = -1;
            }
            return RecordingBackend::read_key(timeout_ms);
        }
    } releasing;
    releasing.fd = holder;
    // A second console and runtime on the releasing backend, sharing the fixture's work areas.
    Console con2{releasing};
    Runtime rt2{con2, areas};
    rt2.settings.HPATH = d.dir + "/";
    MainMenu menu2(rt2, false);
    releasing.keys({'y'});
    releasing.keys(waits);
    releasing.keys({' ', ' '});
    menu2.option_make_help();
    // fd back at -1 shows the box was reached and the lock was dropped before the compile
    // succeeded.
    EXPECT_EQ(releasing.fd, -1);
    EXPECT_EQ(releasing.last_presented.text(23, 6, 17), "HELP.DAT created.");
    EXPECT_NE(d.read("HELP.DAT"), dat);
}

TEST_F(MenuOption, RewriteTextCountsAndNamesLinesThatLoseColours) {
    d.write("HELP.TXT", "#$$One\r\nbody\r\n");
    backend.keys({'y', ' '});
    menu.option_make_help();
    std::string dat = d.read("HELP.DAT");
    // Attribute bytes sit at odd offsets after the record's start, two bytes per cell. For
    // example, i = 1 writes 31 at 98 + 453 + 2 + 2 = 555. The alternating 31/47 values are what
    // the rewrite cannot keep.
    for (int i = 0; i < 40; ++i) dat[98 + 3 * 151 + 2 + 2 * i] = static_cast<char>(i % 2 ? 31 : 47);
    d.write("HELP.DAT", dat);

    backend.keys({'y', ' '});
    EXPECT_EQ(menu.option_rewrite_text(), MainMenu::After::kClearTypeahead);
    EXPECT_EQ(d.read("help.bak"), "#$$One\r\nbody\r\n");
    // Each line is padded to 150 characters plus CRLF, which makes 152 bytes for each of the two
    // lines.
    EXPECT_EQ(d.read("HELP.TXT").size(), 2u * 152);
    const Screen& counting = backend.frames.at(backend.frames.size() - 2);
    EXPECT_EQ(counting.text(23, 9, 40), "Writing HELP.TXT record        of      2");
    const Screen& s = backend.last_presented;
    EXPECT_EQ(s.text(23, 1, 59), padded("Colours/characters lost, lines 2", 59));
    EXPECT_EQ(s.at(23, 1).attr, 0x3C);
}

TEST_F(MenuOption, RewriteTextCountsWithTheThousandsPicture) {
    std::string text = "#$$Long\r\n";
    for (int i = 1; i < 1234; ++i) text += "line " + std::to_string(i) + "\r\n";
    d.write("HELP.TXT", text);
    backend.keys({'y', ' '});
    menu.option_make_help();

    // Only the frames drawn by the rewrite are compared.
    backend.frames.clear();
    backend.keys({'y', ' '});
    menu.option_rewrite_text();
    std::vector<std::string> counters;
    for (const Screen& s : backend.frames) counters.push_back(s.text(23, 9, 40));
    // The counter advances every 256 records. The last frame is cut because the message starts at
    // column 6, while the window read here starts at column 9.
    EXPECT_EQ(counters, (std::vector<std::string>{
                            padded("   Rewrite HELP.TXT from HELP.DAT (Y/-)?", 40),
                            "Writing HELP.TXT record        of  1,234",
                            "Writing HELP.TXT record    256 of  1,234",
                            "Writing HELP.TXT record    512 of  1,234",
                            "Writing HELP.TXT record    768 of  1,234",
                            "Writing HELP.TXT record  1,024 of  1,234",
                            "P.TXT rewritten.  Press <Spacebar> to co",
                        }));
}

TEST_F(MenuOption, RewriteTextWithoutLossesSaysItIsDone) {
    d.write("HELP.TXT", "#$$One\r\n");
    // All four keys are queued at once: make consumes the first two and rewrite the last two.
    backend.keys({'y', ' ', 'y', ' '});
    menu.option_make_help();
    menu.option_rewrite_text();
    EXPECT_EQ(backend.last_presented.text(23, 6, 50),
              "HELP.TXT rewritten.  Press <Spacebar> to continue.");
    EXPECT_EQ(d.read("HELP.TXT"), padded("#$$One", 150) + "\r\n");
}

TEST_F(MenuOption, AUTF8TextSaysSoOnCompileAndRewriteAndNamesLinesWithQuestionMarks) {
    d.write("HELP.TXT", "#$$Größe\r\n");
    backend.keys({'y', ' ', 'y', ' '});
    menu.option_make_help();
    EXPECT_EQ(backend.last_presented.text(23, 1, 59),
              "HELP.DAT created from UTF-8.  Press <Spacebar> to continue.");
    EXPECT_EQ(backend.last_presented.at(23, 1).attr, 0x3F);  // W+/BG
    menu.option_rewrite_text();
    EXPECT_EQ(backend.last_presented.text(23, 1, 59),
              "HELP.TXT rewritten in UTF-8.  Press <Spacebar> to continue.");
    // "#$$Größe" is 8 characters but 10 bytes, and 142 spaces bring it to 150. Padding counts
    // characters, not bytes.
    EXPECT_EQ(d.read("HELP.TXT"), "#$$Größe" + std::string(142, ' ') + "\r\n");

    // The lines read with "?" are listed over the menu with the reason.
    d.write("HELP.TXT", padded("#$$Price", 38) + "pr\r\n  5 €\r\n  ok\r\n  “quoted”\r\n");
    backend.keys({'y', ' '});
    menu.option_make_help();
    const Screen& list = backend.last_presented;
    EXPECT_EQ(list.text(23, 1, 59), "HELP.DAT created from UTF-8.  Press <Spacebar> to continue.");
    EXPECT_EQ(list.text(1, 3, 30), " HELP.DAT created, 2 warnings ");
    // The warnings are listed one per row under the box title on row 1.
    EXPECT_EQ(list.text(2, 2, 63),
              " HELP.TXT line 2: characters not in code page 437, read as \"?\" ");
    EXPECT_EQ(list.text(3, 2, 63),
              " HELP.TXT line 4: characters not in code page 437, read as \"?\" ");
}

}  // namespace
}  // namespace tipsmith
