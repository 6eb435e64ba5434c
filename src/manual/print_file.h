#pragma once
// Print files: the manual's bytes kept exactly as the printer stream sends
// them. A sink that fails says which file and why (PrinterSink::failure()).
#include <memory>
#include <string>

#include "platform/console/printer.h"

namespace tipsmith {

// A print file at `path` (resolved), built beside it and renamed into place
// when the job closes, so a failed or abandoned job never leaves part of a
// manual under that name. A file that cannot be made throws SystemError
// (Open, "open error") naming `path`.
std::unique_ptr<PrinterSink> open_print_file_beside(const std::string& path);

// A character device or a named pipe, written to as it is (never created,
// truncated or replaced); opening a pipe waits for its reader. Throws as
// open_print_file_beside() does.
std::unique_ptr<PrinterSink> open_print_device(const std::string& path);

// The process's standard output; closing flushes it and leaves it open.
std::unique_ptr<PrinterSink> open_stdout_sink();

}  // namespace tipsmith
