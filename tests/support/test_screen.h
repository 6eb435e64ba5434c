#pragma once
// The run a screen test drives: a scripted console that keeps every screen
// it presents, the work areas and a Runtime over them. Fixtures derive from
// it (or hold one) instead of wiring the four themselves.
#include "platform/console/console.h"
#include "platform/tables/work_areas.h"
#include "runtime/runtime.h"
#include "support/recording_backend.h"

namespace tipsmith::testing {

struct TestScreen {
    explicit TestScreen(bool colour = true) : backend(colour) {}

    RecordingBackend backend;
    Console con{backend};
    WorkAreas areas;
    Runtime rt{con, areas};
};

}  // namespace tipsmith::testing
