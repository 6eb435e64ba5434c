#include "platform/console/field_editor.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"

namespace tipsmith {
namespace {

constexpr int kCtrlW = 23;
constexpr int kCtrlY = 25;
constexpr std::uint8_t kEnhanced = 0x4F;    // W+/R
constexpr std::uint8_t kUnselected = 0x70;  // N/W

// Keys as the script takes them: text and key codes mixed.
struct Keys {
    std::vector<int> codes;
    Keys(std::initializer_list<Keys> parts) {
        for (const Keys& p : parts) codes.insert(codes.end(), p.codes.begin(), p.codes.end());
    }
    Keys(const char* text) {
        for (const char* p = text; *p; ++p) codes.push_back(static_cast<unsigned char>(*p));
    }
    Keys(int code) : codes{code} {}
};

struct FieldEditorTest : ::testing::Test {
    FieldEditorTest() { con.SETCOLOR("W+/W,W+/R,,,N/W"); }

    int read(const std::vector<Field>& fields, const Keys& keys, std::string_view proc = {}) {
        backend.keys(keys.codes);
        int k = READ(con, fields, proc);
        EXPECT_EQ(backend.pending(), 0u) << "keys left over";
        return k;
    }

    ScriptedBackend backend;
    Console con{backend};
};

struct TextCase {
    const char* name;
    std::string value;
    std::string picture;
    Keys keys;
    std::string expected;
    int last_key;
};

TEST_F(FieldEditorTest, KeysInsideOneTextField) {
    const int Ins = key::kIns, Enter = key::kEnter, Right = key::kRight, Left = key::kLeft;
    const TextCase cases[] = {
        {"overwrite", "abcdef", "", {"XY", Enter}, "XYcdef", Enter},
        {"insert pushes the end off", "abcdef", "", {Ins, "XY", Enter}, "XYabcd", Enter},
        {"ins switches back", "abcdef", "", {Ins, "X", Ins, "Y", Enter}, "XYbcde", Enter},
        {"del closes the gap", "abcdef", "", {Right, Right, key::kDel, Enter}, "abdef ", Enter},
        {"backspace", "abcdef", "", {Right, Right, key::kBackspace, Enter}, "acdef ", Enter},
        {"backspace at the start", "abcdef", "", {key::kBackspace, Enter}, "abcdef", Enter},
        {"ctrl-y blanks to the end", "abcdef", "", {Right, Right, kCtrlY, Enter}, "ab    ", Enter},
        {"end goes past the last non-blank",
         "abc   ",
         "",
         {key::kEnd, "X", Enter},
         "abcX  ",
         Enter},
        {"home", "abcdef", "", {Right, Right, key::kHome, "Z", Enter}, "Zbcdef", Enter},
        {"left stops at the start", "abcdef", "", {Left, Left, "Q", Enter}, "Qbcdef", Enter},
        {"right stops at the end; typing there ends the read",
         "abcdef",
         "",
         {Right, Right, Right, Right, Right, Right, Right, "Q"},
         "abcdeQ",
         'Q'},
        {"end on a full field, typing ends the read",
         "abcdef",
         "",
         {key::kEnd, "X"},
         "abcdeX",
         'X'},
        {"typing fills the field and ends the read", "abcdef", "", {"123456"}, "123456", '6'},
        {"insert typing fills the field", "abcdef", "", {Ins, "123456"}, "123456", '6'},
        {"esc keeps the old value", "abcdef", "", {"XY", key::kEsc}, "abcdef", key::kEsc},
        {"pgdn ends and keeps", "abcdef", "", {"XY", key::kPgDn}, "XYcdef", key::kPgDn},
        {"pgup ends and keeps", "abcdef", "", {"XY", key::kPgUp}, "XYcdef", key::kPgUp},
        {"ctrl-w ends and keeps", "abcdef", "", {"XY", kCtrlW}, "XYcdef", kCtrlW},
        {"up and down stay on a single field",
         "abcdef",
         "",
         {key::kUp, key::kDown, "X", Enter},
         "Xbcdef",
         Enter},
        {"other keys are ignored",
         "abcdef",
         "",
         {key::F(2), key::kAltE, 1000, "X", Enter},
         "Xbcdef",
         Enter},
        {"@! upper-cases letters typed", "      ", "@!", {"ab1.", Enter}, "AB1.  ", Enter},
        {"# takes digits and blanks only", "      ", "#####", {"1a- 2", Enter}, "1 2   ", Enter},
        {"template 9 and A", "    ", "99AA", {"x1y2bc"}, "12bc", 'c'},
        {"positions past the template take anything", "   ", "#", {"1xy"}, "1xy", 'y'},
        {"code page 437 characters are typed as they are",
         "   ",
         "@!",
         {0xE1, 0x82, Enter},
         "\xE1\x82 ",
         Enter},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string v = c.value;
        con.set_insert_mode(false);
        EXPECT_EQ(read({{5, 10, &v, "V", c.picture}}, c.keys), c.last_key);
        EXPECT_EQ(v, c.expected);
        EXPECT_EQ(con.LASTKEY(), c.last_key);
    }
}

struct NumberCase {
    const char* name;
    int value;
    std::string picture;
    Keys keys;
    int expected;
    int last_key;
    std::string shown;  // the field on the screen after the read
};

TEST_F(FieldEditorTest, NumberFields) {
    const int Enter = key::kEnter;
    const NumberCase cases[] = {
        {"one digit typed ends the read", 1, "#", {"5"}, 5, '5', "5"},
        {"a non-digit is never taken", 1, "#", {"a-+.x", Enter}, 1, Enter, "1"},
        {"a blank is zero", 3, "#", {" "}, 0, ' ', "0"},
        {"esc keeps the number", 3, "##", {"7", key::kEsc}, 3, key::kEsc, " 3"},
        {"a new number is typed over the old one", 42, "###", {"7", Enter}, 7, Enter, "  7"},
        {"after a move, typing goes into the number",
         42,
         "###",
         {key::kRight, "9", Enter},
         92,
         Enter,
         " 92"},
        {"ctrl-y blanks the rest of a number",
         123,
         "###",
         {key::kRight, kCtrlY, Enter},
         1,
         Enter,
         "  1"},
        {"a number too wide for its picture survives a visit",
         1234,
         "##",
         {Enter},
         1234,
         Enter,
         "**"},
        {"without a picture ten digits wide", 5, "", {"-x12", Enter}, 12, Enter, "        12"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        int v = c.value;
        EXPECT_EQ(read({{7, 20, &v, "N", c.picture}}, c.keys), c.last_key);
        EXPECT_EQ(v, c.expected);
        EXPECT_EQ(con.screen().text(7, 20, static_cast<int>(c.shown.size())), c.shown);
    }
}

// The manual printer's cover questions: six fields edited together.
struct CoverFields : FieldEditorTest {
    std::string TITLE = "Title     ", SHRT_TITLE = "    ", BUS = "Business  ", SHRT_BUS = "    ",
                ADDRESS = "Street    ", PHONE = "Area codes";
    std::vector<Field> fields() {
        return {{10, 10, &TITLE, "TITLE"},     {11, 29, &SHRT_TITLE, "SHRT_TITLE"},
                {13, 10, &BUS, "BUS"},         {14, 29, &SHRT_BUS, "SHRT_BUS"},
                {16, 10, &ADDRESS, "ADDRESS"}, {19, 10, &PHONE, "PHONE"}};
    }
};

TEST_F(CoverFields, MovingBetweenFields) {
    const int Enter = key::kEnter, Up = key::kUp, Down = key::kDown;
    // Enter and Down go on, Up goes back and stays on the first field, typing
    // into the last position goes on, Enter on the last field ends the read.
    EXPECT_EQ(read(fields(), {Up, "My manual!", "ST", Enter, Down, Up, Up, "MY", Down, Down, Down,
                              "Street 1", Enter, Enter}),
              Enter);
    EXPECT_EQ(TITLE, "My manual!");
    EXPECT_EQ(SHRT_TITLE, "MY  ");
    EXPECT_EQ(BUS, "Business  ");
    EXPECT_EQ(SHRT_BUS, "    ");
    EXPECT_EQ(ADDRESS, "Street 1  ");
    EXPECT_EQ(PHONE, "Area codes");
}

TEST_F(CoverFields, EscKeepsTheEditsOfFieldsAlreadyLeft) {
    // TITLE edited and left; SHRT_TITLE edited, left, entered again and edited
    // further; Esc there gives back what it held when it was last entered.
    const int Enter = key::kEnter;
    EXPECT_EQ(read(fields(), {"A", Enter, "ab", Enter, key::kUp, key::kEnd, "c", key::kEsc}),
              key::kEsc);
    EXPECT_EQ(TITLE, "Aitle     ");
    EXPECT_EQ(SHRT_TITLE, "ab  ");
    EXPECT_EQ(BUS, "Business  ");
    EXPECT_EQ(con.screen().text(11, 29, 4), "ab  ");
}

TEST_F(CoverFields, PgDnAndCtrlWEndTheReadFromAnyField) {
    const int ends[] = {key::kPgDn, key::kPgUp, kCtrlW};
    for (int i = 0; i < 3; ++i) {
        const int mark = 'p' + i;
        EXPECT_EQ(read(fields(), {key::kEnter, mark, ends[i]}), ends[i]);
        EXPECT_EQ(SHRT_TITLE[0], mark);
    }
}

TEST_F(CoverFields, ColoursAndCursor) {
    // A bound key looks at the screen while the third field is edited.
    Screen during;
    con.SET_KEY(key::F(2),
                [&](const std::string&, int, const std::string&) { during = con.screen(); });
    read(fields(), {key::kEnter, key::kEnter, key::kRight, key::F(2), key::kPgDn});
    EXPECT_EQ(during.at(13, 10).attr, kEnhanced);
    EXPECT_EQ(during.at(13, 19).attr, kEnhanced);
    EXPECT_EQ(during.at(13, 20).attr, 0x07);  // nothing past the field
    EXPECT_EQ(during.at(10, 10).attr, kUnselected);
    EXPECT_EQ(during.at(19, 19).attr, kUnselected);
    EXPECT_EQ(during.cursor_row, 13);
    EXPECT_EQ(during.cursor_col, 11);
    EXPECT_EQ(during.text(19, 10, 10), "Area codes");  // fields not reached yet are shown too
    // After the read every field is unselected; the cursor setting is the caller's.
    EXPECT_EQ(con.screen().at(13, 10).attr, kUnselected);
    EXPECT_TRUE(con.cursor_setting());
    con.set_cursor_setting(false);
    read(fields(), {key::kPgDn});
    EXPECT_FALSE(con.cursor_setting());
    EXPECT_FALSE(con.screen().cursor_visible);
}

TEST_F(CoverFields, BoundKeysGetTheProcedureAndTheFieldsName) {
    std::vector<std::string> calls;
    con.SET_KEY(key::kF1, [&](const std::string& proc, int, const std::string& var) {
        calls.push_back(proc + ":" + var);
    });
    con.set_context("MENU", 4, "OPTION");
    read(fields(), {key::kF1, key::kEnter, key::kF1, key::kPgDn}, "PRINTHELP");
    read(fields(), {key::kF1, key::kPgDn});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"PRINTHELP:TITLE", "PRINTHELP:SHRT_TITLE", "MENU:TITLE"}));
    EXPECT_EQ(con.context_proc(), "MENU");
    EXPECT_EQ(con.context_line(), 4);
    EXPECT_EQ(con.context_var(), "OPTION");
}

