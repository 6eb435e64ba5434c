#include "shell/main_menu.h"

#include <ctime>

#include "cells/screen_primitives.h"
#include "colours/colour_editor.h"
#include "colours/defaults_editor.h"
#include "colours/help_lines.h"
#include "helpdb/compiler.h"
#include "helpdb/help_jobs.h"
#include "helpdb/text_writer.h"
#include "manual/printhelp.h"
#include "platform/console/keys.h"
#include "platform/tables/beside_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/generations.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/saved_rect.h"
#include "screen_kit/window_effects.h"
#include "shell/mke_errmsg.h"
#include "shell/warning_list.h"
#include "viewer/help_entry.h"
#include "viewer/own_help.h"
#include "viewer/topic_index.h"

namespace tipsmith {

namespace {

constexpr MainMenu::After kClear = MainMenu::After::kClearTypeahead;
constexpr MainMenu::After kKeep = MainMenu::After::kKeepTypeahead;

constexpr int kStatusRow = 23;
constexpr int kStatusWidth = 59;

constexpr ColourPair kStatusColour{"W+/BG", "W/N"};
constexpr ColourPair kCreatingColour{"W+*/BG", "W/N"};
constexpr ColourPair kErrorColour{"R+/BG", "W/N"};
// The current option: its frame, then its label recoloured.
constexpr ColourPair kCurrentFrameColour{"GR+/N", "W/N"};
constexpr FgBgPair kCurrentLabel{{15, 3}, {0, 7}};
// The option just left.
constexpr ColourPair kLeftFrameColour{"N+/N", "W/N"};
constexpr FgBgPair kLeftLabel{{15, 4}, {15, 0}};

constexpr std::string_view kNotFound =
    "File HELP.DAT not found - use preceding option to create it";

// The counters of "Writing HELP.TXT record        of" on the status line,
// picture "99,999" in the colour in force: the total at column 43, the
// record at column 33. A count shows only when the console presents, so
// every 256th is presented; the last is written for a failure report to
// show it.
Progress rewrite_counter(Console& con) {
    constexpr long kPresentStep = 256;
    return [&con, last = 0L](long done, long total) mutable {
        const bool repeated = done == last;
        last = done;
        if (done == 0) {
            con.say_picture(kStatusRow, 43, static_cast<double>(total), "99,999");
            con.present();
        } else if (repeated || done % kPresentStep == 0) {
            con.say_picture(kStatusRow, 33, static_cast<double>(done), "99,999");
            if (!repeated) con.present();
        }
    };
}

// The compile's warnings as sentences, in line order.
std::vector<std::string> compile_warnings(const TextReading& reading) {
    std::vector<std::string> out;
    if (reading.no_topic)
        out.push_back(
            "HELP.TXT has no topic heading (a line beginning \"#$$\"): no line of it "
            "can be shown");
    for (const ReadNotice& n : reading.notices) out.push_back(describe(n));
    return out;
}

// Keeps a value for the duration of a scope and puts it back on every way out.
template <class T>
class Restore {
  public:
    explicit Restore(T& ref) : ref_(ref), saved_(ref) {}
    ~Restore() { ref_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

  private:
    T& ref_;
    T saved_;
};

// A line of its own just above the status line, for as long as it lives
// (what was under it comes back): a warning over a question, or what a step
// kept. Nothing when the text is empty.
class WarningLine {
  public:
    WarningLine(Runtime& rt, std::string_view text, const ColourPair& colour = kErrorColour)
        : rt_(rt) {
        if (text.empty()) return;
        under_ = rt_.con.SAVESCREEN(kWarningRow, 0, kWarningRow, kStatusWidth);
        const std::string old = rt_.con.SETCOLOR(colour.pick(rt_));
        const std::string line(text.substr(0, kStatusWidth));
        std::string field(kStatusWidth, ' ');
        field.replace((kStatusWidth - line.size()) / 2, line.size(), line);
        rt_.con.say(kWarningRow, 1, field);
        rt_.con.SETCOLOR(old);
    }
    ~WarningLine() { clear(); }
    WarningLine(const WarningLine&) = delete;
    WarningLine& operator=(const WarningLine&) = delete;

