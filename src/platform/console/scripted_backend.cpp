/*
 * Replays a key script for tests, where each entry is a code plus whether it was typed ahead.
 * read_key consumes entries and moves the virtual clock on for timed waits. flush_input drops only
 * the typed-ahead entries.
 */
#include "platform/console/scripted_backend.h"

#include <algorithm>

#include "platform/console/mouse_event.h"

namespace tipsmith {

void ScriptedBackend::keys(std::initializer_list<int> codes) {
    for (int c : codes) script_.push_back({c, false});
}

void ScriptedBackend::keys(const std::vector<int>& codes) {
    for (int c : codes) script_.push_back({c, false});
}

void ScriptedBackend::text(std::string_view chars) {
    for (unsigned char c : chars) script_.push_back({c, false});
}

void ScriptedBackend::type_ahead(std::initializer_list<int> codes) {
    for (int c : codes) script_.push_back({c, true});
}

void ScriptedBackend::present(const Screen& screen) {
    last_presented = screen;
    ++presents;
}

bool ScriptedBackend::set_mouse(bool on) {
    if (!mouse_supported) return false;
    // Counts only real changes, so switching to the current state leaves mouse_switches as it was.
    if (on != mouse_on) ++mouse_switches;
    mouse_on = on;
    return on;
}

int ScriptedBackend::read_key(int timeout_ms) {
    // A terminal that does not report the mouse sends no mouse events.
    while (!script_.empty() && !mouse_on && mouse_event(script_.front().code)) script_.pop_front();
    if (!script_.empty()) {
        Entry e = script_.front();
        if (e.code == kTimeout) {
            if (timeout_ms == 0) return 0;  // a look at the buffer does not use up the pause
            script_.pop_front();
            // A kTimeout entry cannot answer an unlimited wait, so it is consumed and the script
            // counts as exhausted.
            if (timeout_ms < 0) throw ScriptExhausted(last_presented.dump());
            clock_ms += timeout_ms;
            return 0;
        }
        script_.pop_front();
        return e.code;
    }
    // An empty script answers read_key(500) by moving clock_ms on by 500 and returning 0, as a
    // timed-out wait would.
    if (timeout_ms < 0) throw ScriptExhausted(last_presented.dump());
    clock_ms += timeout_ms;
    return 0;
}

void ScriptedBackend::flush_input() {
    script_.erase(
        std::remove_if(script_.begin(), script_.end(), [](const Entry& e) { return e.ahead; }),
        script_.end());
}

}  // namespace tipsmith
