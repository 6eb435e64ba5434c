#pragma once
// The console of a run without a terminal (the batch verbs): the screen
// model is drawn but never shown, tones and pauses take no time, a timed
// wait for a key ends at once with no key, and a wait that only a user
// could end throws NeedsTerminal instead of blocking.
#include <stdexcept>

#include "platform/console/backend.h"

namespace tipsmith {

struct NeedsTerminal : std::runtime_error {
    NeedsTerminal() : std::runtime_error("a question that needs the screen") {}
};

class HeadlessBackend : public Backend {
  public:
    void present(const Screen&) override {}
    int read_key(int timeout_ms) override {
        if (timeout_ms < 0) throw NeedsTerminal();
        clock_ms_ += timeout_ms;
        return 0;
    }
    void flush_input() override {}
    void tone(double, double) override {}
    void sleep_ms(int ms) override { clock_ms_ += ms; }
    long long now_ms() override { return clock_ms_; }
    bool is_colour() const override { return true; }

  private:
    long long clock_ms_ = 0;  // pauses pass at once, so the clock is virtual
};

}  // namespace tipsmith
