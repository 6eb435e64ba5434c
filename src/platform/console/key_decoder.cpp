#include "platform/console/key_decoder.h"

#include <optional>
#include <string>

#include "platform/console/cp437.h"
#include "platform/console/keys.h"
#include "platform/console/mouse_event.h"
#include "platform/console/screen.h"

namespace tipsmith {
namespace {

constexpr char kEscChar = '\033';

// xterm's modifier parameter: 1 + (Shift 1) + (Alt 2) + (Ctrl 4).
constexpr int kModShift = 2;
constexpr int kModAlt = 3;
constexpr int kModCtrl = 5;

int function_key(int n, int mod) {
    if (mod == 1) return key::F(n);
    if (n > 10) return 0;  // modified F11/F12 have no code
    if (mod == kModShift) return key::ShiftF(n);
    if (mod == kModCtrl) return key::CtrlF(n);
    if (mod == kModAlt) return key::AltF(n);
    return 0;
}

void add_function_keys(KeyTable& t) {
    // F1-F4 are SS3 P-S; F5-F12 are CSI n ~ with the VT220 numbers.
    static constexpr char kSs3Final[] = "PQRS";
    static constexpr int kTilde[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (int n = 1; n <= 12; ++n) {
        std::string tilde = std::to_string(kTilde[n - 1]);
        t.add("\033[" + tilde + "~", key::F(n));
        for (int mod : {kModShift, kModAlt, kModCtrl}) {
            int code = function_key(n, mod);
            if (code == 0) continue;
            std::string m = std::to_string(mod);
            if (n <= 4) {
                t.add(std::string("\033[1;") + m + kSs3Final[n - 1], code);
                t.add(std::string("\033O") + m + kSs3Final[n - 1], code);
            } else {
                t.add("\033[" + tilde + ";" + m + "~", code);
            }
        }
        if (n <= 4) t.add(std::string("\033O") + kSs3Final[n - 1], key::F(n));
    }
    // The Linux console: F1-F5 as CSI [ A-E, and Shift-F3..F10 as the VT220
    // numbers 25-34 (its Shift-F1 and Shift-F2 send F11 and F12).
    for (int n = 1; n <= 5; ++n) t.add(std::string("\033[[") + char('A' + n - 1), key::F(n));
    static constexpr int kLinuxShift[] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int n = 3; n <= 10; ++n)
        t.add("\033[" + std::to_string(kLinuxShift[n - 3]) + "~", key::ShiftF(n));
}

void add_cursor_keys(KeyTable& t) {
    struct Plain {
        char final;
        int code;
    };
    // Normal (CSI) and application (SS3) cursor mode send the same finals.
    for (Plain p : {Plain{'A', key::kUp}, Plain{'B', key::kDown}, Plain{'C', key::kRight},
                    Plain{'D', key::kLeft}, Plain{'H', key::kHome}, Plain{'F', key::kEnd}}) {
        t.add(std::string("\033[") + p.final, p.code);
        t.add(std::string("\033O") + p.final, p.code);
    }
    t.add("\033[1;5C", key::kCtrlRight);
    t.add("\033[1;5D", key::kCtrlLeft);
    t.add("\033[1;5H", key::kCtrlHome);
    t.add("\033[1;5F", key::kCtrlEnd);

    struct Tilde {
        int n;
        int code;
        int ctrl_code;
    };
    // VT220 editing keys; 1/4 and 7/8 are Home/End of screen, the Linux
    // console and rxvt.
    for (Tilde k : {Tilde{1, key::kHome, key::kCtrlHome}, Tilde{2, key::kIns, 0},
                    Tilde{3, key::kDel, 0}, Tilde{4, key::kEnd, key::kCtrlEnd},
                    Tilde{5, key::kPgUp, key::kCtrlPgUp}, Tilde{6, key::kPgDn, key::kCtrlPgDn},
                    Tilde{7, key::kHome, key::kCtrlHome}, Tilde{8, key::kEnd, key::kCtrlEnd}}) {
        std::string n = std::to_string(k.n);
        t.add("\033[" + n + "~", k.code);
        if (k.ctrl_code != 0) t.add("\033[" + n + ";5~", k.ctrl_code);
    }
    t.add("\033[Z", key::kShiftTab);
}

void add_keypad(KeyTable& t) {
    // The numeric keypad in application mode.
    t.add("\033OM", key::kEnter);
    t.add("\033OX", '=');
    static constexpr char kSymbols[] = "*+,-./";  // SS3 j..o
    for (int i = 0; i < 6; ++i) t.add(std::string("\033O") + char('j' + i), kSymbols[i]);
    for (int d = 0; d <= 9; ++d) t.add(std::string("\033O") + char('p' + d), '0' + d);
}

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead.
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

DecodedKey decoded(int code, std::size_t length) {
    return {DecodedKey::Status::Key, code, length};
}

constexpr DecodedKey kNeedMore{DecodedKey::Status::NeedMore, 0, 0};

DecodedKey decode_utf8(std::string_view bytes, bool timed_out) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t n = utf8_length(lead);
    if (n == 0) return decoded(lead, 1);  // not UTF-8: take the byte as code page 437
    std::size_t have = 1;
    while (have < n && have < bytes.size() &&
           (static_cast<unsigned char>(bytes[have]) & 0xC0) == 0x80)
        ++have;
    if (have < n) {
        if (have == bytes.size() && !timed_out) return kNeedMore;
        return decoded(0, have);  // a broken sequence is dropped
    }
    char32_t cp = lead & (0xFF >> (n + 1));
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (bytes[i] & 0x3F);
    const std::uint8_t byte = cp437::from_unicode(cp, 0);
    return decoded(byte != 0 || cp == 0 ? byte : key::kNoCp437, n);
}

// Control sequence syntax (ECMA-48): parameter bytes 0x30-0x3F, intermediate
// bytes 0x20-0x2F, then one final byte 0x40-0x7E. Returns the length of the
// complete sequence, 0 while it is incomplete, or npos when a byte breaks it.
std::size_t csi_length(std::string_view bytes) {
    std::size_t i = 2;
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x40 && b <= 0x7E) return i + 1;
        if (b < 0x20 || b > 0x3F) return std::string_view::npos;
        ++i;
    }
    return 0;
}

