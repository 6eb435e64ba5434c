// The utility's entry point: a batch verb when the first word names one,
// otherwise HLPUTIL full screen on the process's terminal.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/install_dirs.h"
#include "app/verbs.h"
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

int run_utility(const std::vector<std::string>& words) {
    std::string error;
    std::unique_ptr<TerminalBackend> backend = TerminalBackend::open(&error);
    if (!backend) {
        std::cerr << "tipsmith: " << error << "\n";
        return 1;
    }
    Console con(*backend);
    WorkAreas areas;
    Runtime rt(con, areas);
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

// The first word the command line cannot mean, or null: one that looks like a
// switch (other than the verbs --help and --version), or after a verb, one
// that is not an option (KEY=value). The print verb reads its own --options
// and refuses the ones it does not know; compile and rewrite take --force;
// the view and html verbs read all their words.
const std::string* misused(const std::vector<std::string>& args, const Verb* verb) {
    if (verb != nullptr && (verb->name == "view" || verb->name == "html")) return nullptr;
    const bool after_verb = verb != nullptr;
    const bool own_switches = after_verb && verb->name == "print";
    for (std::size_t i = after_verb ? 1 : 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (own_switches && w.starts_with("--")) continue;
        if (after_verb && w == kForce && (verb->name == "compile" || verb->name == "rewrite"))
            continue;
        if (!w.empty() && w[0] == '-') return &w;
        if (after_verb && w.find('=') == std::string::npos) return &w;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit then fails the write that passes it (EFBIG), which
    // is reported and leaves every file as it was, instead of killing the
    // program halfway. A host that links the viewer keeps its own choice.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    const Verb* verb = args.empty() ? nullptr : find_verb(args.front());
    if (const std::string* word = misused(args, verb)) {
        std::cerr << "tipsmith: ";
        if (!word->empty() && (*word)[0] == '-')
            std::cerr << "unknown switch \"" << *word << "\"\n";
        else
            std::cerr << "\"" << *word << "\" is not an option of " << args.front() << "\n";
        print_usage(std::cerr);
        return 2;
    }
    if (verb != nullptr) return verb->run(std::vector<std::string>(args.begin() + 1, args.end()));
    set_own_file_dirs(install_dirs());
    return run_utility(args);
}
