#pragma once
// The run a screen test drives: a scripted run whose console keeps every
// screen it presents. Fixtures derive from it (or hold one) instead of
// wiring the console, work areas and runtime themselves.
#include "support/recording_backend.h"
#include "support/scripted_run.h"

namespace tipsmith::testing {

using TestScreen = BasicScriptedRun<RecordingBackend>;

}  // namespace tipsmith::testing
