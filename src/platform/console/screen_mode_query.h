#pragma once
// Asking a terminal which screen it shows (DECRQM for mode 1049: the
// alternate screen with the cursor saved), for a program that must give a
// host back the screen it was on.
#include <optional>
#include <string_view>

namespace tipsmith {

// The answer in `reply` ("ESC [ ? 1049 ; Ps $ y"): true when the alternate
// screen is on (Ps 1 or 3), false when off (2 or 4), nothing when the reply
// is not one (or Ps is 0: the terminal does not know the mode).
std::optional<bool> alternate_screen_reply(std::string_view reply);

// Sends the question to `out_fd` and waits up to `timeout_ms` for the reply
// on `in_fd` (a terminal), with echo and line editing off meanwhile; the
// terminal modes are put back as found. Nothing when the terminal did not
// answer in time or either descriptor is not a terminal.
std::optional<bool> query_alternate_screen(int in_fd, int out_fd, int timeout_ms);

}  // namespace tipsmith
