// The C interface of <tipsmith/help.h>. Nothing thrown inside crosses it:
// every call catches what the viewer throws and answers with an outcome and
// words, so a host is never ended by its help.
// The library is built with hidden visibility; these functions are its only exports.
#pragma GCC visibility push(default)
#include "tipsmith/help.h"
#pragma GCC visibility pop

#include <new>

#include "help_api/curses_route.h"
#include "help_api/help_session.h"
#include "help_api/terminal_route.h"

struct tipsmith_help {
    explicit tipsmith_help(const char* dir) : session(dir) {}
    tipsmith::HelpSession session;
};

namespace {

constexpr char kNullHandle[] = "the help handle is NULL";

static_assert(TIPSMITH_CONTEXT_MAX == tipsmith::kMaxContext);
static_assert(TIPSMITH_SHOWN == static_cast<int>(tipsmith::HelpOutcome::kShown));
static_assert(TIPSMITH_MENU == static_cast<int>(tipsmith::HelpOutcome::kMenu));
static_assert(TIPSMITH_NO_HELP == static_cast<int>(tipsmith::HelpOutcome::kNoHelp));
static_assert(TIPSMITH_ERROR == static_cast<int>(tipsmith::HelpOutcome::kError));

template <class Show>
int guarded_show(tipsmith_help* h, Show show) {
    if (h == nullptr) return TIPSMITH_ERROR;
    try {
        return static_cast<int>(show(h->session));
    } catch (...) {
        // The routes catch what help throws; this is what escaped their own set-up.
        h->session.fail("an unexpected failure inside help");
        return TIPSMITH_ERROR;
    }
}

}  // namespace

extern "C" {

tipsmith_help* tipsmith_help_open(const char* help_dir) {
    try {
        return new tipsmith_help(help_dir);
    } catch (...) {
        return nullptr;
    }
}

int tipsmith_help_option(tipsmith_help* h, const char* name, const char* value) {
    if (h == nullptr) return -1;
    if (name == nullptr || value == nullptr) {
        h->session.fail(name == nullptr ? "the option name is NULL" : "the option value is NULL");
        return -1;
    }
    try {
        return h->session.option(name, value);
    } catch (...) {
        h->session.fail("out of memory");
        return -1;
    }
}

int tipsmith_help_topics(const tipsmith_help* h) {
    if (h == nullptr) return 0;
    try {
        // The count is cached in the handle and read again when HELP.DAT changes.
        return const_cast<tipsmith_help*>(h)->session.topics();
    } catch (...) {
        return 0;
    }
}

const char* tipsmith_help_error(const tipsmith_help* h) {
    return h == nullptr ? kNullHandle : h->session.error().c_str();
}

int tipsmith_help_show(tipsmith_help* h, const char* context) {
    return guarded_show(h, [&](tipsmith::HelpSession& s) {
        return tipsmith::show_on_terminal(s, context, tipsmith::ScreenChoice::kAsFound);
    });
}

int tipsmith_help_show_curses(tipsmith_help* h, const char* context) {
    return guarded_show(
        h, [&](tipsmith::HelpSession& s) { return tipsmith::show_over_curses(s, context); });
}

const char* tipsmith_help_topic(const tipsmith_help* h) {
    return h == nullptr ? "" : h->session.topic().c_str();
}

void tipsmith_help_close(tipsmith_help* h) {
    delete h;
}

}  // extern "C"
