#pragma once
// The compiler step by step through its work tables (helpshel, helptmp2,
// helptmp1) with the table layer's commands: the reference that MAKEHELP's
// direct path must match record for record, and the baseline of the
// compiler benchmark.
#include "runtime/runtime.h"

namespace tipsmith::testing {

void work_table_makehelp(Runtime& rt);

}  // namespace tipsmith::testing
