/*
 * Drives the main menu end to end through HLPUTIL with a scripted key sequence. It then checks the
 * frames the backend presented, one per key wait, together with the tones, the simulated clock and
 * the files in the scratch directory. The seven options sit on every second row from 2 to 14 at
 * columns 62 to 77, and row 23 from column 1 is the status line. The highlighted option is found
 * from its attribute rather than from its text. Questions, error lines and the programs that
 * options open are checked on the frames where they waited.
 */
#include "shell/main_menu.h"
#include "helpdb/compiler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/console/keys.h"
#include "shell/error_handlers.h"
#include "shell/hlputil.h"
#include "shell_fixture.h"
#include "support/files.h"
#include "support/probe_keys.h"
#include "support/screen_picture.h"
#include "support/screen_strings.h"

namespace tipsmith {
namespace {

using testing::attrs;
using testing::picture;
using testing::ShellFixture;

using key::kDown, key::kUp, key::kEnter, key::kEsc;
// The backend's timeout value. Scripted in place of a key, it lets a timed wait run out.
constexpr int kNoKey = ScriptedBackend::kTimeout;

const std::vector<ToneRecord> kQuestionTones{{200, 1}, {300, 2}};

struct Menu : ShellFixture {
    // true selects colour; MonoMenu passes false and sees the monochrome attributes.
    Menu() : ShellFixture(true) {}

    // Runs the program with the title image present, FRAG=OFF and `words`,
    // answering its waits with `keys`.
    void run(std::vector<int> keys, std::vector<std::string> words = {}) {
        // Each run installs the title image and puts FRAG=OFF ahead of the caller's words.
        install_image();
        words.insert(words.begin(), "FRAG=OFF");
        backend.keys(keys);
        HLPUTIL(rt, words);
        // Every scripted key must be used up; leftover keys mean the program stopped waiting
        // earlier than the script assumed.
        EXPECT_EQ(backend.pending(), 0u) << "keys left over";
    }

    // The option highlighted in a frame: the label whose row has the
    // current-label attribute (15 on 3), 0 when none.
    static int current(const Screen& s) {
        int found = 0;
        // Option k's label is at row 2k, 16 cells wide from column 62. A second match fails the
        // test.
        for (int k = 1; k <= 7; ++k)
            if (attrs(s, 2 * k, 62, 16) == std::vector<int>(16, 0x3F)) {
                EXPECT_EQ(found, 0) << "two options highlighted";
                found = k;
            }
        return found;
    }

    std::vector<int> highlighted() const {
        std::vector<int> out;
        // There is one entry per presented frame, so index n is the option highlighted while the
        // program waited for key n. Frames showing a question or error line give 0.
        for (const Screen& s : backend.frames) out.push_back(current(s));
        return out;
    }

