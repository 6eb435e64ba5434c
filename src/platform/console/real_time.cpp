/*
 * Provides monotonic time, whole-duration sleeps that survive signals, and tone lengths for the
 * terminal backends.
 */
#include "platform/console/real_time.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace tipsmith {

long long steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleep_whole_ms(int ms) {
    if (ms <= 0) return;
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    // An interrupted nanosleep writes the unslept remainder back into ts, so each retry sleeps
    // only what is left.
    while (::nanosleep(&ts, &ts) != 0) {
    }
}

int tone_ms(double ticks) {
    return static_cast<int>(std::clamp(ticks, 0.0, 36.0) * 1000.0 / 18.2);
}

}  // namespace tipsmith
