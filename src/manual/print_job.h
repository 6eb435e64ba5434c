#pragma once
// Printing the manual once its details and destination are known: the part
// of PRINTHELP that main-menu option 6 and the print verb share.
#include <string>

#include "manual/cover_details.h"
#include "runtime/runtime.h"

namespace tipsmith {

struct PrintDestination {
    enum class Kind { kPrinter, kFile, kStdout };
    Kind kind = Kind::kPrinter;
    std::string path;  // kFile: the print file, HPATH + name + ".PRN"
};

// The print file name of a destination other than the printer ("-" for
// standard output).
std::string destination_name(const PrintDestination& d);

// Why the destination may not be printed into, in words ("" when it may):
// a directory, or a file Tipsmith reads or writes (find_print_target()).
// print_manual() refuses such a destination itself, as a printer failure.
std::string refuse_destination(const PrintDestination& d, const std::string& HPATH);

// Selects the table open under the alias HELP, or opens HPATH + "help.dat"
// there in a free work area for reading only; routes positioned output to
// the destination, prints the manual (details trimmed), routes output back
// to the screen, closes the help table and selects the work area of entry.
// Failures go through rt.guarded: a print file that cannot be made is an
// open error, a printer or file that does not take the bytes a printer
// error, and a retry starts the whole print again. Returns true when the
// whole manual was printed.
bool print_manual(Runtime& rt, const CoverDetails& cover, const PrintDestination& destination);

}  // namespace tipsmith