    // The frame shown while the program waited for the n-th key (from 0).
    const Screen& at_key(std::size_t n) const { return backend.frames.at(n); }
};

TEST_F(Menu, FirstScreenShowsOptionOneWithItsExplanation) {
    // Before any key, option 1 is highlighted in 0x3F and the rest are in 0x4F. Option 1's frame
    // is a single-line box in GR+/N, with its explanation on the status line.
    run({'q'});
    const Screen& s = at_key(0);
    EXPECT_EQ(s.text(23, 1, 59), "     Tipsmith uses ITSELF to describe its features         ");
    EXPECT_EQ(attrs(s, 23, 1, 59), std::vector<int>(59, 0x3F));  // W+/BG
    EXPECT_EQ(picture(s, 1, 61, 4, 78),
              "┌────────────────┐\n"
              "│ About Tipsmith │\n"
              "└────────────────┘\n"
              "█  Set Defaults  █");
    EXPECT_EQ(attrs(s, 1, 61, 18), std::vector<int>(18, 0x0E));  // GR+/N
    EXPECT_EQ(current(s), 1);
    for (int k = 2; k <= 7; ++k)
        EXPECT_EQ(attrs(s, 2 * k, 62, 16), std::vector<int>(16, 0x4F)) << k;
}

// Up, Down, Enter and "Q" act; any other key leaves the menu as it was and
// sounds nothing. (F1 opens the own help: F1OpensTheOwnHelpOnTheHighlightedEntry.)
TEST_F(Menu, OnlyTheKeysOfItsTableAct) {
    // Each probe key is looked up in the menu-mode key table, which must hold exactly the acting
    // keys. Each other key is then run before q. Its frames must equal those of the quit-only run
    // with one frame repeated, and its tones must be the same.
    const std::vector<int> acting = {kDown, kUp, kEnter, 'Q', 'q', key::kF1};
    const MainMenu menu(rt, false);
    for (int k : testing::probe_keys())
        EXPECT_EQ(menu.keys().find(MainMenu::Mode::kMenu, k) != nullptr,
                  std::find(acting.begin(), acting.end(), k) != acting.end())
            << "key " << k;
    run({'q'});
    // These are the baseline frames and tones of a run that only quits.
    const std::vector<Screen> without = backend.frames;
    const std::vector<ToneRecord> tones = backend.tones;
    for (int k : testing::probe_keys_except(acting)) {
        backend.frames.clear();
        backend.tones.clear();
        run({k, 'q'});
        EXPECT_TRUE(testing::one_repeat_more(without, backend.frames)) << "key " << k;
        EXPECT_EQ(backend.tones, tones) << "key " << k;
    }
}

TEST_F(Menu, UpAndDownMoveAndWrap) {
    // Up from option 1 wraps to 7, and Down from 7 wraps to 1. x, z and 19 leave the highlight
    // where it was, so the same number appears again in the next frame.
    run({kUp, kDown, kDown, 'x', kDown, 'z', 19, kDown, kDown, kDown, kDown, kDown, 'Q'});
    EXPECT_EQ(highlighted(), (std::vector<int>{1, 7, 1, 2, 2, 3, 3, 3, 4, 5, 6, 7, 1}));
    // Leaving an option puts back its full-block frame in N+/N and its label colour.
    const Screen& s = at_key(1);
    std::string blocks;
    for (int i = 0; i < 18; ++i) blocks += "█";
    EXPECT_EQ(s.text(1, 61, 18), blocks);
    EXPECT_EQ(s.text(2, 61, 18), "█ About Tipsmith █");
    EXPECT_EQ(attrs(s, 1, 61, 18), std::vector<int>(18, 0x08));
    EXPECT_EQ(attrs(s, 2, 62, 16), std::vector<int>(16, 0x4F));
}

TEST_F(Menu, StatusLineFollowsTheOption) {
    run({kDown, kDown, kDown, kDown, kDown, kDown, 'q'});
    for (int k = 1; k <= 7; ++k) {
        const std::string text(kMainMenuOptions[k - 1].prompt);
        // The status text starts at column 29 - len/2, but never left of column 1. For example, 58
        // characters give 29 - 29 = 0, which moves to 1.
        const std::size_t pos = std::max(1, static_cast<int>(29 - text.size() / 2.0));
        EXPECT_EQ(at_key(k - 1).text(23, static_cast<int>(pos), static_cast<int>(text.size())),
                  text)
            << k;
    }
    EXPECT_EQ(at_key(1).text(23, 1, 2), "Us");  // a 58-character text starts at the left
}

TEST_F(Menu, QuitEndsWithADefaultBlankScreenAndTheCursorOn) {
    // Quitting with q from option 3 sounds nothing, blanks every cell with attribute 0x07 and
    // turns the cursor back on.
    run({kDown, kDown, 'q'});
    EXPECT_TRUE(backend.tones.empty());
    for (int r = 0; r < kRows; ++r)
        EXPECT_EQ(con.screen().row_text(r), std::string(kCols, ' ')) << r;
    EXPECT_EQ(con.screen().at(12, 40).attr, 0x07);
    EXPECT_TRUE(con.cursor_setting());
    EXPECT_TRUE(con.screen().cursor_visible);
}

TEST_F(Menu, OptionSevenQuits) {
    // Up wraps to option 7, and Enter on it quits as q does.
    run({kUp, kEnter});
    EXPECT_EQ(highlighted(), (std::vector<int>{1, 7}));
}

TEST_F(Menu, MakeHelpAsksFirstThenReportsAMissingHelpText) {
    // The question frame sounds two tones, and the error line after y sounds one more. kNoKey lets
    // the error line's timed wait run out, which gives the 1000 ms on the clock.
    run({kDown, kDown, kEnter, 'y', kNoKey, 'q'});
    const Screen& question = at_key(3);
    EXPECT_EQ(question.text(23, 1, 59),
              std::string(18, ' ') + "Create HELP.DAT (Y/-)?" + std::string(19, ' '));
    const Screen& error = at_key(4);
    EXPECT_EQ(error.text(23, 19, 23), "No help text file found");
    EXPECT_EQ(attrs(error, 23, 19, 23), std::vector<int>(23, 0x3C));  // R+/BG
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{200, 1}, {300, 2}, {100, 1}}));
    EXPECT_EQ(backend.clock_ms, 1000);
    EXPECT_EQ(current(at_key(5)), 3);  // back on the same option
    EXPECT_FALSE(exists("HELP.DAT"));
}

