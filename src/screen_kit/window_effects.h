#pragma once
// Message boxes and window effects shared by the shell, the help viewer, the
// colour editor, the manual printer and the capture import.
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "runtime/runtime.h"

namespace tipsmith {

// A message box centred on rows 10 to 14 in W+/R (N/W under MONO). With
// `answer_required` it waits for one key without a time limit and returns
// whether it was "Y" or "y"; otherwise it waits up to one second or until a
// key and returns false. `press_a_key` adds the " Tap <space> to continue "
// line over the bottom edge. The screen and the colours are as before when it
// returns.
bool FLASH(Runtime& rt, std::string_view msg, bool answer_required = false,
           bool press_a_key = false);
bool FLASH(Console& con, bool mono, std::string_view msg, bool answer_required = false,
           bool press_a_key = false);

// Opens a framed window by growing it from its centre in steps of `step` rows
// (twice that in columns), pausing between steps for `delay` counts of
// kExplodeCountMs each. The last box drawn is the full rectangle, in the
// colour in force. A step of 0 or less (or not a number) draws the full box
// at once without pausing.
void EXPLODEBOX(Runtime& rt, int top, int left, int bottom, int right, std::string_view frame,
                double step, double delay);
void EXPLODEBOX(Console& con, int top, int left, int bottom, int right, std::string_view frame,
                double step, double delay);

// One count of the exploding box's pause, in milliseconds.
constexpr int kExplodeCountMs = 1;

// Darkens (attribute 8) the cells right of and below the window whose frame
// occupies rows T..B, columns L..R; clipped at the screen's edges.
void SHADBOX(Console& con, int T, int L, int B, int R);

// The help window state the scroll bar is drawn from.
struct EdgeState {
    int TOP = 0;
    int BOTTOM = 0;
    int RIGHT = 0;
    int PG_LEN = 0;          // lines of the page
    int TOP_LINE = 1;        // first line shown, 1 for the first line
    std::string INDEX_BORD;  // colour spec of the bar
    std::string HELP_CONT;   // colour spec of the help text, in force afterwards
};

// The scroll bar in column RIGHT + 1, rows TOP + 2 to BOTTOM - 3: light shade
// with a dark-shade thumb. Leaves HELP_CONT as the colour in force.
void EDGEDISP(Console& con, const EdgeState& state);

// The screen rows of the bar and of its thumb as EDGEDISP draws them.
struct EdgeRows {
    int first = 0, last = 0;              // the bar
    int thumb_first = 0, thumb_last = 0;  // the thumb, within the bar
};
EdgeRows edge_rows(const EdgeState& state);

}  // namespace tipsmith