TEST_F(FieldEditorTest, InsertIndicatorFollowsTheStatusDisplay) {
    std::string v = "abc";
    std::vector<std::string> shown;
    con.SET_KEY(key::F(2), [&](const std::string&, int, const std::string&) {
        shown.push_back(con.screen().text(0, 59, 5));
    });
    con.say(0, 59, "12345");
    con.set_status_display(true);
    read({{12, 1, &v, "LINE"}}, {key::F(2), key::kIns, key::F(2), key::kEnter});
    EXPECT_EQ(shown, (std::vector<std::string>{"1   5", "1Ins5"}));
    EXPECT_EQ(con.screen().text(0, 59, 5), "12345");  // the cells come back
    // Insert mode outlasts the read; the next read shows it from the start.
    shown.clear();
    read({{12, 1, &v, "LINE"}}, {key::F(2), key::kIns, key::F(2), key::kEnter});
    EXPECT_EQ(shown, (std::vector<std::string>{"1Ins5", "1   5"}));
    // With the status display off, row 0 is left alone.
    shown.clear();
    con.set_status_display(false);
    read({{12, 1, &v, "LINE"}}, {key::F(2), key::kIns, key::F(2), key::kEnter});
    EXPECT_EQ(shown, (std::vector<std::string>{"12345", "12345"}));
    EXPECT_TRUE(con.insert_mode());
}