TEST_F(Menu, RefusedConfirmationsChangeNothing) {
    // Each confirmation is refused with a key other than y: n, Esc, N and x. Options 3, 5 and 2
    // sound the question tones and option 6 sounds none.
    write_file("HELP.TXT", "#$$Topic\r\nline\r\n");
    make_empty_help_database();
    // This is the size of the empty database; it is compared after the refusals to show the file
    // was not rewritten.
    const auto help_dat_size = std::filesystem::file_size(dir / "HELP.DAT");
    run({kDown, kDown, kEnter, 'n',        // option 3
         kDown, kDown, kEnter, kEsc,       // option 5
         kDown, kEnter, 'N',               // option 6
         kUp, kUp, kUp, kUp, kEnter, 'x',  // option 2 (HELP.DAT exists: it asks)
         'q'});
    EXPECT_EQ(at_key(3).text(23, 19, 22), "Create HELP.DAT (Y/-)?");
    EXPECT_EQ(at_key(7).text(23, 12, 37), "Rewrite HELP.TXT from HELP.DAT (Y/-)?");
    EXPECT_EQ(at_key(10).text(23, 14, 31), "Print Application Manual (Y/-)?");
    EXPECT_EQ(at_key(16).text(23, 1, 59),
              "BE SURE TO HAVE BACKED UP YOUR OLD HELP.DAT - Proceed (Y/-)");
    EXPECT_EQ(
        backend.tones,
        (std::vector<ToneRecord>{
            {200, 1}, {300, 2}, {200, 1}, {300, 2}, {200, 1}, {300, 2}}));  // none for option 6
    EXPECT_EQ(highlighted().back(), 2);
    EXPECT_FALSE(exists("help.bak"));
    EXPECT_EQ(std::filesystem::file_size(dir / "HELP.DAT"), help_dat_size);
    // 16 bytes is the length of the text written above, so HELP.TXT was not rewritten.
    EXPECT_EQ(std::filesystem::file_size(dir / "HELP.TXT"), 16u);
}

TEST_F(Menu, OptionsWithoutHelpDatReportTheMissingFile) {
    // Options 4 and 5 show the not-found line, cut to the 59 status columns, and time out on
    // kNoKey. Option 6 asks without tones, and its box then waits for space.
    run({kDown, kDown, kDown, kEnter, kNoKey,  // option 4
         kDown, kEnter, kNoKey,                // option 5
         kDown, kEnter, 'y', ' ',              // option 6: the box waits for a key
         'q'});
    const std::string not_found = "File HELP.DAT not found - use preceding option to create it";
    EXPECT_EQ(at_key(4).text(23, 1, 59), not_found.substr(0, 59));
    EXPECT_EQ(attrs(at_key(4), 23, 1, 59), std::vector<int>(59, 0x3C));
    EXPECT_EQ(at_key(7).text(23, 1, 59), not_found.substr(0, 59));
    EXPECT_EQ(at_key(10).text(23, 14, 31), "Print Application Manual (Y/-)?");
    const Screen& box = at_key(11);
    const std::string msg = "No help database found - use appropriate option to create it.";
    EXPECT_EQ(box.text(12, 8, static_cast<int>(msg.size())), msg);  // centred: column 38 - len/2
    EXPECT_EQ(box.at(12, 8).attr, 0x4F);
    EXPECT_EQ(backend.tones,
              (std::vector<ToneRecord>{{100, 1}, {100, 1}}));  // option 6 asks without tones
    // After the box closes, the menu is back on option 6.
    EXPECT_EQ(current(at_key(12)), 6);
}

