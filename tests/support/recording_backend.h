#pragma once
// A scripted console backend that keeps a copy of every screen presented, so
// a test can look at the screen as it was at each wait for a key.
#include <vector>

#include "platform/console/scripted_backend.h"

namespace tipsmith::testing {

struct RecordingBackend : ScriptedBackend {
    using ScriptedBackend::ScriptedBackend;
    void present(const Screen& screen) override {
        ScriptedBackend::present(screen);
        frames.push_back(screen);
    }
    std::vector<Screen> frames;
};

}  // namespace tipsmith::testing