TEST_F(FieldEditorTest, LineEditKeepsColumnsForTheCaller) {
    // A 72-wide line edited in insert mode: the characters move, their
    // positions are the caller's to map back.
    std::string line = "Hello world" + std::string(61, ' ');
    con.set_insert_mode(true);
    read({{12, 1, &line, "M_LINE"}}, {"...", key::kEnter});
    EXPECT_EQ(line.size(), 72u);
    EXPECT_EQ(line.substr(0, 14), "...Hello world");
}

TEST_F(FieldEditorTest, BadInput) {
    // A read of no fields returns at once and takes no key.
    backend.keys({'x'});
    con.INKEY(0.0);
    EXPECT_EQ(READ(con, {}), 'x');
    // A field wider than the room on its row is cut at column 79; the value keeps its width.
    std::string wide = "0123456789";
    EXPECT_EQ(read({{3, 75, &wide, "WIDE"}}, {key::kEnd, "X"}), 'X');
    EXPECT_EQ(wide, "012345678X");
    EXPECT_EQ(con.screen().text(3, 75, 5), "01234");
    EXPECT_EQ(con.screen().at(4, 0).ch, ' ');  // nothing wraps onto the next row
    // An empty text field takes nothing.
    std::string empty;
    EXPECT_EQ(read({{3, 0, &empty, "E"}}, {"abc", key::kEnter}), key::kEnter);
    EXPECT_EQ(empty, "");
    // A picture character the editor does not know is a programming error.
    std::string v = "ab";
    EXPECT_THROW(READ(con, {{1, 1, &v, "V", "#Z"}}), std::invalid_argument);
}

}  // namespace
}  // namespace tipsmith

