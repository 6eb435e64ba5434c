#ifndef TIPSMITH_HELP_HPP
#define TIPSMITH_HELP_HPP
// The C interface of <tipsmith/help.h> for a C++ host (C++17 or later), in
// one class. Header only, over the C functions: no C++ ABI ties to the
// library.
//
//   tipsmith::Help help("/usr/share/myapp/help");
//   switch (help.show_curses("CUST_ID")) {       // or help.show(...) without curses
//       case tipsmith::Help::Outcome::kError: report(help.error()); break;
//       default: break;                           // kShown, kMenu, kNoHelp
//   }
//
// Hosts written on the Tipsmith console (<tipsmith/viewer.h>) keep binding
// F1 as that header says; this class is for every other host.
#include <new>
#include <string>
#include <utility>

#include <tipsmith/help.h>

namespace tipsmith {

class Help {
  public:
    enum class Outcome : int {
        kShown = TIPSMITH_SHOWN,
        kMenu = TIPSMITH_MENU,
        kNoHelp = TIPSMITH_NO_HELP,
        kError = TIPSMITH_ERROR,
    };

    // The help of a directory (see tipsmith_help_open); throws std::bad_alloc
    // only when out of memory: a directory that cannot hold help is told by
    // error() and by the outcome of show().
    explicit Help(const std::string& help_dir) : h_(tipsmith_help_open(help_dir.c_str())) {
        if (h_ == nullptr) throw std::bad_alloc();
    }
    ~Help() { tipsmith_help_close(h_); }
    Help(Help&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    Help& operator=(Help&& other) noexcept {
        std::swap(h_, other.h_);
        return *this;
    }
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    // On the terminal, for a host with its own terminal handling (tipsmith_help_show).
    Outcome show(const std::string& context = std::string()) {
        return static_cast<Outcome>(tipsmith_help_show(h_, context.c_str()));
    }
    // Over an ncurses host's screen (tipsmith_help_show_curses).
    Outcome show_curses(const std::string& context = std::string()) {
        return static_cast<Outcome>(tipsmith_help_show_curses(h_, context.c_str()));
    }
    // The topic last shown, "" when none.
    std::string topic() const { return tipsmith_help_topic(h_); }
    // "" when the last call went well, else the reason in words.
    std::string error() const { return tipsmith_help_error(h_); }
    // Topics in the database now; 0 when there is none.
    int topics() const { return tipsmith_help_topics(h_); }
    // An option as on the command line (tipsmith_help_option); false with error() on a bad one.
    bool option(const std::string& name, const std::string& value) {
        return tipsmith_help_option(h_, name.c_str(), value.c_str()) == 0;
    }

  private:
    tipsmith_help* h_;
};

}  // namespace tipsmith

#endif  // TIPSMITH_HELP_HPP
