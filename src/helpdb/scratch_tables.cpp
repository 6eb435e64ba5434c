/*
 * Deletes each named table that exists in the help directory, building its path by joining HPATH
 * and the name directly.
 */
#include "helpdb/scratch_tables.h"

#include <string>

#include "platform/tables/file_names.h"

namespace tipsmith {

void erase_scratch_tables(const Runtime& rt, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        std::string path = rt.settings.HPATH + std::string(name);
        if (FILE(path)) erase_file(path);
    }
}

}  // namespace tipsmith