// xterm's mouse reports: SGR (1006) "Esc [ < b ; x ; y M/m" and the older
// X10 form "Esc [ M" and three bytes offset by 32; b's low bits name the
// button (3: released, in X10), +32 motion, +64 the wheel; x and y count
// cells from 1. A report decodes to a mouse event, or to 0 (dropped) when it
// is one we do not use or lies outside the screen.
struct MouseReport {
    DecodedKey key;
    std::optional<MouseEvent> event;
};

constexpr std::size_t kMaxSgrDigits = 4;

std::optional<MouseEvent> mouse_from(int b, int x, int y, bool released) {
    if (x < 1 || y < 1 || x > kCols || y > kRows) return std::nullopt;
    MouseEvent e;
    e.row = y - 1;
    e.col = x - 1;
    if (b & 64) {
        if ((b & 3) > 1) return std::nullopt;  // sideways wheel
        e.kind = (b & 3) == 0 ? MouseKind::kWheelUp : MouseKind::kWheelDown;
        return e;
    }
    if (b & 32) return std::nullopt;  // motion
    if (released || (b & 3) == 3) {
        e.kind = MouseKind::kRelease;
        return e;
    }
    if ((b & 3) != 0) return std::nullopt;  // middle and right buttons
    e.kind = MouseKind::kPress;
    return e;
}

MouseReport report(std::optional<MouseEvent> event, std::size_t length) {
    return {decoded(event ? mouse_code(*event) : 0, length), event};
}

// A report cut short: more may come, else what there is goes.
MouseReport unfinished(std::string_view bytes, bool timed_out) {
    if (!timed_out) return {kNeedMore, std::nullopt};
    return report(std::nullopt, bytes.size());
}

MouseReport decode_sgr_mouse(std::string_view bytes, bool timed_out) {
    int field[3] = {0, 0, 0};
    int fields = 0;
    std::size_t digits = 0;
    // Digits and semicolons in the wrong number keep the report's shape:
    // it is dropped at its end as a whole.
    bool malformed = false;
    for (std::size_t i = 3; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c >= '0' && c <= '9') {
            if (++digits > kMaxSgrDigits)
                malformed = true;
            else
                field[fields] = field[fields] * 10 + (c - '0');
        } else if (c == ';') {
            if (digits == 0 || fields == 2)
                malformed = true;
            else
                ++fields;
            digits = 0;
        } else if (c == 'M' || c == 'm') {
            if (fields != 2 || digits == 0 || malformed) return report(std::nullopt, i + 1);
            return report(mouse_from(field[0], field[1], field[2], c == 'm'), i + 1);
        } else {
            // Broken: dropped up to the byte that broke it, which is read anew.
            return report(std::nullopt, i);
        }
    }
    return unfinished(bytes, timed_out);
}

