/*
 * Draws one framed screen of eight input fields and edits them in turn. run binds F2 to the topic
 * menu, draws the form, then calls edit on one field after another. edit sets HLP_VAR and the
 * console context to the field's key, so F1 opens that field's topic, and returns the key that
 * left the field. run uses that key to pick the next field.
 */
#include "order_form.h"

#include <cctype>

namespace orderdesk {
namespace {

using namespace tipsmith;

constexpr int kLabelCol = 6;
constexpr int kFieldCol = 23;
// Attribute bytes that say takes in place of a colour string, for an idle field and for the one
// being edited.
constexpr std::uint8_t kField = 0x70;   // N/W
constexpr std::uint8_t kActive = 0x1F;  // W+/B
constexpr char kSingleFrame[] = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 ";

}  // namespace

OrderForm::OrderForm(Runtime& rt) : rt_(rt) {
    fields_ = {
        {"Customer no.", 4, 6, "CUST_ID", ""},        {"Customer name", 6, 30, "CUST_NAME", ""},
        {"Delivery address", 8, 40, "CUST_ADDR", ""}, {"Order no.", 11, 8, "ORD_NO", ""},
        {"Order date", 13, 10, "ORD_DATE", ""},       {"Product code", 16, 8, "LINE_PROD", ""},
        {"Quantity", 18, 5, "LINE_QTY", ""},          {"Unit price", 20, 9, "LINE_PRICE", ""},
    };
}

void OrderForm::draw() {
    Console& con = rt_.con;
    con.SETCOLOR("W/B");
    con.clear_screen();
    con.SETCOLOR("W+/BG");
    con.say(0, 0, std::string(kCols, ' '));
    con.say(0, 2, "ORDERDESK");
    con.say(0, 62, "New order");
    con.SETCOLOR("W/B");
    con.box(2, 3, 22, 76, kSingleFrame);
    // The divider is 1 + 72 + 1 = 74 cells wide from column 3, so it ends at column 76, the box's
    // right edge.
    const std::string divider = "\xC3" + std::string(72, '\xC4') + "\xB4";
    con.say(10, 3, divider);
    con.say(15, 3, divider);
    con.say(2, 5, " Customer ");
    con.say(10, 5, " Order ");
    con.say(15, 5, " Order line ");
    con.SETCOLOR("W+/B");
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        con.say(fields_[i].row, kLabelCol, fields_[i].label);
        draw_field(static_cast<int>(i), false);
    }
    con.SETCOLOR("GR+/B");
    con.say(23, 2, "F1 Help   F2 Help topics   Tab/Enter next   Shift-Tab previous   Esc quit");
}

void OrderForm::draw_field(int i, bool active) {
    Field& f = fields_[i];
    std::string shown = f.value;
    // Padding to the width blanks out characters left on screen after a Backspace.
    shown.resize(f.width, ' ');
    rt_.con.say(f.row, kFieldCol, shown, active ? kActive : kField);
    if (active) {
        rt_.con.SETCOLOR("W/B");
        // Row 24 is cleared first so a longer key from the previous field leaves no tail.
        rt_.con.clear_eol(24, 0);
        rt_.con.say(24, 2, std::string("Context key HLP_VAR = ") + f.context);
    }
}

int OrderForm::edit(int i) {
    Console& con = rt_.con;
    Field& f = fields_[i];
    // What F1 shows while this field is edited.
    rt_.HLP_VAR = f.context;
    con.set_context("ORDERFORM", i + 1, f.context);
    draw_field(i, true);
    for (;;) {
        // The cursor sits just after the last character, one past the field when it is full.
        con.set_cursor_pos(f.row, kFieldCol + static_cast<int>(f.value.size()));
        const int k = con.wait_key();  // F1 and F2 run help here and the wait goes on
        if (k == key::kBackspace) {
            if (!f.value.empty()) f.value.pop_back();
        } else if (k >= 32 && k < 127) {
            // Printable ASCII is taken only while the value is shorter than the field width.
            if (static_cast<int>(f.value.size()) < f.width) f.value += static_cast<char>(k);
        } else if (k == key::kEnter || k == key::kTab || k == key::kDown || k == key::kUp ||
                   k == key::kShiftTab || k == key::kEsc) {
            draw_field(i, false);
            return k;
        }
        // Every key that does not leave the field, ignored ones too, redraws the field.
        draw_field(i, true);
    }
}

void OrderForm::run() {
    Console& con = rt_.con;
    // The F2 binding lasts only while the form runs; it is cleared again before run returns.
    con.SET_KEY(key::F(2), [this](const std::string& proc, int, const std::string&) {
        show_help_topics(rt_, proc);
    });
    draw();
    con.set_cursor_setting(true);
    int i = 0;
    const int n = static_cast<int>(fields_.size());
    for (;;) {
        const int k = edit(i);
        if (k == key::kEsc) break;
        // With n = 8, Up on field 0 gives (0 + 7) % 8 = 7, and any other leaving key on 7 gives 0.
        i = (k == key::kUp || k == key::kShiftTab) ? (i + n - 1) % n : (i + 1) % n;
    }
    con.SET_KEY(key::F(2), {});
}

}  // namespace orderdesk