TEST_F(Menu, TypeAheadIsClearedAfterANotFoundLine) {
    install_image();
    // The Down typed ahead while the not-found line waits is dropped, so the last frame is still
    // on option 4. The 0 is the not-found frame.
    backend.keys({kDown, kDown, kDown, kEnter, kNoKey});  // option 4, HELP.DAT missing
    backend.type_ahead({kDown});                          // discarded
    backend.keys({'q'});
    HLPUTIL(rt, {"FRAG=OFF"});
    EXPECT_EQ(highlighted(), (std::vector<int>{1, 2, 3, 4, 0, 4}));
}

TEST_F(Menu, TypeAheadIsKeptAfterARefusal) {
    install_image();
    // After a refusal, the typed-ahead Down is read by the menu and moves the highlight from 3 to
    // 4.
    backend.keys({kDown, kDown, kEnter, 'n'});  // option 3, refused
    backend.type_ahead({kDown});                // read by the menu
    backend.keys({'q'});
    HLPUTIL(rt, {"FRAG=OFF"});
    EXPECT_EQ(highlighted(), (std::vector<int>{1, 2, 3, 0, 3, 4}));
}

TEST_F(Menu, PathDirectoryHoldsTheHelpFiles) {
    // path=sub/ becomes HPATH, and a help text spelled Help.Txt in that directory is found and
    // compiled.
    write_file("sub/Help.Txt", "#$$Topic\r\n");
    run({kDown, kDown, kEnter, 'y', ' ', 'q'}, {"path=sub/"});
    EXPECT_EQ(rt.settings.HPATH, "sub/");
    const Screen& creating = at_key(4);
    EXPECT_EQ(creating.text(23, 22, 17), "Creating HELP.DAT");
    EXPECT_EQ(creating.at(23, 22).attr, 0xBF);  // W+*/BG
}

TEST_F(Menu, OptionTwoWithoutHelpDatRunsTheDefaultsEditorAndPutsTheMenuBack) {
    // Without HELP.DAT, option 2 goes straight into the defaults editor with no question or tone.
    // After Esc the frame equals the menu before Enter, and COLPAD.HLP exists.
    run({kDown, kEnter, kEsc, 'q'});
    EXPECT_EQ(at_key(2).text(11, 2, 20), " to select, <F3> swi");  // the editor, unasked
    EXPECT_EQ(at_key(2).text(1, 24, 14), " COLOUR CODES ");
    EXPECT_TRUE(backend.tones.empty());
    EXPECT_TRUE(at_key(3).cells == at_key(1).cells);
    EXPECT_EQ(highlighted().back(), 2);
    EXPECT_TRUE(exists("COLPAD.HLP"));
}

TEST_F(Menu, OptionFourRunsTheColourEditorOnHelpDatAndPutsTheMenuBack) {
    // The help is compiled and its tables closed first. Option 4 then shows its explanation, opens
    // the colour editor on the first topic, and closes HELP again after Esc.
    write_file("HELP.TXT", "#$$First topic\r\nfirst\r\nsecond\r\n");
    MAKEHELP(rt);
    areas.close_all();
    run({kDown, kDown, kDown, kEnter, kEsc, 'q'});
    EXPECT_EQ(at_key(3).text(23, 1, 59),
              "Colour HELP.DAT cell by cell; each change is saved at once ");
    EXPECT_EQ(at_key(4).text(10, 0, 19), "Activity: Scrolling");
    EXPECT_EQ(at_key(4).text(12, 0, 17), "►#$$First topic  ");
    EXPECT_EQ(at_key(4).text(14, 1, 6), "second");
    EXPECT_TRUE(at_key(5).cells == at_key(3).cells);
    EXPECT_EQ(highlighted().back(), 4);
    EXPECT_EQ(areas.SELECT("HELP"), 0) << "HELP.DAT is closed again";
}

