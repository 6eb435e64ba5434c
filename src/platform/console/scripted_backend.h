#pragma once
// The console of the tests: keys come from a script, time is a virtual clock
// (a timed wait with no key returns at once and advances it), tones and
// presents are recorded. A wait without a time limit on an empty script
// throws ScriptExhausted with the screen as last presented, so a test never hangs.
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/backend.h"

namespace tipsmith {

struct ScriptExhausted : std::runtime_error {
    explicit ScriptExhausted(const std::string& screen)
        : std::runtime_error("key script exhausted at an unlimited wait; screen:\n" + screen),
          screen_dump(screen) {}
    std::string screen_dump;
};

struct ToneRecord {
    double hz;
    double ticks;
    bool operator==(const ToneRecord&) const = default;
};

class ScriptedBackend : public Backend {
  public:
    // A script entry that answers one timed wait with "no key".
    static constexpr int kTimeout = -100000;

    explicit ScriptedBackend(bool colour = true) : colour_(colour) {}

    // Keys typed when the program asks for them; they survive a clearing of the type-ahead.
    void keys(std::initializer_list<int> codes);
    void keys(const std::vector<int>& codes);
    void text(std::string_view chars);
    // Keys already typed ahead: a clearing of the type-ahead discards them.
    void type_ahead(std::initializer_list<int> codes);
    std::size_t pending() const { return script_.size(); }

    void present(const Screen& screen) override;
    int read_key(int timeout_ms) override;
    void flush_input() override;
    void tone(double hz, double ticks) override { tones.push_back({hz, ticks}); }
    void sleep_ms(int ms) override { clock_ms += ms; }
    long long now_ms() override { return clock_ms; }
    bool is_colour() const override { return colour_; }
    // Reports the mouse unless `mouse_supported` is off; mouse events in
    // the script are delivered only while reporting is on, as a terminal does.
    bool set_mouse(bool on) override;

    std::vector<ToneRecord> tones;
    int presents = 0;
    long long clock_ms = 0;
    Screen last_presented;
    bool mouse_supported = true;
    bool mouse_on = false;
    int mouse_switches = 0;  // times reporting was switched on or off

  private:
    struct Entry {
        int code;
        bool ahead;
    };
    std::deque<Entry> script_;
    bool colour_;
};

}  // namespace tipsmith
