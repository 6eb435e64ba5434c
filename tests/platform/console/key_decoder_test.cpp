/*
 * Checks decode_key against the built-in KeyTable. Each case feeds a byte string and expects a
 * finished Key with a given code and a given number of consumed bytes. The groups cover function
 * keys with modifiers, cursor and editing keys in every accepted form, and Alt plus a character.
 * They also cover plain bytes and UTF-8 mapped to code page 437, recognised sequences swallowed
 * with code 0, and prefixes that give NeedMore until timed_out is set. The last groups check table
 * entries that override the generic rules and a stream decoded call by call by erasing each
 * consumed length.
 */
#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using testing::visible;

// One decoding expectation: the input bytes, the code it must produce and how many bytes it must
// consume.
struct Case {
    std::string bytes;
    // Code 0 marks a sequence that is consumed without yielding a key, as the swallowing and
    // timeout cases expect.
    int code;
    std::size_t length;  // 0: the whole of `bytes`
};

// Decodes every case with a fresh builtin table and one shared timed_out flag. visible() goes into
// each failure message so control bytes can be read. A case length of 0 stands for the whole
// input, so {"\033OP", kF1, 0} expects 3 consumed bytes.
void expect_keys(const std::vector<Case>& cases, bool timed_out) {
    const KeyTable table = KeyTable::builtin();
    for (const Case& c : cases) {
        DecodedKey d = decode_key(c.bytes, table, timed_out);
        std::size_t length = c.length ? c.length : c.bytes.size();
        EXPECT_EQ(d.status, DecodedKey::Status::Key) << visible(c.bytes);
        EXPECT_EQ(d.code, c.code) << visible(c.bytes);
        EXPECT_EQ(d.length, length) << visible(c.bytes);
    }
}

// Covers the SS3 forms of F1–F4 and the tilde forms, whose numbers skip (15 for F5, 21 for F10, 23
// and 24 for F11 and F12). It also covers other terminals' forms and a second CSI parameter of 2,
// 5 or 3 yielding the Shift, Ctrl and Alt variants. Tilde numbers 25 to 34 decode directly as
// shifted function keys.
TEST(KeyDecoder, FunctionKeysWithTheirModifiers) {
    expect_keys(
        {
            {"\033OP", key::kF1, 0},          {"\033OS", key::F(4), 0},
            {"\033[15~", key::F(5), 0},       {"\033[21~", key::F(10), 0},
            {"\033[23~", key::F(11), 0},      {"\033[24~", key::F(12), 0},
            {"\033[11~", key::kF1, 0},                                    // VT220, PuTTY
            {"\033[[A", key::kF1, 0},         {"\033[[E", key::F(5), 0},  // Linux console
            {"\033[1;2P", key::ShiftF(1), 0}, {"\033[17;2~", key::ShiftF(6), 0},
            {"\033[25~", key::ShiftF(3), 0},  {"\033[34~", key::ShiftF(10), 0},
            {"\033[1;5P", key::CtrlF(1), 0},  {"\033[1;5Q", key::kCtrlF2, 0},
            {"\033O5P", key::CtrlF(1), 0},  // older xterm
            {"\033[21;5~", key::kCtrlF10, 0}, {"\033[1;3P", key::kAltF1, 0},
            {"\033[15;3~", key::AltF(5), 0},  {"\033[21;3~", key::AltF(10), 0},
        },
        false);
}

// Each cursor key is tried in both CSI and SS3 form, and Home and End in four forms each. Keypad
// SS3 bytes are included too: \033OM gives Enter and \033Op through \033Oy give the digit
// characters.
TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
    expect_keys(
        {
            {"\033[A", key::kUp, 0},
            {"\033OA", key::kUp, 0},
            {"\033[B", key::kDown, 0},
            {"\033OB", key::kDown, 0},
            {"\033[C", key::kRight, 0},
            {"\033OD", key::kLeft, 0},
            {"\033[H", key::kHome, 0},
            {"\033OH", key::kHome, 0},
            {"\033[1~", key::kHome, 0},
            {"\033[7~", key::kHome, 0},
            {"\033[F", key::kEnd, 0},
            {"\033OF", key::kEnd, 0},
            {"\033[4~", key::kEnd, 0},
            {"\033[8~", key::kEnd, 0},
            {"\033[1;5H", key::kCtrlHome, 0},
            {"\033[1;5F", key::kCtrlEnd, 0},
            {"\033[2~", key::kIns, 0},
            {"\033[3~", key::kDel, 0},
            {"\033[5~", key::kPgUp, 0},
            {"\033[6~", key::kPgDn, 0},
            {"\033[5;5~", key::kCtrlPgUp, 0},
            {"\033[6;5~", key::kCtrlPgDn, 0},
            {"\033[1;5D", key::kCtrlLeft, 0},
            {"\033[1;5C", key::kCtrlRight, 0},
            {"\033[Z", key::kShiftTab, 0},
            {"\033OM", key::kEnter, 0},
            {"\033Op", '0', 0},
            {"\033Oy", '9', 0},
        },
        false);
}

// Upper and lower case give the same Alt code. The last case shows that an Alt pair consumes only
// its two bytes, leaving the x for the next call.
TEST(KeyDecoder, AltLettersAndDigitsAreEscPlusTheCharacter) {
    expect_keys(
        {
            {"\033h", key::kAltH, 0},
            {"\033H", key::kAltH, 0},
            {"\033e", key::kAltE, 0},
            {"\033f", key::kAltF, 0},
            {"\033v", key::kAltV, 0},
            {"\0330", key::kAlt0, 0},
            {"\0331", key::alt_digit('1'), 0},
            {"\033hx", key::kAltH, 2},
        },
        false);
}

