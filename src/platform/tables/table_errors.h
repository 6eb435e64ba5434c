#pragma once
// How the table layer words its failures: every message names the file.
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace tipsmith::tables {

// The last component of a path, for messages.
std::string base_name(std::string_view path);

// A damaged table or memory file: ErrorClass::Db, "NAME: what".
[[noreturn]] void throw_damaged(std::string_view path, std::string_view what);
// A write that did not complete: ErrorClass::Db, "write error on NAME (reason)".
[[noreturn]] void throw_write_error(std::string_view path, int err);
// An open that failed: ErrorClass::Open, "open error", with `model` and the
// file as given; neterr when the file exists but is held or read-only.
[[noreturn]] void throw_open_error(std::string_view path, int err, std::string_view model,
                                   bool neterr);

}  // namespace tipsmith::tables