    void clear() {
        if (under_.empty()) return;
        rt_.con.RESTSCREEN(kWarningRow, 0, kWarningRow, kStatusWidth, under_);
        under_.clear();
    }

  private:
    static constexpr int kWarningRow = kStatusRow - 1;
    Runtime& rt_;
    std::string under_;
};

}  // namespace

// Option 1: the program's own help, opened on the topic with context key "h1v".
MainMenu::After MainMenu::option_own_help() {
    rt_.areas.close_all();
    rt_.index.TOPIC.clear();
    {
        // HPATH comes back however the help ends.
        Restore keep_path(rt_.settings.HPATH);
        rt_.settings.HPATH.clear();
        LDHELPMU(rt_, true);
        rt_.HLP_VAR = "h1v";
        HELP(rt_, "DEMO", 0, "");
    }
    rt_.HLP_VAR.clear();
    rt_.index.TOPIC.clear();
    if (HLP_READ) LDHELPMU(rt_, false);
    return kClear;
}

// Option 2: the display-defaults editor.
MainMenu::After MainMenu::option_set_defaults() {
    if (FILE(help_file("HELP.DAT")) &&
        !ask(1, "BE SURE TO HAVE BACKED UP YOUR OLD HELP.DAT - Proceed (Y/-)", true))
        return kKeep;
    SavedRect screen(rt_.con);
    SETDEFS(rt_);
    return kClear;
}

// Option 3: compile HELP.TXT into HELP.DAT.
MainMenu::After MainMenu::option_make_help() {
    blank_status();
    // What compiling would lose is said above the question, which stays.
    WarningLine warning(rt_, dat_has_unwritten_changes(rt_) ? kUnwrittenChanges : "");
    if (!ask(19, "Create HELP.DAT (Y/-)?", true)) return kKeep;
    warning.clear();
    if (!FILE(help_file("help.txt"))) {
        missing_file(19, "No help text file found");
        return kKeep;
    }
    blank_status();
    rt_.con.SETCOLOR(kCreatingColour.pick(rt_));
    rt_.con.say(kStatusRow, 22, "Creating HELP.DAT");
    rt_.con.present();
    // Another process's hold on HELP.DAT is waited for as the help waits.
    HelpJob job;
    job.wait_for_holder = true;
    CompileOutcome made;
    {
        // A full disk leaves HELP.DAT as it was: reported, and the menu goes on.
        FailedWritesReturn carry_on(rt_);
        made = compile_help(rt_, job);
    }
    if (!made.ran) return kClear;  // the handlers have reported it; nothing was replaced
    if (!made.refused.empty()) {
        // Too big for the index: HELP.DAT is as it was.
        blank_status();
        rt_.con.SETCOLOR(kErrorColour.pick(rt_));
        rt_.con.say(kStatusRow, 1, made.refused);
        rt_.con.TONE(100, 1);
        rt_.con.INKEY(0);
        return kClear;
    }
    rt_.index.TOPIC.clear();
    LDHELPMU(rt_, false);
    const TextReading& reading = made.reading;
    rt_.con.SETCOLOR(kStatusColour.pick(rt_));
    if (reading.utf8)
        rt_.con.say(kStatusRow, 1, "HELP.DAT created from UTF-8.  Press <Spacebar> to continue.");
    else
        rt_.con.say(kStatusRow, 6, "HELP.DAT created.  Press <Spacebar> to continue.");
    // What compiled otherwise than it reads is listed over the menu, each
    // line with its reason, and kept in error.log.
    WarningLine kept(rt_, tables::kept_note(made.kept), kStatusColour);
    const std::vector<std::string> warnings = compile_warnings(reading);
    if (warnings.empty()) {
        rt_.con.INKEY(0);
        return kClear;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const bool logged = rt_.errors != nullptr &&
                        rt_.errors->note(notes_report("Compile warnings", local, warnings));
    const std::string count =
        std::to_string(warnings.size()) + (warnings.size() == 1 ? " warning" : " warnings");
    show_warning_list(rt_, " HELP.DAT created, " + count + (logged ? " (also in error.log) " : " "),
                      warnings);
    return kClear;
}

// Option 4: the colour editor, on HELP.DAT from its first line.
MainMenu::After MainMenu::option_edit_colours() {
    if (!FILE(help_file("help.dat"))) {
        missing_file(1, kNotFound);
        return kClear;
    }
    WorkAreas& areas = rt_.areas;
    long first = 0;
    const bool opened = with_help_file(rt_, [&] { first = open_help_lines(rt_); });
    if (opened && first == 0) {
        areas.close();
        missing_file(1, "HELP.DAT holds no help text - use option 3 to compile it");
        return kClear;
    }
    if (!opened) {
        if (areas.in_use()) areas.close();
        return kKeep;
    }
    // The editor changes HELP.DAT in place from its first key on: what it
    // holds now is kept, a copy of its own, before the editor starts.
    const std::string dat = resolve_path(help_file("help.dat"));
    if (!rt_.guarded([&] { tables::keep_generation_copy(dat); })) {
        areas.close();
        return kClear;
    }
    FIRST_REC = first;
    SavedRect screen(rt_.con);
    rt_.con.SETCOLOR("");
    rt_.con.clear_screen();
    EDITHELP(rt_, FIRST_REC, OPENSCREEN);
    if (areas.select("HELP")) areas.close();
    rt_.con.SETCOLOR("");
    return kKeep;
}

// Option 5: write HELP.TXT back from HELP.DAT.
MainMenu::After MainMenu::option_rewrite_text() {
    if (!FILE(help_file("help.dat"))) {
        missing_file(1, kNotFound);
        return kClear;
    }
    blank_status();
    WarningLine warning(rt_, text_has_uncompiled_changes(rt_) ? kUncompiledChanges : "");
    if (!ask(12, "Rewrite HELP.TXT from HELP.DAT (Y/-)?", true)) return kKeep;
    warning.clear();
    blank_status();
    rt_.con.say(kStatusRow, 9, "Writing HELP.TXT record        of");
    HelpJob job;
    job.wait_for_holder = true;
    job.progress = rewrite_counter(rt_.con);
    RewriteOutcome rewritten;
    {
        // A full disk leaves HELP.TXT as it was: reported, and the menu goes on.
        FailedWritesReturn carry_on(rt_);
        rewritten = rewrite_help(rt_, job);
    }
    if (!rewritten.ran) return kClear;
    const RewriteResult& result = rewritten.result;
    blank_status();
    // Lines whose colours or characters a text line cannot carry are named.
    if (const std::string lost = status_summary(result); !lost.empty()) {
        rt_.con.SETCOLOR(kErrorColour.pick(rt_));
        rt_.con.say(kStatusRow, 1, lost);
    } else if (result.left_out > 0) {
        // Lines before the first heading are not written back; help.bak keeps them.
        rt_.con.say(kStatusRow, 1,
                    "Rewritten; " + std::to_string(result.left_out) +
                        " lines before the first topic left out (in help.bak)");
    } else if (result.utf8) {
        rt_.con.say(kStatusRow, 1, "HELP.TXT rewritten in UTF-8.  Press <Spacebar> to continue.");
    } else {
        rt_.con.say(kStatusRow, 6, "HELP.TXT rewritten.  Press <Spacebar> to continue.");
    }
    WarningLine kept(rt_, tables::kept_note(result.kept), kStatusColour);
    rt_.con.INKEY(0);
    return kClear;
}

// Option 6: print the application manual.
MainMenu::After MainMenu::option_print_manual() {
    blank_status();
    if (!ask(14, "Print Application Manual (Y/-)?", false)) return kKeep;
    if (FILE(help_file("help.dat"))) {
        PRINTHELP(rt_);
        if (rt_.areas.in_use()) rt_.areas.close();
    } else {
        FLASH(rt_, "No help database found - use appropriate option to create it.", true);
    }
    return kClear;
}

MainMenu::MainMenu(Runtime& rt, bool hlp_read, std::string OPENSCREEN)
    : rt_(rt), HLP_READ(hlp_read), OPENSCREEN(std::move(OPENSCREEN)), keys_(key_table()) {}

// Up and Down move round the seven options; Enter chooses the current one,
// "Q" Quit, F1 explains the current one.
ScreenKeys<MainMenu::Mode> MainMenu::key_table() {
    const Mode m = Mode::kMenu;
    auto quit = [this] { CHOICE = 7; };
    return ScreenKeys<Mode>({
        {m, key::kDown, [this] { FST_CHOICE = FST_CHOICE == 13 ? 1 : FST_CHOICE + 2; }},
        {m, key::kUp, [this] { FST_CHOICE = FST_CHOICE == 1 ? 13 : FST_CHOICE - 2; }},
        {m, key::kEnter, [this] { CHOICE = FST_CHOICE / 2 + 1; }},
        // The own help on the highlighted entry's topic (keys opt1 to opt7).
        {m, key::kF1, [this] { show_own_help(rt_, "opt" + std::to_string(FST_CHOICE / 2 + 1)); }},
        {m, 'Q', quit},
        {m, 'q', quit},
    });
}

std::string MainMenu::help_file(std::string_view name) const {
    return rt_.settings.HPATH + std::string(name);
}

void MainMenu::blank_status() {
    rt_.con.SETCOLOR(kStatusColour.pick(rt_));
    rt_.con.say(kStatusRow, 1, std::string(kStatusWidth, ' '));
}

bool MainMenu::ask(int col, std::string_view question, bool tones) {
    rt_.con.SETCOLOR(kStatusColour.pick(rt_));
    rt_.con.say(kStatusRow, col, question);
    if (tones) {
        rt_.con.TONE(200, 1);
        rt_.con.TONE(300, 2);
    }
    const int key = rt_.con.INKEY(0);
    return key == 'Y' || key == 'y';
}

void MainMenu::missing_file(int col, std::string_view text) {
    rt_.con.SETCOLOR(kErrorColour.pick(rt_));
    rt_.con.say(kStatusRow, col, text);
    rt_.con.TONE(100, 1);
    rt_.con.INKEY(1);
}

void MainMenu::report_owner_notices() {
    const std::vector<std::string> notices = tables::take_owner_notices();
    if (notices.empty()) return;
    std::string text = notices.front();
    for (std::size_t i = 1; i < notices.size(); ++i) text += "; " + notices[i];
    SavedRect row0(rt_.con, 0, 0, 0, kCols - 1);
    rt_.con.SETCOLOR(kErrorColour.pick(rt_));
    rt_.con.clear_eol(0, 0);
    rt_.con.say(0, 0, text.substr(0, kCols));
    rt_.con.TONE(100, 1);
    rt_.con.INKEY(0);
}

int MainMenu::select() {
    Console& con = rt_.con;
    const FgBg current = kCurrentLabel.pick(rt_);
    const FgBg left = kLeftLabel.pick(rt_);
    for (;;) {
        const int option = FST_CHOICE / 2 + 1;
        const std::string_view prompt = kMainMenuOptions[option - 1].prompt;
        std::string field(kStatusWidth, ' ');
        const int pos = std::max(1, static_cast<int>(29 - prompt.size() / 2.0));
        field.replace(pos - 1, std::min(prompt.size(), field.size() - (pos - 1)), prompt);
        con.SETCOLOR(kStatusColour.pick(rt_));
        con.say(kStatusRow, 1, field);

        con.SETCOLOR(kCurrentFrameColour.pick(rt_));
        con.box(FST_CHOICE, 61, FST_CHOICE + 2, 78, frames::kSingle);
        CHGATTR(con, FST_CHOICE + 1, 62, FST_CHOICE + 1, 77, current.fg, current.bg);

        const int UP_DOWN = con.INKEY(0);

        con.SETCOLOR(kLeftFrameColour.pick(rt_));
        con.box(FST_CHOICE, 61, FST_CHOICE + 2, 78, frames::option_box(rt_.settings.MONO));
        CHGATTR(con, FST_CHOICE + 1, 62, FST_CHOICE + 1, 77, left.fg, left.bg);

        CHOICE = 0;
        keys_.act(Mode::kMenu, UP_DOWN);
        if (CHOICE != 0) return CHOICE;
    }
}

void MainMenu::run() {
    for (;;) {
        if (!HLP_READ && FILE(help_file("help.dat"))) {
            LDHELPMU(rt_, false);
            HLP_READ = true;
        }

        const auto handler = kMainMenuOptions[select() - 1].handler;
        if (handler == nullptr) return;
        const After after = (this->*handler)();
        report_owner_notices();
        if (after == kClear) rt_.con.clear_typeahead();
    }
}

}  // namespace tipsmith
