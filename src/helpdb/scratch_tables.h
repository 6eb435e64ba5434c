#pragma once
// The scratch tables that converting between HELP.TXT and HELP.DAT may leave
// in the help directory (helpshel, helptmp1, helptmp2, helptemp).
#include <initializer_list>
#include <string_view>

#include "runtime/runtime.h"

namespace tipsmith {

// Erases each HPATH + name that exists.
void erase_scratch_tables(const Runtime& rt, std::initializer_list<std::string_view> names);

}  // namespace tipsmith
