#include "manual/help_dir_files.h"

#include <array>
#include <cctype>

#include "platform/tables/generations.h"

namespace tipsmith {

namespace {

// The help texts and tables, the palette, the capture table and the scratch
// tables of the steps that use them, the program's own files, the error log
// with its memory file, the remembered cover details and the record of
// which of HELP.TXT and HELP.DAT holds the newer work.
constexpr std::array<std::string_view, 19> kOwnFiles{
    "HELP.TXT",     "HELP.DAT",     "help.bak",    "palette.hlp",  "CAPTURES.DBF",
    "COLPAD.HLP",   "ERROR.MEM",    "error.log",   "TIPSMITH.DAT", "tipsmith.bin",
    "_GRABTMP.DBF", "_htemp1.dbf",  "_htemp2.dbf", "helpshel.dbf", "helptmp1.dbf",
    "helptmp2.dbf", "helptemp.dbf", "cover.hlp",   "helpsync.hlp",
};

constexpr std::size_t kBesideSuffix = 7;  // "." and six characters

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool is_own(std::string_view name) {
    for (std::string_view own : kOwnFiles)
        if (iequal(name, own)) return true;
    return false;
}

bool is_generation_of_own(std::string_view name) {
    for (std::string_view own : kOwnFiles)
        if (tables::is_generation_name(name, own)) return true;
    return false;
}

}  // namespace

bool is_help_dir_file(std::string_view name) {
    if (is_own(name) || is_generation_of_own(name)) return true;
    if (name.size() > kBesideSuffix + 1 && name.front() == '.' &&
        name[name.size() - kBesideSuffix] == '.')
        return is_help_dir_file(name.substr(1, name.size() - 1 - kBesideSuffix));
    return false;
}

}  // namespace tipsmith
