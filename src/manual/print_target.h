#pragma once
// Where a print file name leads, decided before a byte is written: a
// regular file (or a link to one) is replaced at the link's final target,
// the link kept; a character device or a named pipe is written to as it
// is; a directory, a block device, a socket and every file Tipsmith reads
// or writes itself (in the help directory or the current one, whatever the
// spelling, path or link that names it) are refused.
#include <memory>
#include <string>

#include "platform/console/printer.h"

namespace tipsmith {

struct PrintTarget {
    enum class Kind { kReplace, kDirect, kStdout };
    Kind kind = Kind::kReplace;
    std::string path;     // the file written: every link followed
    std::string named;    // the name as given, for messages
    std::string shown;    // the file written as an absolute path, for messages
    bool exists = false;  // kReplace: a file is there now and will be replaced
};

struct PrintTargetCheck {
    PrintTarget target;
    std::string refused;  // why the name may not be printed into; "" when it may
};

// The target of the print file `name` ("-": standard output) for a help
// directory given as the prefix HPATH.
PrintTargetCheck find_print_target(const std::string& name, const std::string& HPATH);

// The sink that writes `target`: a file built beside it and renamed into
// place when the job closes, or the device, pipe or standard output written
// directly. Throws SystemError (Open, "open error", naming the path) when it
// cannot be opened. A failed write or close says the file and the reason
// through PrinterSink::failure().
std::unique_ptr<PrinterSink> open_print_target(const PrintTarget& target);

}  // namespace tipsmith
