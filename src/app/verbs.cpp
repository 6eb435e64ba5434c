/*
 * Holds the table of batch verbs, in the order --help prints them, with each entry's usage,
 * one-line summary, run function and the words it accepts. find_verb looks a name up in that
 * table, and print_usage writes the fixed usage text followed by one line for each entry. run_help
 * is declared before the table so that the table can name it. Its body comes after the table
 * because it prints through print_usage, which walks the table.
 */
#include "app/verbs.h"

#include <array>
#include <iostream>

#include "app/batch.h"
#include "app/html_verb.h"
#include "app/print_options.h"
#include "app/view_verb.h"
#include "shell/version.h"

namespace tipsmith {
namespace {

// Declared here and defined below, because kVerbs names it and its own body reads kVerbs through
// print_usage.
int run_help(const std::vector<std::string>&);

// Prints the program name and program_version(), ignores every argument, and always exits with 0.
int run_version(const std::vector<std::string>&) {
    std::cout << "tipsmith " << program_version() << "\n";
    return 0;
}

// To add a verb: declare its run function in its own header and add a line here.
const std::array kVerbs{
    Verb{"--help", "", "show this text", run_help},
    Verb{"help", "", "show this text", run_help},
    Verb{"--version", "", "show the version", run_version},
    Verb{"compile", "[PATH=dir/] [CHARSET=cs] [--force]",
         "compile HELP.TXT into HELP.DAT (menu: Make Help File)", run_compile,
         VerbWords::kOptionsAndForce},
    Verb{"rewrite", "[PATH=dir/] [CHARSET=cs] [--force]",
         "write HELP.TXT back from HELP.DAT (menu: Rewrite text)", run_rewrite,
         VerbWords::kOptionsAndForce},
    Verb{"print", "[PATH=dir/] [--output=FILE] [--title=T] ...",
         "print the manual of HELP.DAT (menu: Print User Doc)", run_print,
         VerbWords::kOptionsAndSwitches},
    Verb{"html", kHtmlUsage,
         "write the help of HELP.DAT as web pages (index.html, one page a topic)", run_html,
         VerbWords::kOptionsAndSwitches},
    Verb{"view", "[PATH=dir/] [CONTEXT=key] [MONO=ON] ...",
         "show the help of HELP.DAT on the terminal (Esc leaves)", run_view, VerbWords::kOwn},
};

// Adds the print verb's option help after the verb list, so `help` also documents the options that
// run_print parses itself.
int run_help(const std::vector<std::string>&) {
    print_usage(std::cout);
    std::cout << "\n" << kPrintOptionsHelp;
    return 0;
}

}  // namespace

void print_usage(std::ostream& out) {
    out << "usage: tipsmith [FRAG=OFF] [MONO=ON|OFF] [EXPLODE=OFF] [EXPLINCR=n]\n"
           "                [EXPLSPEED=n] [SHADOW=OFF] [PATH=dir/]\n"
           "                [CHARSET=AUTO|UTF8|CP437]\n"
           "       tipsmith VERB [ARGS]\n"
           "\n"
           "Without a verb, tipsmith runs full screen (80 x 25 or larger) on the help\n"
           "files of the current directory, or of PATH= (a folder, or a plain prefix\n"
           "of the file names).\n"
           "CHARSET= is that of HELP.TXT: AUTO (the default) reads a file in valid\n"
           "UTF-8 as UTF-8 and any other as code page 437, and writes one of plain\n"
           "ASCII back in UTF-8 when the locale (LC_ALL, LC_CTYPE, LANG) is UTF-8.\n"
           "A verb may stand anywhere among the words (tipsmith PATH=dir/ compile);\n"
           "a word that is neither a verb nor an option is refused.\n"
           "\n"
           "Exit status: 0 on success, 1 on a failure, 2 for a command line that\n"
           "cannot be used.\n"
           "\n"
           "Verbs:\n";
    for (const Verb& v : kVerbs) {
        std::string head = std::string(v.name);
        if (!v.usage.empty()) head += " " + std::string(v.usage);
        // Pads the name and usage out to column 34 before the summary, with at least one space.
        // "--help" is 6 characters long and gets 28 spaces. "compile [PATH=dir/] [CHARSET=cs]
        // [--force]" is 42 characters long and gets only 1.
        out << "  " << head << std::string(head.size() < 34 ? 34 - head.size() : 1, ' ')
            << v.summary << "\n";
    }
}

// The span views the static array, so it stays valid for the whole run.
std::span<const Verb> verbs() {
    return kVerbs;
}

// A linear, case-sensitive exact match, so "help" and "--help" are separate entries. Returns
// nullptr when no verb has the name.
const Verb* find_verb(std::string_view name) {
    for (const Verb& v : kVerbs)
        if (v.name == name) return &v;
    return nullptr;
}

}  // namespace tipsmith
