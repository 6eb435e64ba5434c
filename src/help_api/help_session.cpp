/*
 * Holds one help directory's state across calls: the settings that option() sets, the last error
 * and shown topic, and caches of the topic count, the full topic index and the palette's display
 * state, each tied to the FileIdentity of the file it came from. check() looks at the directory,
 * the context length and HELP.DAT, and gives an outcome only when help must not run. show_on()
 * runs check() itself, then show_checked(), which builds a fresh HelpRun for each showing, fills
 * it from the caches or by reading, and runs HELP. Viewer failures arrive through RecordingRouter,
 * and exceptions are turned into kError by show_on().
 */
#include "help_api/help_session.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include "help_database/index_record.h"
#include "palette/palette.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/system_error.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/table_errors.h"
#include "platform/tables/work_areas.h"
#include "runtime/command_line.h"
#include "viewer/help_entry.h"
#include "viewer/topic_index.h"

namespace tipsmith {
namespace {

// Keeps the first failure the viewer reports and gives every failure back
// to its caller: a host is told in words, never asked to retry.
class RecordingRouter final : public ErrorRouter {
  public:
    // Only the first failure's words are kept, so later failures in the same run do not overwrite
    // the one reported first.
    bool handle(const SystemError& e) override {
        if (!failed) {
            failed = true;
            words = describe(e);
        }
        // Returning false hands every failure back to the viewer's caller instead of asking to
        // retry.
        return false;
    }
    bool failed = false;
    std::string words;
};

// A run of the viewer's procedures on `backend` with the session's settings
// and a router that records.
struct HelpRun {
    // Members are built in declaration order, so con and areas exist before rt is given them, and
    // router is set in the body once every member is built; a new HelpRun per showing carries no
    // console or work-area state from one call to the next.
    HelpRun(Backend& backend, const Settings& settings) : con(backend), rt(con, areas) {
        rt.settings = settings;
        rt.errors = &router;
    }
    Console con;
    WorkAreas areas;
    Runtime rt;
    RecordingRouter router;
};

std::string upper(std::string_view s) {
    std::string out(s);
    // Each byte goes through unsigned char so toupper never receives a negative value for bytes
    // above 127.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(' ');
    // An empty or all-blank string gives "".
    if (first == std::string::npos) return {};
    // Only spaces are stripped: "  AB C  " has first 2 and last 5, so substr(2, 4) gives "AB C".
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Why `dir` cannot hold help, "" when it can.
std::string directory_problem(const char* dir) {
    // A null directory has its own message, so it is told apart from an empty one, which means the
    // current directory.
    if (dir == nullptr) return "no help directory was given (NULL)";
    const std::string d = dir;
    if (d.empty()) return {};  // the current directory
    if (!is_directory(d)) {
        // A path that is not a directory but is found by FILE is reported as a file, not as
        // missing.
        if (FILE(d)) return "the help directory \"" + d + "\" is a file, not a directory";
        return "the help directory \"" + d + "\" does not exist";
    }
    // The resolved path needs both read and search permission, and errno from access supplies the
    // reason text.
    if (::access(resolve_path(d).c_str(), R_OK | X_OK) != 0)
        return "the help directory \"" + d + "\" cannot be read (" + std::strerror(errno) + ")";
    return {};
}

// ON/OFF in any case, as the command line writes them.
std::optional<bool> on_off(std::string_view value) {
    // Any other word, such as "1" or "YES", gives nullopt, which option() reports as a bad value.
    const std::string v = upper(value);
    if (v == "ON") return true;
    if (v == "OFF") return false;
    return std::nullopt;
}

// A whole number of at least 0, as EXPLINCR and EXPLSPEED take.
std::optional<double> count(std::string_view value) {
    // Only one to six digits pass, so signs, spaces, decimal points and longer values are refused
    // before number_at_start reads them: "250" passes, "-1", "2.5" and "1234567" do not.
    if (value.empty() || value.size() > 6) return std::nullopt;
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return number_at_start(value);
}

}  // namespace

std::string describe(const SystemError& e) {
    std::string out = e.info;
    // An "open error" that names a file in d1 is reworded as "cannot open" plus that file's base
    // name; a nonzero os_error then adds its strerror text in parentheses.
    if (e.info == "open error" && !e.d1.empty()) out = "cannot open " + tables::base_name(e.d1);
    if (e.os_error != 0) out += std::string(" (") + std::strerror(e.os_error) + ")";
    return out;
}

// A null and an empty directory both leave dir_ as "", but dir_null_ keeps them apart, because
// only null is refused by check().
HelpSession::HelpSession(const char* help_dir)
    : dir_(help_dir ? help_dir : ""),
      dir_null_(help_dir == nullptr),
      dir_problem_(directory_problem(help_dir)) {
    settings_.HPATH = dir_;
    // A trailing '/' is added unless HPATH already ends in '/' or '\\' or is empty, so "help"
    // becomes "help/" and "" stays the current directory.
    if (!dir_.empty() && dir_.back() != '/' && dir_.back() != '\\') settings_.HPATH += '/';
    // The index is read only for a usable directory; topics() sets error_ to any index problem, so
    // error() reports it straight after construction.
    if (dir_problem_.empty()) topics();
    if (!dir_problem_.empty()) error_ = dir_problem_;
}

HelpOutcome HelpSession::fail(std::string why) {
    error_ = std::move(why);
    return HelpOutcome::kError;
}

int HelpSession::option(std::string_view name, std::string_view value) {
    // Cleared first, so a successful call leaves error() empty.
    error_.clear();
    const std::string n = upper(name);
    auto bad_value = [&](std::string_view wanted) {
        error_ = "bad value \"" + std::string(value) + "\" for option " + n + " (" +
                 std::string(wanted) + ")";
        return -1;
    };
    // The conditional picks which settings_ member is bound as the lvalue, and the ON/OFF result
    // is assigned to it.
    if (n == "MONO" || n == "EXPLODE" || n == "SHADOW" || n == "MOUSE") {
        const std::optional<bool> on = on_off(value);
        if (!on) return bad_value("ON or OFF");
        (n == "MONO"      ? settings_.MONO
         : n == "EXPLODE" ? settings_.EXPLODE
         : n == "SHADOW"  ? settings_.SHADOW
                          : settings_.MOUSE) = *on;
        return 0;
    }
    if (n == "EXPLINCR" || n == "EXPLSPEED") {
        const std::optional<double> c = count(value);
        if (!c) return bad_value("a whole number from 0");
        // Held as the command line holds them, so a window opens within about a second.
        if (n == "EXPLINCR")
            settings_.EXPL_IN = *c > 0 ? std::max(*c, kMinExplodeStep) : 0;
        else
            settings_.EXPL_DL = std::min(*c, kMaxExplodeDelay);
        return 0;
    }
    if (n == "CHARSET") {
        const std::string v = upper(value);
        if (v == "AUTO")
            settings_.CHARSET = Charset::AUTO;
        else if (v == "UTF8" || v == "UTF-8")
            settings_.CHARSET = Charset::UTF8;
        else if (v == "CP437" || v == "437")
            settings_.CHARSET = Charset::CP437;
        else
            return bad_value("AUTO, UTF8 or CP437");
        return 0;
    }
    // An unknown name is quoted as given, not upper-cased; on every -1 path settings_ is left
    // unchanged.
    error_ = "unknown option \"" + std::string(name) +
             "\" (MONO, EXPLODE, EXPLINCR, EXPLSPEED, SHADOW, MOUSE or CHARSET)";
    return -1;
}

int HelpSession::topics() {
    // An unusable directory gives 0 without touching the file system; check() clears dir_problem_
    // once it finds HELP.DAT, so such a directory is counted after that.
    if (!dir_problem_.empty()) return 0;
    return topics_of(resolve_path(settings_.HPATH + "help.dat"));
}

// The index is read on the first call and again whenever the file's identity differs from the one
// last read; otherwise the cached count is given. error_ always takes index_error_, so a good
// index clears an earlier error.
int HelpSession::topics_of(const std::string& db) {
    const FileIdentity now = file_identity(db);
    if (!indexed_once_ || now != indexed_) read_index(db, now);
    error_ = index_error_;
    return topics_;
}

// Only the counts of record 1 are read: the topic names wait for help.
void HelpSession::read_index(const std::string& db, const FileIdentity& now) {
    // The identity and the read flag are set first, so a missing HELP.DAT is cached as 0 topics
    // with no error until its identity changes.
    indexed_once_ = true;
    indexed_ = now;
    topics_ = 0;
    index_error_.clear();
    if (!FILE(db)) return;
    try {
        DbfFile file = DbfFile::open(resolve_path(db), OpenMode::ReadOnly);
        const int text = file.field_index("TEXT");
        if (text < 0 || file.record_count() == 0) {
            index_error_ = "HELP.DAT: not a help database (no TEXT field or no records)";
            return;
        }
        const RecordField& f = file.fields()[static_cast<std::size_t>(text)];
        // Only record 1's TEXT field is sliced out, by the field's offset and length.
        const std::string_view first = file.read(1).substr(static_cast<std::size_t>(f.offset),
                                                           static_cast<std::size_t>(f.len));
        // A negative count from the record is held as 0.
        topics_ = std::max(read_index_counts(first).NO_TOPICS, 0);
        // The identity is taken again from the file actually opened, so the cache is keyed to what
        // was read.
        indexed_ = file.identity();
    } catch (const SystemError& e) {
        // A network error with EWOULDBLOCK or no os_error is reported as a lock; any other
        // SystemError is described, and stays cached until the file's identity changes.
        index_error_ = e.neterr && (e.os_error == EWOULDBLOCK || e.os_error == 0)
                           ? "HELP.DAT is in use by another program"
                           : describe(e);
        if (e.neterr) indexed_once_ = false;  // asked again next time
    } catch (const std::exception& e) {
        index_error_ = e.what();
        // Any other exception gives its what() text and is not cached, so the next call reads
        // again.
        indexed_once_ = false;
    }
}

std::optional<HelpOutcome> HelpSession::check(const char* context) {
    // Error and topic are cleared so both describe this call only.
    error_.clear();
    topic_.clear();
    if (dir_null_) return fail(dir_problem_);
    // A null context passes; a 35-character one is refused with kError before any file is looked
    // at.
    if (context != nullptr && std::strlen(context) > kMaxContext)
        return fail("the context is longer than the " + std::to_string(kMaxContext) +
                    " characters a heading line holds");
    // A HELP.DAT found says the directory is fine; only its absence asks why.
    db_path_ = resolve_path(settings_.HPATH + "help.dat");
    dir_problem_.clear();
    if (!FILE(db_path_)) {
        dir_problem_ = directory_problem(dir_.c_str());
        if (!dir_problem_.empty()) return fail(dir_problem_);
        // The directory is usable but holds no HELP.DAT: kNoHelp with the reason, "." naming an
        // empty directory.
        error_ = "no HELP.DAT in the help directory \"" + (dir_.empty() ? "." : dir_) + "\"";
        return HelpOutcome::kNoHelp;
    }
    topics_of(db_path_);
    // An unreadable database becomes kError here, before the routes open a terminal or curses
    // backend.
    if (!error_.empty()) return HelpOutcome::kError;
    return std::nullopt;
}

HelpOutcome HelpSession::show_on(Backend& backend, const char* context, const Screen* under) {
    try {
        // check() runs again here, so a caller that opens a backend without calling check() gets
        // the same refusals; a null context is shown as an empty one.
        if (std::optional<HelpOutcome> refused = check(context)) return *refused;
        return show_checked(backend, context ? context : "", under);
    } catch (const SystemError& e) {
        return fail(describe(e));
    } catch (const NeedsTerminal&) {
        return fail("help asked a question and there is no terminal to answer it");
    } catch (const ProgramExit&) {
        return fail("the terminal went away while help was shown");
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("an unexpected failure inside help");
    }
}

HelpOutcome HelpSession::show_checked(Backend& backend, const std::string& context,
                                      const Screen* under) {
    HelpRun run(backend, settings_);
    // The host's cells are copied into the console so help is drawn over them.
    if (under != nullptr) run.con.screen() = *under;
    // The palette as F1 loads it, but writing nothing (no palette file made,
    // HELP.DAT never re-tagged): a host's help directory may be read-only.
    const FileIdentity palette = file_identity(settings_.HPATH + "palette.hlp");
    // The palette is read on the first showing and whenever palette.hlp's identity changes;
    // otherwise the cached display state is reused.
    if (!display_read_ || palette != palette_) {
        read_display_state(run.rt);
        shown_display_ = run.rt.display;
        palette_ = palette;
        display_read_ = true;
    } else {
        run.rt.display = shown_display_;
    }
    // Applied after the display state is settled, whether it was read or cached.
    apply_mono(run.rt);
    // The topic names are read once for as long as HELP.DAT stays the same
    // file; help itself reloads them when it finds the file changed.
    if (shown_index_.source != file_identity(db_path_) || shown_index_.TOPIC.empty()) {
        if (!read_topic_index(run.rt) || run.router.failed)
            return fail(run.router.failed ? run.router.words
                                          : "help was given up: HELP.DAT is held");
    } else {
        run.rt.index = std::move(shown_index_);
    }

    run.rt.HLP_VAR = context;
    HELP(run.rt);
    shown_index_ = std::move(run.rt.index);
    // topic_ is set before the failure checks, so topic() names the last topic even when kError is
    // given.
    topic_ = trimmed(run.rt.help_shown.topic);
    if (run.router.failed) return fail(run.router.words);
    if (!run.rt.help_shown.opened) return fail("help was given up: HELP.DAT is held");
    // kShown when the run reports context_held, otherwise kMenu.
    return run.rt.help_shown.context_held ? HelpOutcome::kShown : HelpOutcome::kMenu;
}

}  // namespace tipsmith