// The letter list leaves out uppercase O because \033O is the SS3 prefix; that pair resolves to
// Alt-O only after a timeout, as the prefix test checks.
TEST(KeyDecoder, EveryAltLetterAndDigit) {
    const KeyTable table = KeyTable::builtin();
    for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNPQRSTUVWXYZ0123456789")) {
        std::string bytes = std::string("\033") + c;
        int expected = c >= '0' && c <= '9' ? key::alt_digit(c) : key::alt_letter(c);
        DecodedKey d = decode_key(bytes, table, false);
        EXPECT_EQ(d.code, expected) << visible(bytes);
        EXPECT_EQ(d.length, 2u) << visible(bytes);
    }
}

// Single bytes map to themselves or to named keys, and UTF-8 sequences become code page 437 bytes,
// with kNoCp437 for characters outside it. "ab" consumes only its first byte. A lead byte followed
// by a non-continuation byte yields code 0 and consumes just the lead byte, so the x survives.
TEST(KeyDecoder, PlainBytesAndTextInput) {
    expect_keys(
        {
            {"q", 'q', 0},
            {"\r", key::kEnter, 0},
            {"\t", key::kTab, 0},
            {"\x7f", key::kBackspace, 0},
            {"\b", key::kBackspace, 0},
            {"\x03", key::kPgDn, 0},  // Ctrl-C is a key: the break key is off
            {"ab", 'a', 1},
            {"\xC3\xA9", 130, 0},                // é
            {"\xE2\x96\x91", 176, 0},            // ░
            {"\xE2\x82\xAC", key::kNoCp437, 0},  // € has no code page 437 byte
            {"\xFF", 0xFF, 0},                   // not UTF-8: taken as it is
            {"\xC3x", 0, 1},                     // a broken sequence is dropped, the rest stays
        },
        false);
}

// Recognised but unmapped sequences give code 0 and consume their full length, so their tails are
// never typed as text. Bytes after a complete sequence are left for the next call, as in the
// 6-byte paste prefix and the 3-byte \033[A.
TEST(KeyDecoder, SequencesWithoutAKeyAreSwallowedWhole) {
    expect_keys(
        {
            {"\033[1;2A", 0, 0},   // Shift-Up
            {"\033[23;5~", 0, 0},  // Ctrl-F11
            {"\033[200~x", 0, 6},  // bracketed paste start
            {"\033OZ", 0, 0},
            {"\033[Ax", key::kUp, 3},
            {"\033OPq", key::kF1, 3},
        },
        false);
}

// Without a timeout every incomplete prefix, including a partial UTF-8 sequence, returns NeedMore.
// With timed_out set the same bytes resolve: lone Esc gives kEsc, \033O gives Alt-O, and the other
// prefixes give code 0 while consuming everything.
TEST(KeyDecoder, EscAndOtherPrefixesWaitThenResolve) {
    const KeyTable table = KeyTable::builtin();
    for (std::string bytes :
         {"\033", "\033[", "\033[21;", "\033O", "\033[[", "\033[1;5", "\xE2\x96"}) {
        EXPECT_EQ(decode_key(bytes, table, false).status, DecodedKey::Status::NeedMore)
            << visible(bytes);
    }
    expect_keys(
        {
            {"\033", key::kEsc, 0},
            {"\033O", key::alt_letter('O'), 0},
            {"\033[", 0, 0},     // Alt-[ has no code
            {"\033[21;", 0, 0},  // cut short: never typed as text
            {"\xE2\x96", 0, 0},
        },
        true);
    // Esc before a byte that cannot continue a sequence is Esc at once.
    expect_keys({{"\033\033", key::kEsc, 1}, {"\033-", key::kEsc, 1}, {"\033\r", key::kEsc, 1}},
                false);
}

// Added entries take precedence over the builtin rules. \033[44~ gains a key, and \033[A is
// remapped from kUp to kPgUp. The entry for a plain x has no effect, so x still decodes as itself.
TEST(KeyDecoder, ATableEntryWinsOverTheGenericRules) {
    KeyTable table = KeyTable::builtin();
    table.add("\033[44~", key::F(3));
    table.add("\033[A", key::kPgUp);  // a terminal whose entry says otherwise
    table.add("x", key::kF1);         // only escape sequences are taken
    EXPECT_EQ(decode_key("\033[44~", table, false).code, key::F(3));
    EXPECT_EQ(decode_key("\033[A", table, false).code, key::kPgUp);
    EXPECT_EQ(decode_key("x", table, false).code, 'x');
}

// Decodes a concatenated stream with timed_out true, erasing d.length bytes each round, so one
// wrong length would misalign every later key. The final lone Esc resolves to kEsc only because
// the timeout is set.
TEST(KeyDecoder, AStreamOfKeysDecodesInOrder) {
    const KeyTable table = KeyTable::builtin();
    std::string bytes = "\033[A\033OP\033h\r\033[21;5~\xC3\xA9\033";
    std::vector<int> codes;
    while (!bytes.empty()) {
        DecodedKey d = decode_key(bytes, table, true);
        ASSERT_EQ(d.status, DecodedKey::Status::Key);
        codes.push_back(d.code);
        // Every Key result must consume at least one byte, or this loop would not end; the status
        // ASSERT stops it on NeedMore.
        bytes.erase(0, d.length);
    }
    EXPECT_EQ(codes, (std::vector<int>{key::kUp, key::kF1, key::kAltH, key::kEnter, key::kCtrlF10,
                                       130, key::kEsc}));
}

}  // namespace
}  // namespace tipsmith
