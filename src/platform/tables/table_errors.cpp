/*
 * Builds and throws the SystemError values for damaged tables, failed writes and failed opens.
 * Each one carries the full path, while its message shows only the path's last component.
 */
#include "platform/tables/table_errors.h"

#include <cstring>

namespace tipsmith::tables {

std::string base_name(std::string_view path) {
    // Only '/' counts as a separator; a path without one is returned whole.
    auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void throw_damaged(std::string_view path, std::string_view what) {
    SystemError e(ErrorClass::Db, base_name(path) + ": " + std::string(what), {},
                  std::string(path));
    throw e;
}

void throw_write_error(std::string_view path, int err) {
    SystemError e(ErrorClass::Db,
                  "write error on " + base_name(path) + " (" + std::strerror(err) + ")", {},
                  std::string(path));
    e.os_error = err;
    throw e;
}

void throw_open_error(std::string_view path, int err, std::string_view model, bool neterr) {
    SystemError e(ErrorClass::Open, "open error", std::string(model), std::string(path));
    e.os_error = err;
    e.neterr = neterr;
    throw e;
}

}  // namespace tipsmith::tables
