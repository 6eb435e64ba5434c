#pragma once
// The program's code run as the fuzz targets and make_seeds drive it: no
// terminal, keys from a script, the work areas and a Runtime over them.
#include "platform/console/console.h"
#include "platform/console/scripted_backend.h"
#include "platform/tables/work_areas.h"
#include "runtime/runtime.h"

namespace tipsmith::fuzz {

struct ScriptedRun {
    ScriptedBackend backend;
    Console con{backend};
    WorkAreas areas;
    Runtime rt{con, areas};
};

}  // namespace tipsmith::fuzz