namespace tipsmith {
namespace {

TEST_F(FieldEditorTest, AReadSaysWhenTypingRanPastItsLastField) {
    // "manual.txt" typed ahead into two fields of 3 and 4: the read ends on
    // the last position of the last field and says so; the rest stays for
    // the caller to keep (a dialog that reads again) or drop.
    std::string a = "   ", b = "    ";
    for (char c : std::string("manual.txt")) backend.type_ahead({static_cast<unsigned char>(c)});
    EXPECT_EQ(READ(con, {{5, 5, &a, "A"}, {6, 5, &b, "B"}}), '.');
    EXPECT_EQ(a, "man");
    EXPECT_EQ(b, "ual.");
    EXPECT_TRUE(read_ran_past_end(con));
    EXPECT_EQ(backend.pending(), 3u);
    con.clear_typeahead();
    EXPECT_EQ(backend.pending(), 0u);

    const Keys others[] = {{"x", key::kEnter, key::kEnter}, {key::kPgDn}, {"x", key::kEsc}};
    for (const Keys& k : others) {
        read({{5, 5, &a, "A"}, {6, 5, &b, "B"}}, k);
        EXPECT_FALSE(read_ran_past_end(con)) << con.LASTKEY();
    }
}

TEST_F(FieldEditorTest, ANarrowFieldScrollsItsValueAndKeepsTheCursorInView) {
    std::string name(20, ' ');
    Field f(7, 36, &name, "PFNAME");
    f.shown = 8;
    int entered = 0;
    f.on_enter = [&] { ++entered; };
    // F1 looks at the field's 8 columns, the one after them and the cursor.
    std::vector<std::pair<std::string, int>> seen;
    con.SET_KEY(key::kF1, [&](const std::string&, int, const std::string&) {
        seen.emplace_back(con.screen().text(7, 36, 9), con.COL());
    });
    read({f}, {"manual.txt", key::kF1, key::kHome, key::kF1, key::kRight, key::kF1, key::kEnd,
               key::kLeft, key::kF1, key::kEnter});
    const std::vector<std::pair<std::string, int>> want = {
        {"ual.txt  ", 43},  // typed on: the start scrolled out, the cursor after the text
        {"manual.t ", 36},  // Home: back to the start
        {"manual.t ", 37},
        {"ual.txt  ", 42},  // End, Left: on the last character
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(name, "manual.txt" + std::string(10, ' '));
    EXPECT_EQ(con.screen().text(7, 36, 9), "manual.t ") << "left with its start shown";
}

}  // namespace
}  // namespace tipsmith
