#pragma once
// The layout of the help database HELP.DAT (and TIPSMITH.DAT): a dBASE III
// table of TEXT C 144 and PRINTCODES C 6, header length 98, record length
// 151. The first records are the index (page list, then one entry per
// topic) as plain text; the help lines follow as cell strings of 72 cells.
// The byte at header length - 2 is the guard: 13 in an open file, 0 in a
// guarded one.
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/field_def.h"
#include "runtime/runtime.h"

namespace tipsmith {

constexpr int kHelpTextField = 144;  // TEXT: 72 cells
constexpr int kPrintcodesWidth = 6;
constexpr int kHelpDatHeader = 98;
constexpr int kHelpDatRecord = 151;
constexpr int kIndexNumberLimit = 9999;  // index numbers are 4 characters wide
constexpr int kTopicLimit = 999;         // topic numbers are 3 characters wide
constexpr int kPageListChars = 76;       // page-list text held by one record

// TEXT C 144, PRINTCODES C 6.
const std::vector<FieldDef>& help_dat_fields();

// Writes the guard byte of HPATH + `file_name` (0 when `guard`, 13 when not)
// at its header length - 2. False when the table cannot be opened or no byte
// was written; never raises an error.
bool MIXHEAD(const Runtime& rt, std::string_view file_name, bool guard);

}  // namespace tipsmith
