/*
 * Runs the help viewer as a command. Every argument must be KEY=value, with the key compared in
 * upper case and the value left as written. PATH= and CONTEXT= are kept apart, and every other
 * pair goes, in the order given, to HelpSession::option once the session has been opened on PATH=.
 * A command line that cannot be used exits with 2 through bad_line, a failure to show exits with
 * 1, and reaching the help exits with 0.
 */
#include "app/view_verb.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>

#include "help_api/help_session.h"
#include "help_api/terminal_route.h"
#include "runtime/command_line.h"

namespace tipsmith {
namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

int bad_line(const std::string& why) {
    std::cerr << "tipsmith view: " << why << "\n"
              << "usage: tipsmith view [PATH=dir/] [CONTEXT=key] [MONO=ON|OFF] [EXPLODE=ON|OFF]\n"
                 "                     [EXPLINCR=n] [EXPLSPEED=n] [SHADOW=ON|OFF] [MOUSE=ON|OFF]\n"
                 "                     [CHARSET=cs]\n";
    return 2;
}

}  // namespace

int run_view(const std::vector<std::string>& args) {
    std::optional<std::string> path;
    std::string context;
    std::vector<std::pair<std::string, std::string>> options;
    for (const std::string& word : args) {
        // Only the first '=' splits the word, so a value may itself hold '='.
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) return bad_line("\"" + word + "\" is not an option");
        const std::string key = upper(word.substr(0, eq));
        const std::string value = word.substr(eq + 1);
        // A repeated PATH= is refused only when help_path_of gives another folder for it.
        // Otherwise the later spelling replaces the earlier one.
        if (key == "PATH" && path && help_path_of(value) != help_path_of(*path))
            return bad_line("\"" + word + "\" gives another help folder than PATH=" + *path +
                            " (one PATH= at a time)");
        if (key == "PATH")
            path = value;
        else if (key == "CONTEXT")
            context = value;
        else
            options.emplace_back(key, value);
    }
    // Checked before any session is opened, so an overlong key never reaches the terminal.
    if (context.size() > kMaxContext)
        return bad_line("CONTEXT= holds at most " + std::to_string(kMaxContext) +
                        " characters (what a heading line holds)");
    // With no PATH= the session gets an empty string.
    HelpSession session(path.value_or("").c_str());
    // The first option that the session rejects ends the run with the session's own message and
    // exit status 2. Options given after it are never applied.
    for (const auto& [key, value] : options)
        if (session.option(key, value) != 0) return bad_line(session.error());

    const HelpOutcome outcome =
        show_on_terminal(session, context.c_str(), ScreenChoice::kAlternate);
    // Leaving from the topic menu counts as success too.
    if (outcome == HelpOutcome::kShown || outcome == HelpOutcome::kMenu) return 0;
    std::cerr << "tipsmith view: " << session.error() << "\n";
    return 1;
}

}  // namespace tipsmith
