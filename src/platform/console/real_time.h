#pragma once
// The real clock and the real waits of the backends that drive a terminal
// (the scripted and headless backends count time instead).

namespace tipsmith {

// Milliseconds of a monotonic clock: for deadlines and waits, never a date.
long long steady_ms();

// Sleeps `ms` milliseconds in full, resuming after signals; returns at once
// for ms <= 0.
void sleep_whole_ms(int ms);

// How long a tone of `ticks` clock ticks (18.2 a second) lasts, in ms: at
// most 36 ticks (about 2 s), nothing for a negative count.
int tone_ms(double ticks);

}  // namespace tipsmith
