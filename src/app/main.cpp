// The utility's entry point: a batch verb when a word names one, otherwise
// HLPUTIL full screen on the process's terminal.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/install_dirs.h"
#include "app/invocation.h"
#include "app/verbs.h"
#include "helpdb/help_text_charset.h"
#include "platform/console/console.h"
#include "platform/console/terminal_backend.h"
#include "platform/system_error.h"
#include "platform/tables/beside_file.h"
#include "platform/tables/own_files.h"
#include "platform/tables/work_areas.h"
#include "runtime/runtime.h"
#include "shell/error_handlers.h"
#include "shell/hlputil.h"

namespace {

using namespace tipsmith;

int run_utility(const std::vector<std::string>& words, bool utf8_locale) {
    std::string error;
    std::unique_ptr<TerminalBackend> backend = TerminalBackend::open(&error);
    if (!backend) {
        std::cerr << "tipsmith: " << error << "\n";
        return 1;
    }
    Console con(*backend);
    WorkAreas areas;
    Runtime rt(con, areas);
    // Read before the terminal's set-up may change the process's locale.
    rt.settings.utf8_locale = utf8_locale;
    ErrorHandlers handlers(rt);
    rt.errors = &handlers;

    int status = 0;
    std::string failure;
    try {
        try {
            HLPUTIL(rt, words);
        } catch (const SystemError& e) {
            // A failure that no caller guarded: its handler reports it and
            // ends the program (or, offering a retry, has nothing to retry).
            handlers.handle(rt.located(e));
            status = 1;
            failure = e.info;
        }
    } catch (const ProgramExit& e) {
        status = e.status;
        if (status != 0) failure = handlers.message();
    }
    try {
        areas.close_all();
    } catch (const SystemError& e) {
        if (failure.empty()) failure = e.info;
        status = 1;
    }
    backend.reset();
    if (!failure.empty()) std::cerr << "tipsmith: " << failure << "\n";
    if (!handlers.advice().empty()) std::cerr << "tipsmith: " << handlers.advice() << "\n";
    if (!handlers.log_failure().empty())
        std::cerr << "tipsmith: " << handlers.log_failure() << "\n";
    for (const std::string& notice : tables::take_owner_notices())
        std::cerr << "tipsmith: warning: " << notice << "\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit then fails the write that passes it (EFBIG), which
    // is reported and leaves every file as it was, instead of killing the
    // program halfway. A host that links the viewer keeps its own choice.
    std::signal(SIGXFSZ, SIG_IGN);
    const Invocation call = read_invocation(std::vector<std::string>(argv + 1, argv + argc));
    if (!call.problem.empty()) {
        std::cerr << "tipsmith: " << call.problem << "\n";
        print_usage(std::cerr);
        return 2;
    }
    if (call.verb != nullptr) return call.verb->run(call.words);
    set_own_file_dirs(install_dirs());
    return run_utility(call.words, locale_is_utf8());
}