TEST_F(Menu, OptionFourRefusesATableThatHoldsNoHelpText) {
    // A HELP.DAT with only a NAME field is refused with one error tone and is left closed.
    areas.create("HELP.DAT", {{"NAME", 'C', 10, 0}});
    areas.close_all();
    run({kDown, kDown, kDown, kEnter, kNoKey, 'q'});
    EXPECT_EQ(at_key(4).text(23, 1, 56),
              "HELP.DAT holds no help text - use option 3 to compile it");
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 1}}));
    EXPECT_EQ(areas.SELECT("HELP"), 0);
}

TEST_F(Menu, OwnHelpOpensOnItsContextKeyAndKeepsThePath) {
    // The program's own help, compiled here; the developer's help is elsewhere.
    std::string heading = "#$$About the program";
    // The heading is padded to 38 columns so that the context key h1v starts at column 39.
    heading.resize(38, ' ');
    write_file("HELP.TXT",
               "#$$First topic\r\nfirst\r\n" + heading + "h1v\r\nIt describes itself.\r\n");
    MAKEHELP(rt);
    // The compiled help becomes TIPSMITH.DAT, the program's own help, and HELP.TXT is removed.
    std::filesystem::rename(dir / "HELP.DAT", dir / "TIPSMITH.DAT");
    std::filesystem::remove(dir / "HELP.TXT");
    // Enter on option 1 opens the own help on the h1v topic, topic 2 of 2, even with path=sub/.
    // Afterwards HPATH keeps its value, and HLP_VAR and the topic index are left empty.
    run({kEnter, kEsc, 'q'}, {"path=sub/", "EXPLODE=OFF"});
    const Screen& page = at_key(1);
    EXPECT_EQ(page.text(4, 4, 17), "About the program");
    EXPECT_EQ(page.text(4, 55, 21), "Help Topic   2 of   2");
    EXPECT_EQ(page.text(6, 4, 20), "It describes itself.");
    EXPECT_EQ(at_key(2).text(2, 62, 16), " About Tipsmith ");  // the menu is back
    EXPECT_EQ(rt.settings.HPATH, "sub/");
    EXPECT_EQ(rt.HLP_VAR, "");
    EXPECT_TRUE(rt.index.TOPIC.empty());
    EXPECT_EQ(highlighted().back(), 1);
}

// F1 on an entry opens the own help on that entry's topic (key "opt" and
// its number), and the menu comes back as it was.
TEST_F(Menu, F1OpensTheOwnHelpOnTheHighlightedEntry) {
    // There are two topics, one keyed h1v opt1 and the other opt3, each key starting at column 39.
    std::string third = "#$$Making the help file", first = "#$$The program";
    third.resize(38, ' ');
    first.resize(38, ' ');
    write_file("HELP.TXT", first + "h1v opt1\r\none\r\n" + third + "opt3\r\nIt compiles.\r\n");
    MAKEHELP(rt);
    areas.close_all();
    std::filesystem::rename(dir / "HELP.DAT", dir / "TIPSMITH.DAT");
    std::filesystem::remove(dir / "HELP.TXT");
    // F1 on option 3 opens the topic keyed opt3, and Esc brings the menu back as it was.
    run({kDown, kDown, key::kF1, kEsc, 'q'}, {"EXPLODE=OFF"});
    EXPECT_EQ(at_key(3).text(4, 4, 22), "Making the help file  ");
    EXPECT_EQ(at_key(3).text(6, 4, 12), "It compiles.");
    EXPECT_EQ(at_key(4).text(4, 4, 22), at_key(2).text(4, 4, 22));  // the menu is back
    EXPECT_EQ(highlighted().back(), 3);
    EXPECT_EQ(rt.HLP_VAR, "");
    EXPECT_TRUE(rt.index.TOPIC.empty());
}

