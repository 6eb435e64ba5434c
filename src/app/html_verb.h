#pragma once
// `tipsmith html`: the help database as web pages (web/html_export.h).
#include <ostream>
#include <string>
#include <vector>

namespace tipsmith {

// The usage line of the verb's options, and what each one does.
extern const char* const kHtmlUsage;
extern const char* const kHtmlOptionsHelp;

// Exports HPATH + "help.dat" into --output=DIR (else the folder "html" in
// the help directory), the index titled --title=T (else the title of the
// manual's cover the last print remembered, else "Help"); --force
// writes into a non-empty folder the export did not make. Says what it did
// on `out` and why it failed on `err`. Returns 0 on success, 1 on a failure
// (nothing written then), 2 for a command line it cannot use.
int batch_html(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_html(const std::vector<std::string>& args);

}  // namespace tipsmith
