#include "platform/console/terminal_keys.h"

#include <curses.h>
#include <term.h>

#include <string>

#include "platform/console/keys.h"

namespace tipsmith {
namespace {

const char* string_cap(const std::string& name) {
    const char* s = tigetstr(const_cast<char*>(name.c_str()));
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

void add_cap(KeyTable& table, const std::string& name, int code) {
    if (const char* s = string_cap(name); s && *s) table.add(s, code);
}

}  // namespace

KeyTable terminal_key_table() {
    KeyTable table = KeyTable::builtin();
    struct Cap {
        const char* name;
        int code;
    };
    for (Cap c :
         {Cap{"khome", key::kHome}, Cap{"kend", key::kEnd}, Cap{"kich1", key::kIns},
          Cap{"kdch1", key::kDel}, Cap{"kpp", key::kPgUp}, Cap{"knp", key::kPgDn},
          Cap{"kcuu1", key::kUp}, Cap{"kcud1", key::kDown}, Cap{"kcub1", key::kLeft},
          Cap{"kcuf1", key::kRight}, Cap{"kcbt", key::kShiftTab}, Cap{"kent", key::kEnter},
          // Extended capabilities of the xterm family (absent from
          // screen and linux, whose built-in forms stand).
          Cap{"kPRV5", key::kCtrlPgUp}, Cap{"kNXT5", key::kCtrlPgDn}, Cap{"kHOM5", key::kCtrlHome},
          Cap{"kEND5", key::kCtrlEnd}, Cap{"kLFT5", key::kCtrlLeft}, Cap{"kRIT5", key::kCtrlRight}})
        add_cap(table, c.name, c.code);
    for (int n = 1; n <= 12; ++n) add_cap(table, "kf" + std::to_string(n), key::F(n));
    // Only entries with 60-odd function keys number them the xterm way
    // (kf13-24 shifted, kf25-36 with Ctrl, kf49-60 with Alt); in the Linux
    // console's entry kf13 is Shift-F3.
    if (string_cap("kf49")) {
        for (int n = 1; n <= 10; ++n) {
            add_cap(table, "kf" + std::to_string(12 + n), key::ShiftF(n));
            add_cap(table, "kf" + std::to_string(24 + n), key::CtrlF(n));
            add_cap(table, "kf" + std::to_string(48 + n), key::AltF(n));
        }
    }
    return table;
}

}  // namespace tipsmith
