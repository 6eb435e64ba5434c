#pragma once
// HLP, the key handler of the topic menu, which the capture list uses too.
#include <string>
#include <vector>

#include "platform/console/pick_list.h"
#include "runtime/runtime.h"

namespace tipsmith {

// What the list that calls HLP allows: the topic menu allows nothing; the
// capture list lets Del remove the capture named CAPFILES[item] from the
// table open in the current work area.
struct HlpList {
    bool CAN_DELETE = false;
    const std::vector<std::string>* CAPFILES = nullptr;
    const std::vector<long>* RECNOS = nullptr;  // the record of each CAPFILES entry
};

// The pick list action for (mode, item): mode 0 goes on; at either end a low
// tone and go on; otherwise by the last key read: Enter chooses, Esc closes,
// a letter jumps, Alt-0 runs the screen capture (unless the current table
// is CAPTURES), Del deletes where allowed and confirmed.
PickAction HLP(Runtime& rt, PickMode mode, int item, const HlpList& list = {});

// The topic menu alone (the pick list of TOPIC in the palette's colours,
// with HLP) over the caller's screen, which it puts back: the topic chosen,
// from 1, or 0 for Esc. Starts on topic `start`.
int pick_topic(Runtime& rt, int start);

}  // namespace tipsmith
