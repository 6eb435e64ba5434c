#pragma once
// The help of one directory as the C interface and `tipsmith view` give it:
// the options a host sets, what the last call said, and the one way help is
// shown on any backend (the terminal, a window of an ncurses host, the
// scripted console of the tests).
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/backend.h"
#include "platform/console/screen.h"
#include "platform/tables/file_names.h"
#include "runtime/runtime.h"

namespace tipsmith {

// The four outcomes of <tipsmith/help.h>, with the same numbers.
enum class HelpOutcome : int { kShown = 0, kMenu = 1, kNoHelp = 2, kError = -1 };

// The most a heading line holds of context keys (its columns 39 to 72).
constexpr std::size_t kMaxContext = 34;

class HelpSession {
  public:
    // `help_dir` with or without its "/"; nullptr is refused when help is asked for.
    explicit HelpSession(const char* help_dir);

    // An option as on the command line (help.h lists them). 0, or -1 with
    // error() naming the option or the value.
    int option(std::string_view name, std::string_view value);
    // Topics of the database now: the index is read again when HELP.DAT has
    // changed since it was last read. 0 when there is none.
    int topics();

    // Whether help can be shown for `context`: nothing when it can, else the
    // outcome to give (error() says why). Reads no more than the file system.
    std::optional<HelpOutcome> check(const char* context);
    // Shows help for `context` on `backend` as F1 shows it, over `under`
    // (the host's screen; blank cells when null), until the user leaves.
    // Catches every failure: the outcome says what happened.
    HelpOutcome show_on(Backend& backend, const char* context, const Screen* under = nullptr);
    // Sets error() and gives kError.
    HelpOutcome fail(std::string why);

    const std::string& error() const { return error_; }
    const std::string& topic() const { return topic_; }
    const Settings& settings() const { return settings_; }
    void clear_error() { error_.clear(); }

  private:
    HelpOutcome show_checked(Backend& backend, const std::string& context, const Screen* under);
    void read_index(const std::string& db, const FileIdentity& now);
    int topics_of(const std::string& db);  // topics() of HELP.DAT resolved

    Settings settings_;
    std::string dir_;  // as given, for messages
    bool dir_null_;
    std::string dir_problem_;  // why the directory cannot hold help; "" when it can
    std::string error_;
    std::string topic_;
    int topics_ = 0;
    FileIdentity indexed_;     // the HELP.DAT topics_ was read from
    std::string index_error_;  // why it could not be read; "" when it could
    TopicIndex shown_index_;   // the whole index as help last read it
    std::string db_path_;      // HELP.DAT as check() resolved it
    // The palette's display state as help last read it, and the file it came from.
    DisplayState shown_display_;
    FileIdentity palette_;
    bool display_read_ = false;
    bool indexed_once_ = false;
};

// The words of a SystemError for a host: what failed and why.
std::string describe(const SystemError& e);

}  // namespace tipsmith