MouseReport decode_x10_mouse(std::string_view bytes, bool timed_out) {
    for (std::size_t i = 3; i < bytes.size() && i < 6; ++i)
        if (static_cast<unsigned char>(bytes[i]) < 32) return report(std::nullopt, i);
    if (bytes.size() < 6) return unfinished(bytes, timed_out);
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) - 32; };
    return report(mouse_from(at(3), at(4), at(5), false), 6);
}

bool starts_mouse_report(std::string_view bytes) {
    return bytes.size() >= 3 && bytes[1] == '[' && (bytes[2] == '<' || bytes[2] == 'M');
}

MouseReport decode_mouse_report(std::string_view bytes, bool timed_out) {
    return bytes[2] == '<' ? decode_sgr_mouse(bytes, timed_out)
                           : decode_x10_mouse(bytes, timed_out);
}

// Wheel notches in a row (a wheel spun fast, a burst) come as one event:
// the screen scrolls once, and no flood of redraws follows.
DecodedKey decode_mouse(std::string_view bytes, bool timed_out) {
    MouseReport first = decode_mouse_report(bytes, timed_out);
    if (!first.event ||
        (first.event->kind != MouseKind::kWheelUp && first.event->kind != MouseKind::kWheelDown))
        return first.key;
    MouseEvent wheel = *first.event;
    std::size_t length = first.key.length;
    while (wheel.notches < kMaxNotches) {
        const std::string_view rest = bytes.substr(length);
        if (rest.empty() || rest[0] != kEscChar || !starts_mouse_report(rest)) break;
        MouseReport next = decode_mouse_report(rest, false);
        if (!next.event || next.event->kind != wheel.kind) break;
        ++wheel.notches;
        length += next.key.length;
    }
    return decoded(mouse_code(wheel), length);
}

DecodedKey decode_escape(std::string_view bytes, const KeyTable& table, bool timed_out) {
    if (starts_mouse_report(bytes)) return decode_mouse(bytes, timed_out);
    // The longest table sequence that starts the bytes wins.
    for (std::size_t len = bytes.size(); len >= 2; --len) {
        int code = table.find(bytes.substr(0, len));
        if (code != KeyTable::kMissing) return decoded(code, len);
    }
    if (table.extends(bytes) && !timed_out) return kNeedMore;
    if (bytes.size() == 1) return timed_out ? decoded(key::kEsc, 1) : kNeedMore;

    char second = bytes[1];
    if (second == '[') {
        std::size_t len = csi_length(bytes);
        if (len == std::string_view::npos) return decoded(key::kEsc, 1);
        if (len > 0) return decoded(0, len);  // a sequence with no key of ours
        if (!timed_out) return kNeedMore;
        return decoded(0, bytes.size());  // cut short: dropped, never typed as text
    }
    if (second == 'O') {
        if (bytes.size() >= 3) return decoded(0, 3);
        if (!timed_out) return kNeedMore;
        return decoded(key::alt_letter('O'), 2);
    }
    if (int alt = key::alt_letter(second); alt != 0) return decoded(alt, 2);
    if (int alt = key::alt_digit(second); alt != 0) return decoded(alt, 2);
    // Esc followed by anything else is Esc, and the next byte is a key of its own.
    return decoded(key::kEsc, 1);
}

}  // namespace

KeyTable KeyTable::builtin() {
    KeyTable t;
    add_function_keys(t);
    add_cursor_keys(t);
    add_keypad(t);
    return t;
}

void KeyTable::add(std::string_view sequence, int code) {
    if (sequence.size() < 2 || sequence[0] != kEscChar) return;
    map_.insert_or_assign(std::string(sequence), code);
}

int KeyTable::find(std::string_view sequence) const {
    auto it = map_.find(sequence);
    return it == map_.end() ? kMissing : it->second;
}

bool KeyTable::extends(std::string_view bytes) const {
    auto it = map_.upper_bound(bytes);
    return it != map_.end() && it->first.size() > bytes.size() &&
           std::string_view(it->first).substr(0, bytes.size()) == bytes;
}

DecodedKey decode_key(std::string_view bytes, const KeyTable& table, bool timed_out) {
    auto b = static_cast<unsigned char>(bytes[0]);
    if (b == static_cast<unsigned char>(kEscChar)) return decode_escape(bytes, table, timed_out);
    if (b == 0x7F) return decoded(key::kBackspace, 1);
    if (b < 0x80) return decoded(b, 1);  // NUL (Ctrl-Space) gives 0: dropped
    return decode_utf8(bytes, timed_out);
}

}  // namespace tipsmith
