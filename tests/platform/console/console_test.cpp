/*
 * Checks Console against a ScriptedBackend, which supplies keys, type-ahead, a millisecond clock
 * and the presented frames. Output is clipped to an 80-column screen. Saved regions are strings of
 * character and attribute byte pairs. Text is converted from UTF-8 to code page 437 only when the
 * host says it writes UTF-8. Key waits call bound procedures with the context set on the console.
 */
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/console/cp437.h"
#include "platform/console/scripted_backend.h"

namespace tipsmith {
namespace {

struct ConsoleTest : ::testing::Test {
    ScriptedBackend backend;
    Console con{backend};
};

TEST_F(ConsoleTest, SayClipsAtTheRightEdgeAndMovesTheCursor) {
    con.SETCOLOR("W+/B");
    con.say(3, 76, "ABCDEF");
    EXPECT_EQ(con.screen().text(3, 76, 80 - 76), "ABCD");
    // 0x1F is the attribute of "W+/B" from the SETCOLOR call.
    EXPECT_EQ(con.screen().at(3, 77).attr, 0x1F);
    EXPECT_EQ(con.ROW(), 3);
    con.say(4, 2, "xy");
    EXPECT_EQ(con.COL(), 4);
}

TEST_F(ConsoleTest, SaveAndRestoreClipToTheScreen) {
    con.say(24, 78, "ZQ");
    std::string cells = con.SAVESCREEN(23, 78, 26, 81);  // clipped to rows 23-24, cols 78-79
    // The string holds two bytes per cell, character then attribute: 2 rows by 2 columns by 2
    // gives 8. Index 4 is the character at row 24, column 78.
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[4], 'Z');
    con.clear_screen();
    con.RESTSCREEN(23, 78, 26, 81, cells);
    EXPECT_EQ(con.screen().at(24, 78).ch, 'Z');
    EXPECT_EQ(con.screen().at(24, 79).ch, 'Q');
    // A short string fills the clipped rectangle in order and stops.
    con.RESTSCREEN(0, 0, 0, 79,
                   std::string("A\x1F"
                               "B\x1F",
                               4));
    // Four bytes cover only columns 0 and 1; column 2 keeps the blank left by clear_screen.
    EXPECT_EQ(con.screen().text(0, 0, 3), "AB ");
}

TEST_F(ConsoleTest, BoxWithFillAndWithout) {
    con.say(2, 2, "keep");
    // An eight-character frame draws only the border; a ninth character also fills the interior,
    // as the second box shows.
    con.box(1, 1, 3, 6, cp437::from_utf8("┌─┐│┘─└│"));
    EXPECT_EQ(con.screen().text(1, 0, 7), " ┌────┐");
    EXPECT_EQ(con.screen().text(2, 0, 7), " │keep│");
    con.box(1, 1, 3, 6, cp437::from_utf8("╔═╗║╝═╚║ "));
    EXPECT_EQ(con.screen().text(2, 0, 7), " ║    ║");
    EXPECT_EQ(con.screen().text(3, 0, 7), " ╚════╝");
}

// Code page 437 bytes are the default, since some of them ("├╢") are valid
// UTF-8 too; a host that writes UTF-8 says so.
TEST_F(ConsoleTest, TextOfAUtf8HostBecomesCodePage437) {
    struct Case {
        bool utf8;
        std::string given;
        std::string shown;
    };
    const Case cases[] = {
        {true, "Größe", "Größe"},
        {false, "Größe", "Gr├╢├ƒe"},
        {true, "├╢ ☺♥ ÿ⌂", "├╢ ☺♥ ÿ⌂"},
        {true, "€ and ✓ and 😀", "? and ? and ?"},  // characters the code page lacks
        {true,
         "a\xFF"
         "b\xC3",
         "a?b?"},                                   // bytes that are not UTF-8
        {true, "\xC0\xAF|\xED\xA0\x80", "??|???"},  // overlong, a surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        con.clear_screen();
        con.set_text_utf8(c.utf8);
        // The expected text is UTF-8 for code page 437 cells, so the cell count comes from its
        // converted length, not its byte length.
        const int cells = static_cast<int>(cp437::from_utf8(c.shown).size());
        con.say(1, 2, c.given);
        // The trailing blank shows that nothing is written past the converted cells.
        EXPECT_EQ(con.screen().text(1, 2, cells + 1), c.shown + " ");
        EXPECT_EQ(con.COL(), 2 + cells);
        con.set_cursor_pos(3, 0);
        con.out(c.given);
        EXPECT_EQ(con.screen().text(3, 0, cells + 1), c.shown + " ");
    }
    con.set_text_utf8(true);
    con.box(5, 1, 7, 4, "┌─┐│┘─└│");
    EXPECT_EQ(con.screen().text(5, 1, 4), "┌──┐");
    EXPECT_EQ(con.screen().text(7, 1, 4), "└──┘");
}

TEST_F(ConsoleTest, Cp437TextScopeGivesTheHostsChoiceBackOnEveryWayOut) {
    con.set_text_utf8(true);
    try {
        Cp437TextScope own(con);
        con.say(0, 0, "\xC3\xB6");
        EXPECT_EQ(con.screen().text(0, 0, 2), "├╢");
        throw std::runtime_error("failed inside");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(con.text_utf8());
    con.say(0, 0, "\xC3\xB6");
    // With UTF-8 restored, the two bytes become a single "ö" cell, and the "╢" from the scoped
    // write stays in the second cell.
    EXPECT_EQ(con.screen().text(0, 0, 2), "ö╢");
}

TEST_F(ConsoleTest, ScrollMovesTheRectangleOnly) {
    for (int r = 0; r < 5; ++r)
        con.say(r, 0, std::string(1, static_cast<char>('a' + r)) + std::string(2, '0' + r) + "z");
    // A positive count moves columns 1-2 of rows 1-3 up one row and blanks the bottom row. Column
    // 0 and the "z" column are left alone.
    con.scroll_rect(1, 1, 3, 2, 1);
    EXPECT_EQ(con.screen().text(1, 0, 4), "b22z");
    EXPECT_EQ(con.screen().text(2, 0, 4), "c33z");
    EXPECT_EQ(con.screen().text(3, 0, 4), "d  z");
    // A negative count moves the rows down and blanks the top row; row 4, outside the rectangle,
    // is untouched.
    con.scroll_rect(1, 1, 3, 2, -1);
    EXPECT_EQ(con.screen().text(1, 0, 4), "b  z");
    EXPECT_EQ(con.screen().text(2, 0, 4), "c22z");
    EXPECT_EQ(con.screen().text(4, 0, 4), "e44z");
}

TEST_F(ConsoleTest, KeysTypeAheadAndTimedWaits) {
    backend.keys({'a'});
    backend.type_ahead({'b'});
    backend.keys({ScriptedBackend::kTimeout, 'c'});
    EXPECT_EQ(con.INKEY(0), 'a');
    // clear_typeahead leaves the scripted keys queued and removes only the type-ahead 'b'.
    con.clear_typeahead();  // drops the key typed ahead only
    // The scripted timeout ends a one-second wait with 0 and advances the clock by 1000 ms.
    EXPECT_EQ(con.INKEY(1), 0);
    EXPECT_EQ(backend.clock_ms, 1000);
    EXPECT_EQ(con.INKEY(0), 'c');
    EXPECT_EQ(con.LASTKEY(), 'c');
    con.KEYBOARD("xy");
    EXPECT_EQ(con.INKEY(), 'x');
    EXPECT_EQ(con.INKEY(), 'y');
    EXPECT_EQ(con.INKEY(), 0);
    // INKEY() returns 0 when nothing is queued, but INKEY(0) waits for a key, so an exhausted
    // script throws.
    EXPECT_THROW(con.INKEY(0), ScriptExhausted);
}

TEST_F(ConsoleTest, BoundKeysCallTheirProcedureDuringWaits) {
    std::string seen;
    con.set_context("EDITHELP", 12, "M_VAR");
    con.SET_KEY(key::kF1, [&](const std::string& p, int line, const std::string& v) {
        seen = p + ":" + std::to_string(line) + ":" + v;
    });
    backend.keys({key::kF1, key::kEnter, key::kF1});
    // wait_key runs the F1 binding with the console's context and skips the key, returning the
    // Enter that follows.
    EXPECT_EQ(con.wait_key(), key::kEnter);
    EXPECT_EQ(seen, "EDITHELP:12:M_VAR");
    EXPECT_EQ(con.INKEY(0), key::kF1);  // INKEY does not call bindings
}

TEST_F(ConsoleTest, PicturesGroupThousands) {
    con.say_picture(0, 0, 1234, "99,999");
    con.say_picture(1, 0, 12, "99,999");
    con.say_picture(2, 0, 123456, "99,999");
    EXPECT_EQ(con.screen().text(0, 0, 6), " 1,234");
    EXPECT_EQ(con.screen().text(1, 0, 6), "    12");
    // The comma is placed only when a digit precedes it; a value too wide for the picture fills
    // the field with asterisks.
    EXPECT_EQ(con.screen().text(2, 0, 6), "******");
}

TEST_F(ConsoleTest, Cp437RoundTripsThroughUnicode) {
    // Every byte from 1 to 255 converts to Unicode and back to itself.
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp437::from_utf8(cp437::to_utf8(one)), one) << b;
    }
}

}  // namespace
}  // namespace tipsmith
