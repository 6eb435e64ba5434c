#pragma once
// A scripted console backend that keeps a copy of every screen presented, so
// a test can look at the screen as it was at each wait for a key, and runs
// `on_key` (when set) each time the program reads a key.
#include <functional>
#include <vector>

#include "platform/console/scripted_backend.h"

namespace tipsmith::testing {

struct RecordingBackend : ScriptedBackend {
    using ScriptedBackend::ScriptedBackend;
    void present(const Screen& screen) override {
        ScriptedBackend::present(screen);
        frames.push_back(screen);
    }
    int read_key(int timeout_ms) override {
        if (on_key) on_key();
        return ScriptedBackend::read_key(timeout_ms);
    }
    std::vector<Screen> frames;
    std::function<void()> on_key;
};

}  // namespace tipsmith::testing
