/*
 * Runs the html verb. read_html_line splits the command line into the verb's own switches and the
 * utility's key=value options. batch_html then builds a runtime over a headless console to read
 * those options, takes a missing title from the remembered cover, and hands the rest to
 * web::export_html. A word it cannot use exits 2 before any runtime is built. --help prints usage
 * on `out` and exits 0. A failed export exits 1 with its reason on `err`, and success reports the
 * page count and each removed page on `out`.
 */
#include "app/html_verb.h"

#include <iostream>
#include <utility>

#include "manual/cover_details.h"
#include "platform/console/console.h"
#include "platform/console/cp437.h"
#include "platform/console/headless_backend.h"
#include "platform/tables/work_areas.h"
#include "runtime/command_line.h"
#include "runtime/runtime.h"
#include "web/html_export.h"

namespace tipsmith {

const char* const kHtmlUsage = "[PATH=dir/] [--output=DIR] [--title=T] [--force]";

const char* const kHtmlOptionsHelp =
    "Options of html:\n"
    "  --output=DIR   the folder to write (default: the folder html in the help\n"
    "                 directory); made when missing; a symbolic link is refused\n"
    "  --title=T      the title of index.html (default: the manual's title as the\n"
    "                 last print remembered it, else Help)\n"
    "  --force        write into a non-empty folder that an earlier export did not make\n"
    "The folder gets index.html (the topics, with a search field that works\n"
    "offline), style.css, one page per topic and the list .tipsmith-html of the\n"
    "files written, by which a later export removes the pages of topics gone.\n";

namespace {

struct HtmlLine {
    std::vector<std::string> words;  // the utility's options (PATH= ...)
    web::HtmlOptions options;
    // Only acted on after every word has been read, so a bad word anywhere on the line still gives
    // a usage error rather than the help text.
    bool help = false;
};

// False, with `problem` saying why, for a word the verb does not know.
bool read_html_line(const std::vector<std::string>& args, HtmlLine& line, std::string& problem) {
    // Whether --output= and --title= have been seen yet: each may appear at most once.
    bool output = false, title = false;
    for (const std::string& word : args) {
        if (word == "--help") {
            line.help = true;
        } else if (word == "--force") {
            line.options.force = true;
        } else if (word.starts_with("--output=")) {
            // substr(9) drops the nine characters of "--output=": "--output=site" gives "site".
            line.options.output = word.substr(9);
            if (line.options.output.empty()) {
                problem = "--output= needs a folder";
                return false;
            }
            // std::exchange returns the earlier flag and sets it, so the second --output= fails;
            // the overwritten value does not matter because the whole line is then refused.
            if (std::exchange(output, true)) {
                problem = "--output= given twice";
                return false;
            }
        } else if (word.starts_with("--title=")) {
            // An empty value is allowed here and later counts as untitled, so the remembered title
            // is used.
            line.options.title = word.substr(8);
            if (std::exchange(title, true)) {
                problem = "--title= given twice";
                return false;
            }
        } else if (word.starts_with("-")) {
            problem = "unknown option " + word;
            return false;
        } else if (word.find('=') == std::string::npos) {
            problem = "\"" + word + "\" is not an option";
            return false;
        } else {
            line.words.push_back(word);
        }
    }
    return true;
}

}  // namespace

int batch_html(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    HtmlLine line;
    std::string problem;
    if (!read_html_line(args, line, problem)) {
        err << "tipsmith html: " << problem << "\nusage: tipsmith html " << kHtmlUsage << "\n";
        return 2;
    }
    if (line.help) {
        out << "usage: tipsmith html " << kHtmlUsage << "\n\n" << kHtmlOptionsHelp;
        return 0;
    }
    // A headless backend, so the runtime needs no terminal.
    HeadlessBackend backend;
    Console con(backend);
    WorkAreas areas;
    Runtime rt(con, areas);
    CommandLine words = CommandLine::from_words(line.words);
    // Sets HPATH from PATH= and the like; the cover lookup and the export both read it.
    read_options(words, rt.settings);
    // Untitled, the index takes the title of the manual's cover as the last
    // print remembered it.
    if (line.options.title.empty()) {
        const std::optional<CoverDetails> cover = read_remembered_cover(rt.settings.HPATH);
        // The remembered title is in code page 437 and is converted to UTF-8 for the pages; an
        // empty one leaves the title empty.
        if (cover && !cover->TITLE.empty()) line.options.title = cp437::to_utf8(cover->TITLE);
    }

    const web::HtmlOutcome done = web::export_html(rt, line.options);
    if (!done.ok) {
        err << "tipsmith html: " << done.problem << "\n";
        return 1;
    }
    out << "tipsmith html: " << done.pages << (done.pages == 1 ? " topic page" : " topic pages")
        << " and index.html written to " << done.folder << "\n";
    for (const std::string& name : done.removed)
        out << "tipsmith html: removed " << name << " (its topic is gone)\n";
    return 0;
}

int run_html(const std::vector<std::string>& args) {
    return batch_html(args, std::cout, std::cerr);
}

}  // namespace tipsmith
