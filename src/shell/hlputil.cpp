/*
 * Starts and ends the program. start_up puts the settings back to their defaults, reads the
 * command-line options, sets the console switches, and shows the title image with the version. It
 * then loads the topic index when help.dat is found. HLPUTIL runs start_up, the main menu and
 * finish, in that order.
 */
#include "shell/hlputil.h"

#include "palette/palette.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "shell/main_menu.h"
#include "shell/title_screen.h"
#include "shell/version.h"
#include "viewer/host.h"

namespace tipsmith {

Started start_up(Runtime& rt, CommandLine& line) {
    Settings& s = rt.settings;
    // What the environment says, set by whoever made the runtime, stays.
    const bool utf8_locale = s.utf8_locale;
    // Each run starts from default settings. utf8_locale, read just above, is put back straight
    // after, so only the environment's value outlives the reset.
    s = Settings{};
    s.utf8_locale = utf8_locale;
    s.MONO = !rt.con.ISCOLOR();
    read_options(line, s);

    Console& con = rt.con;
    con.clear_screen();
    con.set_status_display(false);
    con.set_menu_wrap(true);
    rt.areas.set_deleted_hidden(true);
    con.set_cursor_setting(false);

    Started started;
    started.OPENSCREEN = OPENING(rt);
    // SETCOLOR returns the colour in force, so the version is written in bright white and the
    // previous colour is restored.
    const std::string old = con.SETCOLOR("W+/N");
    con.say(20, 72, program_version());
    con.SETCOLOR(old);

    rt.index = TopicIndex{};
    rt.HLP_VAR.clear();

    // When no help.dat is found, HLP_READ stays false and MainMenu::run loads the index on a later
    // pass, once the file exists.
    if (FILE(s.HPATH + "help.dat")) {
        LDHELPMU(rt, false);
        started.HLP_READ = true;
    } else
        DISKATTRIB(rt, RW::kRead, false);
    return started;
}

void finish(Runtime& rt) {
    rt.con.SETCOLOR("");
    rt.con.clear_screen();
    rt.con.clear_typeahead();
    rt.con.set_cursor_setting(true);
}

void HLPUTIL(Runtime& rt, const std::vector<std::string>& words) {
    ProcScope proc(rt, "HLPUTIL");
    CommandLine line = CommandLine::from_words(words);
    Started started = start_up(rt, line);
    MainMenu menu(rt, started.HLP_READ, std::move(started.OPENSCREEN));
    menu.run();
    finish(rt);
}

}  // namespace tipsmith
