#pragma once
// One field of a table's structure, as a structure table lists it.
#include <string>

namespace tipsmith {

struct FieldDef {
    std::string name;  // up to 10 characters; stored in upper case
    char type = 'C';   // C character, N numeric, D date, L logical (M, F read as raw bytes)
    int len = 0;       // character fields up to 65535, stored in the length and decimal bytes
    int dec = 0;       // decimals of a numeric field; 0 for the other types

    // Spelt out, not defaulted: the public headers compile in C++17 hosts.
    bool operator==(const FieldDef& o) const {
        return name == o.name && type == o.type && len == o.len && dec == o.dec;
    }
    bool operator!=(const FieldDef& o) const { return !(*this == o); }
};

// A field of an open table: its definition and where its bytes start in a
// record (the deletion flag is byte 0, so the first field starts at 1).
struct RecordField : FieldDef {
    int offset = 0;
};

}  // namespace tipsmith
