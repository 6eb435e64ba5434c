#pragma once
// Key codes returned by the console's key reader.

namespace tipsmith::key {

constexpr int kNone = 0;
constexpr int kCtrlRight = 2;
constexpr int kPgDn = 3;
constexpr int kRight = 4;
constexpr int kUp = 5;
constexpr int kEnd = 6;
constexpr int kDel = 7;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kPgUp = 18;
constexpr int kLeft = 19;
constexpr int kIns = 22;
constexpr int kCtrlEnd = 23;
constexpr int kDown = 24;
constexpr int kCtrlLeft = 26;
constexpr int kEsc = 27;
constexpr int kF1 = 28;
constexpr int kCtrlHome = 29;
constexpr int kCtrlPgDn = 30;
constexpr int kCtrlPgUp = 31;
constexpr int kHome = 1;
constexpr int kShiftTab = 271;
// A character typed that code page 437 has no byte for. Screens that take
// text ignore it; the help search says that such a text matches nothing.
constexpr int kNoCp437 = 0x10000;

// F2..F10 are -1..-9; Shift-F1..F10 -10..-19; Ctrl-F1..F10 -20..-29;
// Alt-F1..F10 -30..-39; F11, F12 -40, -41.
constexpr int F(int n) {
    return n == 1 ? kF1 : n == 11 ? -40 : n == 12 ? -41 : -(n - 1);
}
constexpr int ShiftF(int n) {
    return -(9 + n);
}
constexpr int CtrlF(int n) {
    return -(19 + n);
}
constexpr int AltF(int n) {
    return -(29 + n);
}

constexpr int kCtrlF2 = CtrlF(2);    // -21
constexpr int kCtrlF10 = CtrlF(10);  // -29
constexpr int kAltF1 = AltF(1);      // -30

// Alt keys are 256 + the PC scan code of the key.
constexpr int kAltBase = 256;
int alt_letter(char c);  // 'a'..'z' or 'A'..'Z'; 0 for anything else
int alt_digit(char c);   // '0'..'9'; 0 for anything else

constexpr int kAltE = 274;
constexpr int kAltF = 289;
constexpr int kAltH = 291;
constexpr int kAltR = 275;
constexpr int kAltT = 276;
constexpr int kAltU = 278;
constexpr int kAltV = 303;
constexpr int kAlt0 = 385;

}  // namespace tipsmith::key
