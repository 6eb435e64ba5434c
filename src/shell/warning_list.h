#pragma once
// Lines too many or too long for the status line (the compile's warnings),
// shown in a window over the screen and scrolled with the pick list's keys.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith {

// Each text broken at blanks into lines of at most `width` characters, the
// lines after a text's first indented by two; a word longer than a line is
// cut.
std::vector<std::string> wrapped_lines(const std::vector<std::string>& texts, std::size_t width);

// Shows `texts` wrapped in a framed window of rows 1 to 21 at most, `title`
// on its top edge; Up, Down, PgUp, PgDn, Ctrl-PgUp and Ctrl-PgDn scroll, any
// other key closes it. The screen is then as it was; the key stays
// LASTKEY().
void show_warning_list(Runtime& rt, std::string_view title, const std::vector<std::string>& texts);

}  // namespace tipsmith
