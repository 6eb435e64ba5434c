#pragma once
// Memory files: named variables saved in the dBASE III memory-variable form,
// 32 bytes of entry header per variable (name, type byte with bit 7 set,
// length or width and decimals) followed by the value, and one byte 26 at
// the end.
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

struct MemVar {
    std::string name;      // up to 10 characters, stored in upper case
    char type = 'C';       // C, N, D or L
    std::string text;      // C: the value
    double number = 0;     // N: the value; D: the day number (Julian day)
    bool logical = false;  // L
    int width = 10;        // N: display width
    int decimals = 0;      // N: decimals

    static MemVar character(std::string name, std::string value);
    static MemVar numeric(std::string name, double value, int width = 10, int decimals = 0);
    static MemVar date(std::string name, int year, int month, int day);
    static MemVar boolean(std::string name, bool value);
};

// The Julian day number of a calendar date, as date variables hold it.
long julian_day(int year, int month, int day);

// The bytes of a memory file holding `vars` in order. A character value is
// at most 65533 bytes (longer ones are cut).
std::string encode_memory_file(const std::vector<MemVar>& vars);
// The variables of a memory file. Throws SystemError (Db) naming `what` when
// an entry is damaged or runs past the end.
std::vector<MemVar> decode_memory_file(std::string_view bytes,
                                       std::string_view what = "memory file");

// SAVE TO: writes the file (built beside it and renamed); throws SystemError
// (Db) when it cannot be written. RESTORE FROM: reads it; a missing file
// throws SystemError (Open).
void save_memory_file(std::string_view name, const std::vector<MemVar>& vars);
std::vector<MemVar> restore_memory_file(std::string_view name);

}  // namespace tipsmith
