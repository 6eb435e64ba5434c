#pragma once
// Keys of every kind a screen can be sent: letters, digits, editing and
// cursor keys, function keys with their modifiers, Alt keys. A test sends
// each key a screen has no row for and checks that nothing happens.
#include <algorithm>
#include <vector>

#include "platform/console/keys.h"
#include "platform/console/screen.h"

namespace tipsmith::testing {

inline std::vector<int> probe_keys() {
    std::vector<int> keys = {'a',
                             'Q',
                             'q',
                             'y',
                             '2',
                             '4',
                             '5',
                             ' ',
                             key::kEnter,
                             key::kTab,
                             key::kBackspace,
                             key::kHome,
                             key::kEnd,
                             key::kPgUp,
                             key::kPgDn,
                             key::kCtrlPgUp,
                             key::kCtrlPgDn,
                             key::kIns,
                             key::kDel,
                             key::kUp,
                             key::kDown,
                             key::kLeft,
                             key::kRight,
                             key::kEsc,
                             key::kShiftTab,
                             key::kAltE,
                             key::kAltF,
                             key::kAltH,
                             key::kAltV,
                             key::kAlt0};
    for (int n = 1; n <= 10; ++n)
        keys.insert(keys.end(), {key::F(n), key::ShiftF(n), key::CtrlF(n), key::AltF(n)});
    return keys;
}

// The probe keys outside `acting`.
inline std::vector<int> probe_keys_except(const std::vector<int>& acting) {
    std::vector<int> out;
    for (int k : probe_keys())
        if (std::find(acting.begin(), acting.end(), k) == acting.end()) out.push_back(k);
    return out;
}

// Whether the screens `with` presented are those `without` presented plus
// one more showing of a screen already shown: all a key that is ignored
// adds to a run.
inline bool one_repeat_more(const std::vector<Screen>& without, const std::vector<Screen>& with) {
    auto distinct = [](const std::vector<Screen>& frames) {
        std::vector<const Screen*> out;
        for (const Screen& s : frames)
            if (out.empty() || out.back()->cells != s.cells) out.push_back(&s);
        return out;
    };
    const auto a = distinct(without), b = distinct(with);
    if (with.size() != without.size() + 1 || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i]->cells != b[i]->cells) return false;
    return true;
}

}  // namespace tipsmith::testing