// Option 3 lists what compiled otherwise than it reads, each line with its
// reason, in a window that scrolls, keeps it in error.log, and leaves the
// menu as it was.
TEST_F(Menu, MakeHelpListsItsWarningsWithTheirReasonsAndLogsThem) {
    std::string text;
    for (int i = 1; i <= 15; ++i) text += "#$$Topic " + std::to_string(i) + "\r\nbody\r\n";
    write_file("HELP.TXT", text);
    ErrorHandlers handlers(rt);
    rt.errors = &handlers;
    // Ctrl-PgDn scrolls the warnings list to its end, and space closes it.
    run({kDown, kDown, kEnter, 'y', key::kCtrlPgDn, ' ', 'q'});
    // Frame 4 is "Creating HELP.DAT", presented while the compile runs.
    const Screen& list = at_key(5);
    EXPECT_EQ(list.text(1, 3, 51), " HELP.DAT created, 15 warnings (also in error.log) ");
    // Each warning wraps at 76 columns inside the window, and its continuation is indented three
    // spaces.
    EXPECT_EQ(list.text(2, 2, 76),
              testing::padded(" HELP.TXT line 1: heading \"Topic 1\" has no context key (columns "
                              "39 to 72",
                              76));
    EXPECT_EQ(list.text(3, 2, 76),
              testing::padded("   are blank): no field of the application opens it with F1", 76));
    EXPECT_EQ(list.text(20, 2, 20), " HELP.TXT line 19: h");
    EXPECT_EQ(list.text(23, 6, 48), "HELP.DAT created.  Press <Spacebar> to continue.");
    const Screen& last = at_key(6);  // scrolled to the end
    EXPECT_EQ(last.text(19, 2, 41), " HELP.TXT line 29: heading \"Topic 15\" has");
    EXPECT_EQ(last.text(20, 2, 15), "   are blank): ");
    for (int row = 1; row <= 22; ++row)  // the title screen is back under the window
        EXPECT_EQ(at_key(7).text(row, 0, 60), at_key(0).text(row, 0, 60)) << row;

    // error.log gets a Compile warnings entry, with each warning on one unwrapped line.
    const std::string log = testing::read_file(dir / "error.log");
    EXPECT_EQ(log.rfind("Tipsmith Compile warnings  ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\nHELP.TXT line 29: heading \"Topic 15\" has no context key (columns "
                       "39 to 72 are blank): no field of the application opens it with F1\r\n"),
              std::string::npos)
        << log;
}

struct MonoMenu : ShellFixture {
    // false selects the monochrome screen.
    MonoMenu() : ShellFixture(false) {}
};

// In monochrome the current label is 0 on 7 and the others are 15 on 0. The current option's frame
// is W/N, and it becomes blanks once the highlight leaves it.
TEST_F(MonoMenu, MonochromeColours) {
    install_image();
    backend.keys({kDown, 'q'});
    HLPUTIL(rt, {});
    ASSERT_EQ(backend.frames.size(), 2u);
    const Screen& first = backend.frames[0];
    EXPECT_EQ(attrs(first, 2, 62, 16), std::vector<int>(16, 0x70));  // 0 on 7
    EXPECT_EQ(attrs(first, 1, 61, 18), std::vector<int>(18, 0x07));  // W/N
    EXPECT_EQ(attrs(first, 23, 1, 59), std::vector<int>(59, 0x07));
    const Screen& second = backend.frames[1];
    EXPECT_EQ(second.text(1, 61, 18), std::string(18, ' '));          // OPTBOX is blanks
    EXPECT_EQ(attrs(second, 2, 62, 16), std::vector<int>(16, 0x0F));  // 15 on 0
    EXPECT_EQ(attrs(second, 4, 62, 16), std::vector<int>(16, 0x70));
}

}  // namespace
}  // namespace tipsmith
