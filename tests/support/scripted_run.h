#pragma once
// The program's code run without a terminal, as tests, benchmarks and fuzz
// targets drive it: keys from a script on a virtual clock, the work areas and
// a Runtime over them. `Backend` is ScriptedBackend or a backend derived from
// it; the run's arguments are the backend's.
#include <concepts>
#include <utility>

#include "platform/console/console.h"
#include "platform/console/scripted_backend.h"
#include "platform/tables/work_areas.h"
#include "runtime/runtime.h"

namespace tipsmith::testing {

template <class Backend = ScriptedBackend>
struct BasicScriptedRun {
    template <class... Args>
    requires std::constructible_from<Backend, Args...>
    explicit BasicScriptedRun(Args&&... args) : backend(std::forward<Args>(args)...) {}
    // The console and the runtime refer to the members beside them.
    BasicScriptedRun(const BasicScriptedRun&) = delete;
    BasicScriptedRun& operator=(const BasicScriptedRun&) = delete;

    Backend backend;
    Console con{backend};
    WorkAreas areas;
    Runtime rt{con, areas};
};

using ScriptedRun = BasicScriptedRun<>;

}  // namespace tipsmith::testing
